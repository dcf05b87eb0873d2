#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

// RFC 4648 Base32 as one-time code secrets are written: upper or lower case, spaces anywhere,
// "=" padding at the end optional, bits short of a byte at the end dropped. Any other character,
// or a symbol after padding, is no Base32 at all.
class Base32 {
public:
    Base32() = delete;

    static std::optional<QByteArray> decode(QStringView text);
};
