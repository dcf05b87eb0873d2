#include "domain/notes/Base32.h"

namespace {

int valueOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    if (u >= u'2' && u <= u'7')
        return u - u'2' + 26;
    return -1;
}

} // namespace

std::optional<QByteArray> Base32::decode(QStringView text) {
    QByteArray out;
    quint32 buffer = 0;
    int bits = 0;
    bool padding = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('=')) {
            padding = true;
            continue;
        }
        const int value = valueOf(c);
        if (value < 0 || padding)
            return std::nullopt;
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((buffer >> bits) & 0xFF));
            buffer &= (1u << bits) - 1;
        }
    }
    // Bits short of a whole byte at the end are dropped, as other authenticators drop them: a
    // secret drawn as random characters need not fill its last byte.
    return out;
}
