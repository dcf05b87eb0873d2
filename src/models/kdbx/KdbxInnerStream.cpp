/*
 * Produces a key stream in 64-byte blocks by encrypting zeros, and XORs it into the data handed to
 * apply(). The constructor sets up one of two ciphers from a hash of the key, and refill() fetches
 * the next block from it. The position in the stream lives in the object, so values must be passed
 * in the order in which they were protected; the same call hides and reveals.
 */
#include "models/kdbx/KdbxInnerStream.h"

#include "models/kdbx/KdbxCrypto.h"
#include "models/outcomes/Refusal.h"

#include <nettle/salsa20.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace {
constexpr int blockSize = 64;
const char salsaNonce[8] = {'\xE8', '\x30', '\x09', '\x4B', '\x97', '\x20', '\x5D', '\x2A'};
} // namespace

struct KdbxInnerStream::State {
    quint32 id = 0;
    salsa20_ctx salsa{};
    EVP_CIPHER_CTX* chacha = nullptr;

    // The Salsa20 state is derived from the key, so it is overwritten. The free call accepts the
    // null pointer left when ChaCha20 is not in use.
    ~State() {
        OPENSSL_cleanse(&salsa, sizeof salsa);
        EVP_CIPHER_CTX_free(chacha);
    }
};

std::optional<Refusal> KdbxInnerStream::refusalFor(quint32 id, const QByteArray& key) {
    if (key.isEmpty())
        return Refusal{Refusal::Reason::KdbxDamaged};
    if (id != Salsa20 && id != ChaCha20)
        return Refusal{Refusal::Reason::KdbxUnknownCipher};
    return std::nullopt;
}

KdbxInnerStream::KdbxInnerStream(quint32 id, const QByteArray& key) : m_state(std::make_unique<State>()) {
    if (refusalFor(id, key))
        throw std::logic_error("an inner stream without a usable id and key");
    m_state->id = id;
    if (id == Salsa20) {
        QByteArray hashed = KdbxCrypto::sha256(key);
        salsa20_256_set_key(&m_state->salsa, reinterpret_cast<const uint8_t*>(hashed.constData()));
        salsa20_set_nonce(&m_state->salsa, reinterpret_cast<const uint8_t*>(salsaNonce));
        KdbxCrypto::wipe(hashed);
    } else {
        QByteArray hashed = KdbxCrypto::sha512(key);
        // Of the 64 bytes of SHA-512, 0 to 31 are the key and 32 to 43 the nonce. OpenSSL takes a
        // 16-byte IV here, so four zero bytes come first: the block counter, starting at 0.
        QByteArray iv(4, '\0');
        iv += hashed.mid(32, 12);
        m_state->chacha = EVP_CIPHER_CTX_new();
        if (!m_state->chacha ||
            EVP_EncryptInit_ex(m_state->chacha, EVP_chacha20(), nullptr,
                               reinterpret_cast<const unsigned char*>(hashed.constData()),
                               reinterpret_cast<const unsigned char*>(iv.constData())) != 1) {
            KdbxCrypto::wipe(hashed);
            throw std::runtime_error("ChaCha20 failed");
        }
        KdbxCrypto::wipe(hashed);
    }
    m_block = QByteArray(blockSize, '\0');
    // Marks the block as used up, so the first byte asked for triggers refill().
    m_used = blockSize;
}

KdbxInnerStream::~KdbxInnerStream() {
    KdbxCrypto::wipe(m_block);
}

void KdbxInnerStream::refill() {
    auto* out = reinterpret_cast<uint8_t*>(m_block.data());
    const QByteArray zeros(blockSize, '\0');
    const auto* in = reinterpret_cast<const uint8_t*>(zeros.constData());
    if (m_state->id == Salsa20) {
        salsa20_crypt(&m_state->salsa, blockSize, out, in);
    } else {
        int written = 0;
        if (EVP_EncryptUpdate(m_state->chacha, out, &written, in, blockSize) != 1 || written != blockSize)
            throw std::runtime_error("ChaCha20 failed");
    }
    m_used = 0;
}

void KdbxInnerStream::apply(QByteArray& data) {
    // Unused bytes carry over between calls: 70 bytes take one block and 6 bytes of the next, and
    // the following value starts at byte 6.
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (m_used == blockSize)
            refill();
        data[i] = static_cast<char>(data[i] ^ m_block[m_used++]);
    }
}
