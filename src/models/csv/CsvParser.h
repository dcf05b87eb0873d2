#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/outcomes/Refusal.h"

#include <functional>
#include <optional>

// Splits CSV text into records of fields, as spreadsheets and password managers write it: fields
// in double quotes may hold the separator, line breaks and doubled quotes; records end with CRLF,
// LF or CR; the separator is the comma, or the semicolon or tab when the header line (its part
// outside quotes) holds more of those. Records that are wholly empty lines are left out. A quote
// that is never closed, or a closing quote followed by more than the separator or a line end,
// refuses the text: the answer is a Refusal naming the line (the records before it were handed on).
//
// The text is UTF-16 (a QStringView) or valid UTF-8 bytes, read straight from the file's bytes:
// records are handed on one by one as they end, so a large file is never held as a list of
// fields.
class CsvParser {
public:
    CsvParser() = delete;

    // Takes each record in file order; the list is reused for the next record.
    using Records = std::function<void(QStringList& record)>;

    static QChar detectSeparator(QStringView text);
    static QChar detectSeparator(QByteArrayView utf8);
    // Each answers nothing when the whole text was read, or why it was refused.
    [[nodiscard]] static std::optional<Refusal> parse(QStringView text, QList<QStringList>& records);
    [[nodiscard]] static std::optional<Refusal> parse(QStringView text, QChar separator, const Records& take);
    [[nodiscard]] static std::optional<Refusal> parse(QByteArrayView utf8, QChar separator,
                                                      const Records& take);
};
