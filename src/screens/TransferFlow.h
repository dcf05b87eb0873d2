#pragma once

#include "models/CsvImportPlan.h"
#include "models/Tile.h"
#include "models/TransferOutcome.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The transfers as the screens offer them (the vault file from Settings and Register's menu, CSV
// files from Settings), and the one place that decides what the owner is told when one ends
// without failing: a confirmation when it was done, a refused file's own words, nothing when the
// owner cancelled or the permission was refused. A failure (an engine or file error) is not an
// outcome: it propagates to the handler of unhandled errors, whose message says why.
class TransferFlow {
public:
    TransferFlow() = delete;

    enum class Kind { VaultExport, VaultImport, CsvExport, CsvImport };

    // The confirmation of a done transfer ("Database saved.", "Database imported.", "CSV file
    // saved.", "137 tiles added."); empty for every other outcome.
    static QString message(Kind kind, TransferOutcome outcome, qsizetype added = 0);

    // The vault file. Importing shows "Database imported." only when `confirm` is set (Settings;
    // Register says nothing and routes); a file that is not a vault shows its refusal and answers
    // Refused with the vault unchanged.
    static QCoro::Task<TransferOutcome> exportVault();
    // Before a vault with tiles is replaced, the owner is asked (replaceQuestion, "REPLACE" /
    // "CANCEL"), and the message after says where the replaced vault is kept (keptMessage, after
    // "Database imported." on Settings, alone on Register).
    static QCoro::Task<TransferOutcome> importVault(bool confirm);
    static QString replaceQuestion(qint64 current, qint64 incoming, const QString& keptAs);
    static QString keptMessage(const QString& keptAs);

    // CSV. choose(): the file chooser and the whole file read; a file that cannot be read as a CSV
    // export, or that adds nothing, is told in a message and answers nothing. append(): adds the
    // tiles and says how many. exportCsv(): the save dialog and the file.
    struct CsvChoice {
        CsvImportPlan plan;
        QString fileName;
    };
    static QCoro::Task<std::optional<CsvChoice>> chooseCsv();
    static QCoro::Task<TransferOutcome> appendCsv(TileBatch tiles);
    static QCoro::Task<TransferOutcome> exportCsv();

private:
    static void show(const QString& message);
};
