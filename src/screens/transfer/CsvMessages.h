#pragma once

#include "models/csv/CsvImportPlan.h"

#include <QString>

// The words of the CSV import and export: the import's question, its answer when a file adds
// nothing, and the confirmations.
class CsvMessages {
public:
    CsvMessages() = delete;

    // `Add 137 tiles from "passwords.csv" (KeePassXC)? 2 rows are skipped: 1 empty, 1 already in the
    // vault.` (the second sentence only when rows are skipped).
    static QString question(const CsvImportPlan& plan, const QString& fileName);
    // `"passwords.csv" (KeePassXC) adds no tiles. 2 rows are skipped: …` or `… holds no accounts.`
    static QString nothingToAdd(const CsvImportPlan& plan, const QString& fileName);
    // "2 tiles have values longer than Tessely's fields; they are kept whole." (the question's last
    // sentence when some are).
    static QString longValues(int count);
    // "137 tiles added.", "1 tile added."
    static QString added(qsizetype count);
    // "2 rows are skipped: 1 empty, 1 already in the vault." (empty when none is).
    static QString skipped(const CsvImportPlan& plan);
    static QString exportWarning();
    static QString saved() { return QStringLiteral("CSV file saved."); }
};
