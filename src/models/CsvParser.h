#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Splits CSV text into records of fields, as spreadsheets and password managers write it: fields
// in double quotes may hold the separator, line breaks and doubled quotes; records end with CRLF,
// LF or CR; the separator is the comma, or the semicolon or tab when the header line (its part
// outside quotes) holds more of those. Records that are wholly empty lines are left out. A quote
// that is never closed, or a closing quote followed by more than the separator or a line end,
// throws CsvError naming the line.
class CsvParser {
public:
    CsvParser() = delete;

    static QChar detectSeparator(QStringView text);
    static QList<QStringList> parse(QStringView text);
    static QList<QStringList> parse(QStringView text, QChar separator);
};
