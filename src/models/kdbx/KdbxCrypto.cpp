/*
 * Wraps OpenSSL, libargon2 and zlib behind functions that take byte views and fill byte arrays.
 * The two ciphers check their key and nonce sizes and then share runCipher(), while the key
 * derivations drive their library directly and aesKdf() finishes with sha256(). Bad input comes
 * back as a Refusal with the output emptied, and a library failure that the input does not explain
 * is thrown. No state is kept between calls. Intermediate key copies and partial output go through
 * wipe() before they are dropped.
 */
#include "models/kdbx/KdbxCrypto.h"

#include "models/outcomes/Refusal.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <QThread>

#include <algorithm>
#include <memory>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw std::bad_alloc();
    return context;
}

const unsigned char* bytes(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

unsigned char* bytes(QByteArray& array) {
    return reinterpret_cast<unsigned char*>(array.data());
}

QByteArray digest(const EVP_MD* md, QByteArrayView data) {
    QByteArray out(EVP_MD_get_size(md), Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), static_cast<size_t>(data.size()), bytes(out), &length, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    return out;
}

// Runs one cipher over the whole of `data` in a single update and final step. Callers check the
// key and iv lengths first, because OpenSSL reads as many bytes as the cipher needs from the bare
// pointers. `data` must not be a view of `out`, which is emptied before `data` is read.
std::optional<Refusal> runCipher(const EVP_CIPHER* cipher, bool encrypt, QByteArrayView key,
                                 QByteArrayView iv, QByteArrayView data, bool padding, QByteArray& out) {
    out.clear();
    CipherContext context = newContext();
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, bytes(key), bytes(iv), encrypt ? 1 : 0) != 1)
        return Refusal{Refusal::Reason::KdbxDamaged};
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    // Padding can make the output longer than the input: 32 bytes encrypted with AES-CBC give 48.
    // The spare block covers that, and the resize at the end cuts the array to what was written.
    out = QByteArray(data.size() + EVP_MAX_BLOCK_LENGTH, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), bytes(out), &written, bytes(data), static_cast<int>(data.size())) !=
            1 ||
        EVP_CipherFinal_ex(context.get(), bytes(out) + written, &last) != 1) {
        // Bad padding shows only in the final step, after the update may have decrypted most of
        // the data into `out`, so that part is erased.
        KdbxCrypto::wipe(out);
        return Refusal{Refusal::Reason::KdbxWrongKey};
    }
    out.resize(written + last);
    return std::nullopt;
}

} // namespace

QByteArray KdbxCrypto::sha256(QByteArrayView data) {
    return digest(EVP_sha256(), data);
}

QByteArray KdbxCrypto::sha512(QByteArrayView data) {
    return digest(EVP_sha512(), data);
}

QByteArray KdbxCrypto::hmacSha256(QByteArrayView key, QByteArrayView data) {
    QByteArray out(32, Qt::Uninitialized);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes(data),
              static_cast<size_t>(data.size()), bytes(out), &length))
        throw std::runtime_error("HMAC failed");
    return out;
}

QByteArray KdbxCrypto::randomBytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    // The array is uninitialised until this succeeds, so a failure throws and never hands it back
    // as random.
    if (RAND_bytes(bytes(out), count) != 1)
        throw std::runtime_error("no random bytes");
    return out;
}

std::optional<Refusal> KdbxCrypto::aesCbc(bool encrypt, QByteArrayView key, QByteArrayView iv,
                                          QByteArrayView data, QByteArray& out) {
    out.clear();
    if (key.size() != 32 || iv.size() != 16)
        return Refusal{Refusal::Reason::KdbxDamaged};
    // PKCS#7 ciphertext is one or more whole 16-byte blocks. An empty or 20-byte input is
    // therefore reported as damage and not as a wrong key.
    if (!encrypt && (data.isEmpty() || data.size() % 16 != 0))
        return Refusal{Refusal::Reason::KdbxDamaged};
    return runCipher(EVP_aes_256_cbc(), encrypt, key, iv, data, true, out);
}

std::optional<Refusal> KdbxCrypto::chacha20(QByteArrayView key, QByteArrayView nonce, QByteArrayView data,
                                            QByteArray& out) {
    out.clear();
    if (key.size() != 32 || nonce.size() != 12)
        return Refusal{Refusal::Reason::KdbxDamaged};
    // OpenSSL takes the 32-bit block counter (little endian) before the 96-bit nonce.
    QByteArray iv(4, '\0');
    iv += nonce;
    // A stream cipher applies the same operation in both directions, so this call both encrypts
    // and decrypts. There is no padding to check: a wrong key succeeds here and yields garbage,
    // which the caller has to detect.
    return runCipher(EVP_chacha20(), true, key, iv, data, false, out);
}

std::optional<Refusal> KdbxCrypto::aesKdf(QByteArrayView key, QByteArrayView seed, quint64 rounds,
                                          QByteArray& out) {
    out.clear();
    if (key.size() != 32 || seed.size() != 32)
        return Refusal{Refusal::Reason::KdbxDamaged};
    CipherContext context = newContext();
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, bytes(seed), nullptr) != 1)
        throw std::runtime_error("AES failed");
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // A private copy of the key, encrypted in place so that each round takes the previous round's
    // output. With `rounds` at 0 the result is simply the SHA-256 of the key.
    QByteArray block(key.data(), key.size());
    // Many rounds per call: the two 16-byte halves are independent in ECB, so each call encrypts both.
    int written = 0;
    for (quint64 i = 0; i < rounds; ++i) {
        if (EVP_EncryptUpdate(context.get(), bytes(block), &written, bytes(block), 32) != 1)
            throw std::runtime_error("AES failed");
    }
    out = sha256(block);
    wipe(block);
    return std::nullopt;
}

