/*
 * Turns failures and refusals into fixed English phrases. An exception goes through message() to
 * reason(), which picks by its type and passes the number it carries to forSqliteCode() or
 * forSystemError(). A refusal takes a separate path, a plain switch over its reason. Nothing is
 * stored between calls, and each switch has a general phrase for values it does not list.
 */
#include "app/messages/FailureText.h"

#include "models/records/RecordError.h"
#include "models/transfer/FileError.h"
#include "models/vault/DbError.h"

#include <sqlite3.h>

#include <cerrno>

QString FailureText::forSqliteCode(int code) {
    // SQLite's extended result codes keep the primary code in the low byte, so masking lets one
    // case cover a whole family: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
    // Without the mask such codes would fall to the general phrase.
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
    // A used-up quota looks like a full disk to the owner. The guard is there because standard C++
    // does not require <cerrno> to define EDQUOT.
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

// Rethrowing is how the type behind an exception_ptr is found. `error` must not be null, as
// rethrowing a null pointer is undefined.
QString FailureText::reason(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const FileError& e) {
        // FileError and RecordError are kinds of DbError, and the first matching handler wins.
        // They must stay ahead of the DbError handler, or a full disk met while writing a file
        // would be explained by an SQLite code instead of its system error number.
        return forSystemError(e.systemError());
    } catch (const RecordError&) {
        return QStringLiteral("the vault holds a record this program cannot read");
    } catch (const DbError& e) {
        return forSqliteCode(e.code());
    } catch (...) {
        return QStringLiteral("an unexpected error occurred");
    }
}

// Has to stay in step with reason(): a failure type given its own phrase there, but not derived
// from DbError, would need a handler here too.
bool FailureText::explains(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const DbError&) {
        return true; // a FileError and a RecordError too
    } catch (...) {
        return false;
    }
}

QString FailureText::message(std::exception_ptr error, const QString& action) {
    // Both values go into one arg() call, which fills the places in a single pass, so a "%2"
    // inside `action` would stay as it is. "Could not restore the tiles" with SQLITE_FULL (13)
    // gives "Could not restore the tiles: the disk is full."
    return QStringLiteral("%1: %2.").arg(action.isEmpty() ? QStringLiteral("That did not work") : action,
                                         reason(error));
}

QString FailureText::refusal(const Refusal& refusal) {
    using Reason = Refusal::Reason;
    // Having no default here lets compilers warn when a new Reason gets no case. Texts for a vault
    // or KeePass import end by saying nothing was imported, and those for CSV that nothing was
    // added.
    switch (refusal.reason) {
    case Reason::NotVault:
        return QStringLiteral("This file is not a Tessely vault. Nothing was imported.");
    case Reason::NewerVault:
        return QStringLiteral("This vault was made by a newer version of Tessely. Nothing was imported.");
    case Reason::HalfWrittenVault:
        return QStringLiteral(
            "This vault was left half-written by a program that stopped. Open it once in that "
            "program, then import it again. Nothing was imported.");
    case Reason::ExportOntoVault:
        return QStringLiteral("Choose another place: this is the vault itself.");
    case Reason::NotCsv:
        return QStringLiteral("This file is not a CSV export Tessely can read. Nothing was added.");
    case Reason::CsvTooLarge:
        // The limit is written out in the text and not taken from the code that enforces it, so
        // the two must be changed together. The same holds for the memory and size limits,
        // ciphers, key derivations and versions named in the KeePass texts below.
        return QStringLiteral("This CSV file is larger than 50 MB. Nothing was added.");
    case Reason::CsvNotUtf8:
        return QStringLiteral("This CSV file is not saved as UTF-8 text. Save it as UTF-8 and try again. "
                              "Nothing was added.");
    case Reason::CsvUnknownHeader:
        return QStringLiteral(
            "Tessely does not know the columns of this CSV file: its first row must name at "
            "least a password column and a name, user name or web address column. Nothing was "
            "added.");
    case Reason::CsvBrokenQuoting:
        return QStringLiteral("This CSV file has a broken quoted field on line %1. Nothing was added.")
            .arg(refusal.line);
    case Reason::KdbxWrongKey:
        // One reason stands for two causes, so the text has to name both. The line break sets the
        // hardware key hint apart on a line of its own.
        return QStringLiteral("The password is wrong, or the file is damaged. Nothing was imported.\n"
                              "A file locked with a hardware key cannot be opened here.");
    case Reason::KdbxNotKeePass:
        return QStringLiteral("This file is not a KeePass database. Nothing was imported.");
    case Reason::KdbxDamaged:
        return QStringLiteral("This KeePass file is damaged. Nothing was imported.");
    case Reason::KdbxUnknownCipher:
        return QStringLiteral("This KeePass file is encrypted with a cipher Tessely cannot read (it reads "
                              "AES-256 and ChaCha20). Nothing was imported.");
    case Reason::KdbxUnknownKdf:
        return QStringLiteral("This KeePass file derives its key in a way Tessely cannot read (it reads "
                              "Argon2 and AES-KDF). Nothing was imported.");
    case Reason::KdbxUnsupportedVersion:
        return QStringLiteral("This KeePass file has a version Tessely cannot read (it reads KDBX 3.1 and "
                              "4.x). Nothing was imported.");
    case Reason::KdbxTooDemanding:
        return QStringLiteral("This KeePass file asks for more memory or time to open than Tessely allows "
                              "(at most 1 GiB). Nothing was imported.");
    case Reason::KdbxTooLarge:
        return QStringLiteral("This KeePass file unpacks to more than 256 MiB. Nothing was imported.");
    case Reason::KdbxBadXml:
        return QStringLiteral("The contents of this KeePass file cannot be read. Nothing was imported.");
    case Reason::KdbxXmlDeclarations:
        return QStringLiteral("This KeePass file declares a document type or entities, which Tessely "
                              "refuses. Nothing was imported.");
    case Reason::KdbxKeyFileUnreadable:
        return QStringLiteral("The key file cannot be read. Nothing was imported.");
    }
    // Reached only by a value without a case above. It says "changed" because it cannot know
    // whether an import or an export was refused.
    return QStringLiteral("This file was refused. Nothing was changed.");
}
