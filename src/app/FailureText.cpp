/*
 * Turns a caught exception into a phrase for the screen. reason() rethrows the exception to learn
 * its type, then hands the number carried by a FileError to forSystemError() and that of a DbError
 * to forSqliteCode(); the other kinds get a fixed phrase. message() joins that phrase to the
 * action that failed, except for a refusal, whose own text is used whole. The same types are
 * listed in reason() and explains(), so a new kind of failure has to be added to both.
 */
#include "app/FailureText.h"

#include "models/DbError.h"
#include "models/ExportRefused.h"
#include "models/FileError.h"
#include "models/ImportError.h"
#include "models/RecordError.h"

#include <sqlite3.h>

#include <cerrno>

QString FailureText::forSqliteCode(int code) {
    // The low byte of an SQLite result is its primary code, and extended codes add detail above
    // it. SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10, SQLITE_IOERR, so it needs no case of
    // its own.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("the vault is locked by another program");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("the vault file is read-only");
    case SQLITE_FULL:
        return QStringLiteral("the disk is full");
    case SQLITE_CANTOPEN:
        return QStringLiteral("the vault file cannot be opened");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("the vault file is damaged or is not a vault");
    case SQLITE_IOERR:
        return QStringLiteral("the disk reported an error");
    case SQLITE_NOMEM:
        return QStringLiteral("the computer ran out of memory");
    default:
        return QStringLiteral("the vault reported an error");
    }
}

QString FailureText::forSystemError(int error) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines this code, hence the guard. A used-up quota reads as a full disk.
    case EDQUOT:
#endif
        return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case ENOENT:
        return QStringLiteral("the folder does not exist");
    case ENOTDIR:
        return QStringLiteral("a part of the path is not a folder");
    case ENAMETOOLONG:
        return QStringLiteral("the file name is too long");
    case EISDIR:
        return QStringLiteral("a folder has that name");
    case EFBIG:
        return QStringLiteral("the file is too large");
    case EIO:
        return QStringLiteral("the disk reported an error");
    default:
        return QStringLiteral("the file system reported an error");
    }
}

QString FailureText::reason(std::exception_ptr error) {
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const ExportRefused&) {
        return QStringLiteral("this is the vault itself");
    } catch (const FileError& e) {
        // Has to be caught ahead of DbError, which would also match a FileError and read its code
        // as an SQLite one.
        return forSystemError(e.systemError());
    } catch (const DbError& e) {
        return forSqliteCode(e.code());
    } catch (const ImportError&) {
        return QStringLiteral("the file is not a Tessely vault");
    } catch (const RecordError&) {
        return QStringLiteral("the vault holds a record this program cannot read");
    } catch (...) {
        return QStringLiteral("an unexpected error occurred");
    }
}

bool FailureText::explains(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ExportRefused&) {
        return true;
    } catch (const DbError&) {
        return true; // a FileError too
    } catch (const ImportError&) {
        return true;
    } catch (const RecordError&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString FailureText::message(std::exception_ptr error, const QString& action) {
    // A refusal says in its own words what to do instead.
    try {
        std::rethrow_exception(error);
    } catch (const ExportRefused& refusal) {
        return QString::fromUtf8(refusal.what());
    } catch (...) {
    }
    // Both values go into one arg() call, so a "%2" inside the action stays as typed instead of
    // being replaced by the reason.
    return QStringLiteral("%1: %2.").arg(action.isEmpty() ? QStringLiteral("That did not work") : action,
                                         reason(error));
}
