#pragma once

#include "models/csv/CsvImportPlan.h"
#include "models/kdbx/KdbxWriteOptions.h"
#include "models/outcomes/TransferOutcome.h"
#include "models/records/Tile.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The transfers as the screens offer them (the vault file from Settings and Register's menu, CSV
// files from Settings), and the one place that decides what the owner is told when one ends
// without failing: a confirmation when it was done, the words for a refusal (FailureText), nothing
// when the owner cancelled or the permission was refused. A failure (an engine or file error) is
// not an outcome: it propagates to the handler of unhandled errors, whose message says why.
class TransferFlow {
public:
    TransferFlow() = delete;

    enum class Kind { VaultExport, VaultImport, CsvExport, CsvImport, KdbxExport, KdbxImport };

    // The confirmation of a done transfer ("Database saved.", "Database imported.", "CSV file
    // saved.", "137 tiles added."), the words for a refused one; empty for every other outcome.
    static QString message(Kind kind, const TransferOutcome& outcome, qsizetype added = 0);

    // The vault file. Importing shows "Database imported." only when `confirm` is set (Settings;
    // Register says nothing and routes); a file that is not a vault shows its refusal and answers
    // Refused with the vault unchanged. Exporting onto the vault itself is refused in the same way.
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

    // KeePass. chooseKdbx(): the open dialog ("Import from KeePass", *.kdbx). readKdbx(): the file
    // opened with its key and read into a plan (the tiles whose values are longer than the
    // editor's fields counted); a refused file is told in a message and answers no choice, with
    // `wrongKey` set when the refusal was the key's (the password dialog then stays for another
    // try). chooseKdbxExport(): the save dialog ("Tessely.kdbx"), the path ending in ".kdbx".
    // exportKdbx(): the file, then "KeePass file saved.".
    static QCoro::Task<std::optional<QString>> chooseKdbx();
    struct KdbxRead {
        std::optional<CsvChoice> choice;
        bool wrongKey = false;
    };
    static QCoro::Task<KdbxRead> readKdbx(QString path, QString password, QString keyFile);
    static QCoro::Task<std::optional<QString>> chooseKdbxExport();
    static QCoro::Task<TransferOutcome> exportKdbx(QString path, QString password);
    // How KeePass files are written: KeePassXC's defaults; tests make the key cheap to derive.
    static void setKdbxWriteOptions(const KdbxWriteOptions& options);
    // Whether a tile holds a value longer than the editor's field for it.
    static bool hasLongValues(const Tile& tile);

private:
    static void show(const QString& message);
};
