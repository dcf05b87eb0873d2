#pragma once

#include <QByteArray>
#include <QtEndian>

// The fixed numbers of the KDBX format: signatures, versions, header field ids, the UUIDs of the
// ciphers and key derivations, and the little-endian integers everything is written in.
namespace KdbxFormat {

inline constexpr quint32 signature1 = 0x9AA2D903;
inline constexpr quint32 signature2 = 0xB54BFB67;
inline constexpr quint32 version4 = 0x00040000;

enum HeaderField : quint8 {
    EndOfHeader = 0,
    Comment = 1,
    CipherId = 2,
    CompressionFlags = 3,
    MasterSeed = 4,
    TransformSeed = 5,
    TransformRounds = 6,
    EncryptionIv = 7,
    ProtectedStreamKey = 8,
    StreamStartBytes = 9,
    InnerRandomStreamId = 10,
    KdfParameters = 11,
    PublicCustomData = 12,
};

enum InnerField : quint8 { InnerEnd = 0, InnerStreamId = 1, InnerStreamKey = 2, InnerBinary = 3 };

// Types of the variant dictionary that holds KDBX 4's KDF parameters.
enum VariantType : quint8 {
    VariantEnd = 0,
    UInt32 = 0x04,
    UInt64 = 0x05,
    Bool = 0x08,
    Int32 = 0x0C,
    Int64 = 0x0D,
    String = 0x18,
    Bytes = 0x42,
};

inline QByteArray aes256() {
    return QByteArray::fromHex("31c1f2e6bf714350be5805216afc5aff");
}
inline QByteArray chacha20() {
    return QByteArray::fromHex("d6038a2b8b6f4cb5a524339a31dbb59a");
}
inline QByteArray aesKdf() {
    return QByteArray::fromHex("c9d9f39a628a4460bf740d08c18a4fea");
}
inline QByteArray aesKdfKdbx4() {
    return QByteArray::fromHex("7c02bb8279a74ac0927d114a00648238");
}
inline QByteArray argon2d() {
    return QByteArray::fromHex("ef636ddf8c29444b91f7a9a403e30a0c");
}
inline QByteArray argon2id() {
    return QByteArray::fromHex("9e298b1956db4773b23dfc3ec6f0a1e6");
}

template <typename T> T readLe(const char* at) {
    return qFromLittleEndian<T>(at);
}
template <typename T> void appendLe(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace KdbxFormat
