#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "models/outcomes/Refusal.h"

#include <optional>

// The text of a CSV file from its bytes: UTF-8 (a byte-order mark is dropped) or UTF-16 with its
// byte-order mark. Anything else is refused (the answer is the Refusal): a file holding NUL bytes
// (pictures, vault files, other binaries), bytes that are not UTF-8, UTF-16 with half of a surrogate
// pair, a file over the size limit.
class CsvText {
public:
    CsvText() = delete;

    // The largest file read: 50 MB.
    static constexpr qint64 maximumBytes = 50LL * 1024 * 1024;

    // Sets `text` and answers nothing, or answers why the bytes are refused.
    [[nodiscard]] static std::optional<Refusal> decode(const QByteArray& bytes, QString& text);
    // The UTF-8 text of `bytes` (a byte-order mark dropped) without decoding it, checked as
    // decode() checks it; `text` is left empty for UTF-16, which decode() reads.
    [[nodiscard]] static std::optional<Refusal> utf8(const QByteArray& bytes,
                                                     std::optional<QByteArrayView>& text);
};
