/*
 * Estimates a password in bits with zxcvbn and places the bits in a band. bits() gives the library
 * a limited head of the text as UTF-8 and extends the result in proportion for longer text. band()
 * looks at the number alone, while bandOf() joins both steps and sets empty text apart. No state
 * is kept between calls.
 */
#include "domain/strength/PasswordStrength.h"

#include <QByteArray>

#include <zxcvbn.h>

#include <cstring>

namespace {

// The UTF-8 the library reads: a lone half of a surrogate pair (also the one a cut at the length
// limit leaves) becomes "?", as Qt 5's conversion, which KeePassXC uses, writes it.
QByteArray libraryText(QStringView text) {
    QByteArray utf8;
    // No UTF-16 unit needs more than three bytes (a pair takes four for its two), so the array
    // does not move while it fills and leave an earlier copy of the text in freed memory.
    utf8.reserve(text.size() * 3 + 1);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            // A pair becomes one four-byte sequence: U+1F600 gives F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
            utf8.append(char(0xF0 | (code >> 18)));
            utf8.append(char(0x80 | ((code >> 12) & 0x3F)));
            utf8.append(char(0x80 | ((code >> 6) & 0x3F)));
            utf8.append(char(0x80 | (code & 0x3F)));
            ++i;
        } else if (c.isSurrogate()) {
            utf8.append('?');
        } else {
            const char16_t u = c.unicode();
            if (u < 0x80) {
                utf8.append(char(u));
            } else if (u < 0x800) {
                utf8.append(char(0xC0 | (u >> 6)));
                utf8.append(char(0x80 | (u & 0x3F)));
            } else {
                utf8.append(char(0xE0 | (u >> 12)));
                utf8.append(char(0x80 | ((u >> 6) & 0x3F)));
                utf8.append(char(0x80 | (u & 0x3F)));
            }
        }
    }
    return utf8;
}

double estimate(QStringView text) {
    QByteArray utf8 = libraryText(text);
    const double bits = ZxcvbnMatch(utf8.constData(), nullptr, nullptr);
    // The copy of the password is cleared before its memory is given back.
    std::memset(utf8.data(), 0, size_t(utf8.size()));
    return bits;
}

} // namespace

double PasswordStrength::bits(QStringView password) {
    if (password.isEmpty())
        return 0;
    if (password.size() <= estimatedLength)
        return estimate(password);
    const double head = estimate(password.first(estimatedLength));
    // If the first 256 units of a 300-unit password are estimated at 128 bits, the other 44 add
    // 0.5 each, 150 in all.
    return head + double(password.size() - estimatedLength) * (head / estimatedLength);
}

PasswordStrength::Band PasswordStrength::band(double bits) {
    // Zero bits are Bad here, not NoBand: a number cannot tell whether the text was empty.
    if (bits <= 0)
        return Bad;
    if (bits < 40)
        return Poor;
    if (bits < 75)
        return Weak;
    if (bits < 100)
        return Good;
    return Excellent;
}

PasswordStrength::Band PasswordStrength::bandOf(QStringView password, double* bits) {
    // The estimate runs once either way; a given pointer also receives it, 0 for an empty
    // password.
    const double estimated =
        bits ? (*bits = PasswordStrength::bits(password)) : PasswordStrength::bits(password);
    return password.isEmpty() ? NoBand : band(estimated);
}

QString PasswordStrength::bandName(Band band) {
    switch (band) {
    case Bad:
        return QStringLiteral("Bad");
    case Poor:
        return QStringLiteral("Poor");
    case Weak:
        return QStringLiteral("Weak");
    case Good:
        return QStringLiteral("Good");
    case Excellent:
        return QStringLiteral("Excellent");
    case NoBand:
        break;
    }
    return QString();
}
