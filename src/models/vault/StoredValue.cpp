#include "models/vault/StoredValue.h"

void StoredValue::zero(QByteArray& bytes) {
    if (bytes.isEmpty() || !bytes.isDetached())
        return;
    // Stores through a volatile pointer: the compiler may not drop them because the buffer is
    // freed right after.
    volatile char* data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        data[i] = 0;
}

void StoredValue::wipe() {
    zero(bytes);
    bytes = QByteArray();
    integer = 0;
    real = 0;
    kind = Kind::Null;
}
