#include "models/csv/CsvText.h"

#include "models/outcomes/Refusal.h"

#include <QStringDecoder>

namespace {

// Decodes the whole of `bytes` with `encoding`; false when a byte sequence is not valid there.
bool strictly(QStringDecoder::Encoding encoding, QByteArrayView bytes, QString& text) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Half of a surrogate pair without its other half: UTF-16 that no text can hold (stored, it would
// turn into "?").
bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

std::optional<Refusal> CsvText::decode(const QByteArray& bytes, QString& text) {
    using Reason = Refusal::Reason;
    text.clear();
    if (bytes.size() > maximumBytes)
        return Refusal(Reason::CsvTooLarge);
    const QByteArrayView view(bytes);
    QString decoded;
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        // UTF-16 as Windows tools write it, its order told by the mark.
        if (view.size() % 2 != 0)
            return Refusal(Reason::CsvNotUtf8);
        const auto encoding = view.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        if (!strictly(encoding, view.sliced(2), decoded) || hasLoneSurrogate(decoded))
            return Refusal(Reason::CsvNotUtf8);
    } else {
        // A NUL byte never appears in text: the file is a picture, a database or another binary.
        if (bytes.contains('\0'))
            return Refusal(Reason::NotCsv);
        if (!strictly(QStringDecoder::Utf8, view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view, decoded))
            return Refusal(Reason::CsvNotUtf8);
    }
    if (decoded.contains(QChar(0)))
        return Refusal(Reason::NotCsv);
    text = std::move(decoded);
    return std::nullopt;
}

std::optional<Refusal> CsvText::utf8(const QByteArray& bytes, std::optional<QByteArrayView>& text) {
    using Reason = Refusal::Reason;
    text.reset();
    if (bytes.size() > maximumBytes)
        return Refusal(Reason::CsvTooLarge);
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF"))
        return std::nullopt;
    // A NUL byte never appears in text; valid UTF-8 holds no other way to write one.
    if (bytes.contains('\0'))
        return Refusal(Reason::NotCsv);
    const QByteArrayView utf8 = view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view;
    if (!utf8.isValidUtf8())
        return Refusal(Reason::CsvNotUtf8);
    text = utf8;
    return std::nullopt;
}
