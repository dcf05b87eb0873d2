#pragma once

#include <QByteArray>

// One column value of a row exactly as the engine stores it: its storage class and its bytes (a
// text's UTF-8 as stored, a blob's bytes), so writing it back stores the same value of the same
// type. Text and blob bytes are wiped (zeroed) before they are freed.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob };

    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;

    // Zeroes the bytes in place (this value is their only holder) and forgets them.
    void wipe();
    // Zeroes the bytes of `bytes` in place when it is their only holder (writing into a shared
    // buffer would copy it first and leave the original as it was).
    static void zero(QByteArray& bytes);
};
