/*
 * Works out export file names purely as text, without touching the disk.
 */
#include "models/csv/CsvExportName.h"

QString CsvExportName::proposed(const QDate& day) {
    return QStringLiteral("tessely-%1.csv").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString CsvExportName::withExtension(const QString& path) {
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return path;
    // Another extension is kept, so "a.txt" becomes "a.txt.csv".
    return path + QStringLiteral(".csv");
}
