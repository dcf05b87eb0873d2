/*
 * Turns the text of a one-time code entry into a key and its settings, then computes the code for
 * a given second. read() chooses the form by its prefix, and each accepted form gets its key
 * through fromSecret(); fromAddress() then lays the query's settings over the defaults. An empty
 * m_reason marks an object as readable, so a failed step returns a fresh object that carries just
 * its reason. codeAt() and secondsLeftAt() work from the time passed in and change nothing.
 */
#include "domain/notes/OneTimeCode.h"

#include "domain/notes/Base32.h"

#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QUrlQuery>
#include <QtEndian>

namespace {

constexpr char steamAlphabet[] = "23456789BCDFGHJKMNPQRTVWXY";
// Less one for the terminating null, which leaves 26 symbols.
constexpr int steamAlphabetSize = sizeof(steamAlphabet) - 1;

bool startsWith(const QString& value, QLatin1String prefix) {
    return value.startsWith(prefix, Qt::CaseInsensitive);
}

// A whole decimal number in [low, high], or nothing.
std::optional<int> numberIn(const QString& text, int low, int high) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    // The range is checked on the 64-bit number, so the narrowing to int below cannot overflow.
    if (!ok || n < low || n > high)
        return std::nullopt;
    return int(n);
}

} // namespace

OneTimeCode OneTimeCode::unreadable(const QString& reason) {
    OneTimeCode code;
    code.m_reason = reason;
    return code;
}

OneTimeCode OneTimeCode::fromSecret(QStringView secret) {
    const std::optional<QByteArray> key = Base32::decode(secret);
    if (!key)
        return unreadable(QStringLiteral("the secret is not Base32"));
    // Text of nothing but spaces or "=", or a single symbol (5 bits), decodes without an error to
    // no bytes at all.
    if (key->isEmpty())
        return unreadable(QStringLiteral("there is no secret"));
    OneTimeCode code;
    code.m_key = *key;
    // A new object starts with a reason set; clearing it is what makes readable() true.
    code.m_reason.clear();
    return code;
}

OneTimeCode OneTimeCode::fromAddress(const QString& value) {
    const QUrl url(value, QUrl::TolerantMode);
    if (!url.isValid())
        return unreadable(QStringLiteral("the otpauth address is not valid"));
    if (url.host().compare(QLatin1String("totp"), Qt::CaseInsensitive) != 0)
        return unreadable(QStringLiteral("only time-based codes (otpauth://totp) are made"));
    const QUrlQuery query(url);
    const auto item = [&query](const char* name) {
        // Parameter names in any case; the first of equal names counts.
        for (const auto& [key, v] : query.queryItems(QUrl::FullyDecoded))
            if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return std::optional<QString>(v);
        return std::optional<QString>();
    };

    const std::optional<QString> secret = item("secret");
    if (!secret || secret->trimmed().isEmpty())
        return unreadable(QStringLiteral("there is no secret"));
    OneTimeCode code = fromSecret(*secret);
    if (!code.readable())
        return code;

    // Read before the digits, because a Steam code ignores that parameter, even one out of range.
    if (const std::optional<QString> encoder = item("encoder")) {
        if (encoder->trimmed().compare(QLatin1String("steam"), Qt::CaseInsensitive) != 0)
            return unreadable(QStringLiteral("the encoder is not steam"));
        code.m_steam = true;
    }
    // Steam's codes have five characters whatever the digits say.
    if (const std::optional<QString> digits = item("digits"); digits && !code.m_steam) {
        const std::optional<int> n = numberIn(*digits, 6, 10);
        if (!n)
            return unreadable(QStringLiteral("the digits must be 6 to 10"));
        code.m_digits = *n;
    }
    if (const std::optional<QString> period = item("period")) {
        const std::optional<int> n = numberIn(*period, 1, 86400);
        if (!n)
            return unreadable(QStringLiteral("the period must be 1 to 86400 seconds"));
        code.m_period = *n;
    }
    if (const std::optional<QString> algorithm = item("algorithm")) {
        const QString name = algorithm->trimmed().toUpper();
        if (name == QLatin1String("SHA1"))
            code.m_algorithm = QCryptographicHash::Sha1;
        else if (name == QLatin1String("SHA256"))
            code.m_algorithm = QCryptographicHash::Sha256;
        else if (name == QLatin1String("SHA512"))
            code.m_algorithm = QCryptographicHash::Sha512;
        else
            return unreadable(QStringLiteral("the algorithm is not SHA1, SHA256 or SHA512"));
    }
    return code;
}

OneTimeCode OneTimeCode::read(const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty())
        return unreadable(QStringLiteral("there is no secret"));
    if (startsWith(v, QLatin1String("otpauth://")))
        return fromAddress(v);
    if (startsWith(v, QLatin1String("steam://"))) {
        OneTimeCode code = fromSecret(QStringView(v).sliced(8));
        code.m_steam = true;
        return code;
    }
    // Such text would fail as Base32 anyway; this check gives a reason that fits an address.
    if (v.contains(QLatin1String("://")))
        return unreadable(QStringLiteral("the address is not otpauth:// or steam://"));
    return fromSecret(v);
}

QString OneTimeCode::codeAt(qint64 unixSeconds) const {
    if (!readable())
        return QString();
    // The number of whole periods since 1970: with a period of 30, seconds 60 to 89 all give 2 and
    // so share one code.
    const quint64 counter = quint64(unixSeconds < 0 ? 0 : unixSeconds) / quint64(m_period);
    char message[8];
    qToBigEndian(counter, message);
    const QByteArray mac =
        QMessageAuthenticationCode::hash(QByteArray(message, sizeof message), m_key, m_algorithm);
    // Dynamic truncation (RFC 4226 5.3): four bytes from the offset the last byte's low nibble
    // names, the top bit dropped.
    const int offset = mac.back() & 0x0F;
    // The cast to quint8 keeps a negative char from spreading its sign into the higher bytes. The
    // offset is at most 15, so the last index read is 18, inside even SHA-1's 20 bytes.
    const auto byte = [&mac, offset](int i) { return quint32(quint8(mac[offset + i])); };
    quint32 value = ((byte(0) & 0x7F) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);

    if (m_steam) {
        QString code;
        // Takes base-26 digits from the lowest up. A value of 27 gives 1, 1, 0, 0, 0, which is
        // "33222".
        for (int i = 0; i < steamLength; ++i) {
            code += QLatin1Char(steamAlphabet[value % steamAlphabetSize]);
            value /= steamAlphabetSize;
        }
        return code;
    }
    // 64 bits, because ten digits need 10000000000, more than 32 bits hold. With six digits a
    // value of 1234000042 leaves 42, padded to "000042".
    quint64 modulus = 1;
    for (int i = 0; i < m_digits; ++i)
        modulus *= 10;
    return QStringLiteral("%1").arg(quint64(value) % modulus, m_digits, 10, QLatin1Char('0'));
}

int OneTimeCode::secondsLeftAt(qint64 unixSeconds) const {
    const qint64 t = unixSeconds < 0 ? 0 : unixSeconds;
    // With a period of 30, second 60 gives 30 and second 89 gives 1; 0 is never returned.
    return m_period - int(t % m_period);
}
