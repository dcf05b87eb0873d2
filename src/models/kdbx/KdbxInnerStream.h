#pragma once

#include "models/outcomes/Refusal.h"

#include <QByteArray>

#include <memory>
#include <optional>

// The stream cipher that hides protected values (passwords …) inside the decrypted XML: Salsa20
// (KDBX 3.1, id 2) or ChaCha20 (KDBX 4, id 3), one key stream over all protected values in document
// order. apply() XORs the next bytes of the key stream into `data`.
class KdbxInnerStream {
public:
    enum Id : quint32 { Salsa20 = 2, ChaCha20 = 3 };

    // Why a stream of this id and key cannot be made (another id, no key); nothing when it can.
    [[nodiscard]] static std::optional<Refusal> refusalFor(quint32 id, const QByteArray& key);
    // Takes an id and a key that refusalFor() accepts: others are a caller's bug (std::logic_error).
    KdbxInnerStream(quint32 id, const QByteArray& key);
    ~KdbxInnerStream();
    KdbxInnerStream(const KdbxInnerStream&) = delete;
    KdbxInnerStream& operator=(const KdbxInnerStream&) = delete;

    void apply(QByteArray& data);

private:
    void refill();

    struct State;
    std::unique_ptr<State> m_state;
    QByteArray m_block;
    qsizetype m_used = 0;
};
