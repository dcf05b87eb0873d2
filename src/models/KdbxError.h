/*
 * Carries the refusal of a KeePass file as an exception whose text is ready to show. The static
 * functions return fixed sentences, each of which states that nothing was imported; they only
 * build text, so the code that finds a problem wraps one of them in a KdbxError and throws it. The
 * text is kept twice, as bytes in the base class and as a QString here.
 */
#pragma once

#include <QString>

#include <stdexcept>

// A KeePass file was refused before anything changed: message() is what the owner is told (it names
// the problem, never a value of the file or a key).
class KdbxError : public std::runtime_error {
public:
    // toStdString() encodes as UTF-8, so a handler that knows only std::exception gets the same
    // text from what().
    explicit KdbxError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

    // A wrong key and a damaged file look alike: both fail the same check.
    static QString wrongKey() {
        return QStringLiteral("The password is wrong, or the file is damaged. Nothing was imported.\n"
                              "A file locked with a hardware key cannot be opened here.");
    }
    static QString notKeePass() {
        return QStringLiteral("This file is not a KeePass database. Nothing was imported.");
    }
    static QString damaged() { return QStringLiteral("This KeePass file is damaged. Nothing was imported."); }
    static QString unknownCipher() {
        return QStringLiteral("This KeePass file is encrypted with a cipher Tessely cannot read (it reads "
                              "AES-256 and ChaCha20). Nothing was imported.");
    }
    static QString unknownKdf() {
        return QStringLiteral("This KeePass file derives its key in a way Tessely cannot read (it reads "
                              "Argon2 and AES-KDF). Nothing was imported.");
    }
    static QString unsupportedVersion() {
        return QStringLiteral("This KeePass file has a version Tessely cannot read (it reads KDBX 3.1 and "
                              "4.x). Nothing was imported.");
    }
    // The limit is written into the sentence as plain text, so it has to be kept in step with the
    // limit that the throwing code applies.
    static QString tooDemanding() {
        return QStringLiteral("This KeePass file asks for more memory or time to open than Tessely allows "
                              "(at most 1 GiB). Nothing was imported.");
    }
    // As above, the number is only text and has to follow the real limit.
    static QString tooLarge() {
        return QStringLiteral("This KeePass file unpacks to more than 256 MiB. Nothing was imported.");
    }
    static QString badXml() {
        return QStringLiteral("The contents of this KeePass file cannot be read. Nothing was imported.");
    }
    static QString xmlDeclarations() {
        return QStringLiteral("This KeePass file declares a document type or entities, which Tessely "
                              "refuses. Nothing was imported.");
    }
    static QString keyFileUnreadable() {
        return QStringLiteral("The key file cannot be read. Nothing was imported.");
    }

private:
    QString m_message;
};
