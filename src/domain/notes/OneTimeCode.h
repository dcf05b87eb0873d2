#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

// A time-based one-time code (RFC 6238) as a tile's notes give it, read from the value of its
// "TOTP:" line: an otpauth://totp/… address (secret, digits 6–10, period 1–86400 s, algorithm
// SHA1/SHA256/SHA512, encoder=steam), a bare Base32 secret (SHA-1, 6 digits, 30 s) or
// steam://SECRET. Steam codes are 5 characters of Steam's alphabet whatever the digits say.
// A value that cannot be read gives no code, only the reason.
class OneTimeCode {
public:
    static OneTimeCode read(const QString& value);

    bool readable() const { return m_reason.isEmpty(); }
    // Why the value cannot be read ("the secret is not Base32"); empty when it can.
    QString reason() const { return m_reason; }

    // The code for the moment `unixSeconds`; empty when the value cannot be read.
    QString codeAt(qint64 unixSeconds) const;
    // Seconds until the code of that moment changes (1 to period).
    int secondsLeftAt(qint64 unixSeconds) const;

    int digits() const { return m_digits; }
    int period() const { return m_period; }
    bool steam() const { return m_steam; }
    QCryptographicHash::Algorithm algorithm() const { return m_algorithm; }

    static constexpr int defaultDigits = 6;
    static constexpr int defaultPeriod = 30;
    static constexpr int steamLength = 5;

private:
    static OneTimeCode unreadable(const QString& reason);
    static OneTimeCode fromAddress(const QString& value);
    static OneTimeCode fromSecret(QStringView secret);

    QByteArray m_key;
    QCryptographicHash::Algorithm m_algorithm = QCryptographicHash::Sha1;
    int m_digits = defaultDigits;
    int m_period = defaultPeriod;
    bool m_steam = false;
    QString m_reason = QStringLiteral("there is no secret");
};
