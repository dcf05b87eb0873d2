#include "models/CsvText.h"

#include "models/Refusal.h"

#include <QStringDecoder>

namespace {

// Decodes the whole of `bytes` with `encoding`; a byte sequence that is not valid there refuses it.
QString strictly(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw Refusal{Refusal::Reason::CsvNotUtf8};
    return text;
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

QString CsvText::decode(const QByteArray& bytes) {
    if (bytes.size() > maximumBytes)
        throw Refusal{Refusal::Reason::CsvTooLarge};
    const QByteArrayView view(bytes);
    QString text;
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        // UTF-16 as Windows tools write it, its order told by the mark.
        if (view.size() % 2 != 0)
            throw Refusal{Refusal::Reason::CsvNotUtf8};
        const auto encoding = view.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        text = strictly(encoding, view.sliced(2));
        if (hasLoneSurrogate(text))
            throw Refusal{Refusal::Reason::CsvNotUtf8};
    } else {
        // A NUL byte never appears in text: the file is a picture, a database or another binary.
        if (bytes.contains('\0'))
            throw Refusal{Refusal::Reason::NotCsv};
        text = strictly(QStringDecoder::Utf8, view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view);
    }
    if (text.contains(QChar(0)))
        throw Refusal{Refusal::Reason::NotCsv};
    return text;
}

std::optional<QByteArrayView> CsvText::utf8(const QByteArray& bytes) {
    if (bytes.size() > maximumBytes)
        throw Refusal{Refusal::Reason::CsvTooLarge};
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF"))
        return std::nullopt;
    // A NUL byte never appears in text; valid UTF-8 holds no other way to write one.
    if (bytes.contains('\0'))
        throw Refusal{Refusal::Reason::NotCsv};
    const QByteArrayView text = view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view;
    if (!text.isValidUtf8())
        throw Refusal{Refusal::Reason::CsvNotUtf8};
    return text;
}