std::optional<Refusal> KdbxCrypto::argon2(Argon2Type type, QByteArrayView key, QByteArrayView salt,
                                          quint32 parallelism, quint64 memoryBytes, quint64 iterations,
                                          quint32 version, QByteArrayView secret, QByteArrayView associated,
                                          QByteArray& out) {
    out = QByteArray(32, Qt::Uninitialized);
    // libargon2 takes non-const pointers for the password and the secret, so it gets copies that
    // are erased after the call.
    QByteArray password(key.data(), key.size());
    QByteArray secretCopy(secret.data(), secret.size());
    argon2_context context{};
    context.out = bytes(out);
    context.outlen = 32;
    context.pwd = bytes(password);
    context.pwdlen = static_cast<uint32_t>(password.size());
    context.salt = const_cast<uint8_t*>(bytes(salt));
    context.saltlen = static_cast<uint32_t>(salt.size());
    // An absent secret goes in as a null pointer with length 0, a pair libargon2 accepts. The
    // associated data is handled the same way.
    context.secret = secretCopy.isEmpty() ? nullptr : bytes(secretCopy);
    context.secretlen = static_cast<uint32_t>(secretCopy.size());
    context.ad = associated.isEmpty() ? nullptr : const_cast<uint8_t*>(bytes(associated));
    context.adlen = static_cast<uint32_t>(associated.size());
    context.t_cost = static_cast<uint32_t>(iterations);
    // libargon2 counts memory in KiB: 67108864 bytes become 65536. A remainder under 1024 bytes is
    // dropped.
    context.m_cost = static_cast<uint32_t>(memoryBytes / 1024);
    context.lanes = parallelism;
    // The key does not depend on the threads: never more than the machine runs at once, whatever
    // lane count a file asks for.
    context.threads =
        std::min<uint32_t>(parallelism, static_cast<uint32_t>(std::max(1, QThread::idealThreadCount())));
    context.version = version;
    context.flags = ARGON2_DEFAULT_FLAGS;
    const int result = argon2_ctx(&context, type == Argon2Type::D ? Argon2_d : Argon2_id);
    // Both copies are erased before the result is looked at, so no return below can skip it.
    wipe(password);
    wipe(secretCopy);
    if (result != ARGON2_OK)
        wipe(out);
    if (result == ARGON2_MEMORY_ALLOCATION_ERROR)
        return Refusal{Refusal::Reason::KdbxTooDemanding};
    if (result != ARGON2_OK)
        return Refusal{Refusal::Reason::KdbxDamaged};
    return std::nullopt;
}

std::optional<Refusal> KdbxCrypto::gunzip(QByteArrayView data, qsizetype limit, QByteArray& out) {
    out.clear();
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // wrapper.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    stream.next_in = const_cast<Bytef*>(bytes(data));
    stream.avail_in = static_cast<uInt>(data.size());
    constexpr qsizetype chunk = 1 << 20;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (out.size() >= limit) {
            inflateEnd(&stream);
            wipe(out);
            return Refusal{Refusal::Reason::KdbxTooLarge};
        }
        const qsizetype at = out.size();
        // Output grows by at most 1 MiB a turn, so a small input that inflates enormously is
        // stopped near the limit. The extra byte makes an overrun visible: with a limit of 10 the
        // room is 11, so 10 bytes leave one unused and the stream can end, while an 11th byte
        // takes the size past the limit.
        const qsizetype room = std::min(chunk, limit - at + 1);
        out.resize(at + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        stream.avail_out = static_cast<uInt>(room);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(at + room - static_cast<qsizetype>(stream.avail_out));
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            wipe(out);
            return Refusal{Refusal::Reason::KdbxDamaged};
        }
        // All input is used and there was still room for output, so nothing more can come and the
        // end of the stream was never reached. With the room full instead, the loop goes round
        // again, since inflate may still hold output.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            wipe(out);
            return Refusal{Refusal::Reason::KdbxDamaged}; // cut short
        }
    }
    inflateEnd(&stream);
    if (out.size() > limit) {
        wipe(out);
        return Refusal{Refusal::Reason::KdbxTooLarge};
    }
    return std::nullopt;
}

QByteArray KdbxCrypto::gzip(QByteArrayView data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();
    // deflateBound gives the worst-case size, which lets a single deflate call with Z_FINISH
    // complete the stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))),
                   Qt::Uninitialized);
    stream.next_in = const_cast<Bytef*>(bytes(data));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("gzip failed");
    out.resize(written);
    return out;
}

void KdbxCrypto::wipe(QByteArray& bytes) {
    // Calling data() on a shared array would first make a deep copy, and only that copy would be
    // erased. A shared array therefore just drops its reference, and its bytes stay until the
    // other holder wipes them.
    if (!bytes.isEmpty() && !bytes.isDetached()) {
        bytes.clear(); // shared: another owner wipes its own
        return;
    }
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

void KdbxCrypto::wipe(QString& text) {
    if (!text.isEmpty() && text.isDetached())
        OPENSSL_cleanse(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    text.clear();
}
