#pragma once

#include "models/outcomes/Refusal.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The composite key of a KeePass file: SHA-256 over the SHA-256 of the password (UTF-8) and the
// 32-byte key of a key file, when one is given (an empty password is left out beside a key file). Key files
// are read as KeePassXC reads them: an XML key file (version 1.0, base64; version 2.0, hex with a checksum),
// 32 raw bytes, 64 hex digits, else the SHA-256 of the whole file. The key material is wiped when the object
// goes.
class KdbxKey {
public:
    // `fileKey`: the 32-byte key a key file stands for (keyFileKey()), when one is given.
    KdbxKey(const QString& password, const std::optional<QByteArray>& fileKey);
    ~KdbxKey();
    KdbxKey(const KdbxKey& other);
    KdbxKey& operator=(const KdbxKey&) = delete;

    const QByteArray& composite() const { return m_composite; }

    // The 32-byte key a key file stands for, into `key`; refuses (KdbxKeyFileUnreadable) an XML key
    // file that does not hold a usable key.
    [[nodiscard]] static std::optional<Refusal> keyFileKey(const QByteArray& file, QByteArray& key);

private:
    QByteArray m_composite;
};
