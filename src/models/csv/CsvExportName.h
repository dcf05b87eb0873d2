#pragma once

#include <QDate>
#include <QString>

// The names of a CSV export: "tessely-YYYY-MM-DD.csv" proposed in the save dialog, and ".csv"
// added to a chosen name that lacks it (in any case).
class CsvExportName {
public:
    CsvExportName() = delete;

    static QString proposed(const QDate& day);
    static QString withExtension(const QString& path);
};
