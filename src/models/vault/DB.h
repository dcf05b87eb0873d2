#pragma once

#include "domain/health/HealthReport.h"
#include "models/csv/CsvImportPlan.h"
#include "models/kdbx/KdbxWriteOptions.h"
#include "models/outcomes/TransferOutcome.h"
#include "models/records/Tile.h"
#include "models/records/User.h"
#include "models/vault/RemovedTiles.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>

// The only gateway to the vault database `database.db` (see databasePath()). Every operation is a static
// coroutine: its statement runs on the database worker thread, one at a time in the order issued,
// and the result (or the engine's error, as an exception) arrives back on the calling thread.
// DB catches nothing and prints nothing.
class DB {
public:
    DB() = delete;

    // Opens the shared connection when it is closed (creating the file, its tables and version 2
    // as needed) and answers its file path.
    static QCoro::Task<QString> initDb();

    // The owner.
    static QCoro::Task<QList<User>> loadUser();
    static QCoro::Task<void> createUser(User user);
    // Registration: makes the given user the owner (row 1) when the vault has none that Login can
    // read, that is when row 1 is missing or has an empty password. An owner with a password stays
    // as it is. Never adds a row that nothing reads.
    static QCoro::Task<void> registerOwner(User user);
    static QCoro::Task<void> changeName(QString name);

    // Reading tiles.
    static QCoro::Task<QList<Tile>> loadTiles();
    static QCoro::Task<QList<Tile>> loadFilteredTiles(QString category);
    static QCoro::Task<qint64> getTilesLength();
    // Home's cards: loadTiles and loadFilteredTiles without the passwords, which stay in the vault
    // (read on the worker and dropped there, their memory zeroed).
    static QCoro::Task<QList<Tile>> loadCards();
    // The first `count` cards of loadCards' list.
    static QCoro::Task<QList<Tile>> loadFirstCards(int count);
    static QCoro::Task<QList<Tile>> loadFilteredCards(QString category);
    // The cards of the tiles without a category (none stored, or an empty one).
    static QCoro::Task<QList<Tile>> loadUncategorizedCards();
    // The password of the tile `id`: empty when it has none or there is no such tile.
    static QCoro::Task<QString> loadPassword(qint64 id);
    // Gives back the memory of the connection's page cache and statements by closing it; the next
    // operation opens the vault again.
    static QCoro::Task<void> releaseMemory();
    // Throws std::out_of_range when no tile carries the editing mark.
    static QCoro::Task<Tile> returnEditingTile();

    // Writing tiles.
    static QCoro::Task<void> createTile(Tile tile);
    static QCoro::Task<void> editTile(Tile tile);
    static QCoro::Task<void> updateTiles(Tile tile);
    // As updateTiles, leaving the stored password as it is (a card holds none).
    static QCoro::Task<void> updateTileMarks(Tile tile);
    // Stores a display order: the tile with ids[i] gets indexNumber i and its editing mark cleared;
    // nothing else of any row is touched. One transaction.
    static QCoro::Task<void> storeOrder(QList<qint64> ids);
    static QCoro::Task<void> doneEditingTile();
    static QCoro::Task<void> unselectTiles();
    static QCoro::Task<void> deleteSelectedTiles();
    static QCoro::Task<void> deleteTilesWithID(qint64 id);
    static QCoro::Task<void> deleteAccounts();

    // Password health. Reads every tile's password and the master password on the worker and
    // answers only which tiles need attention and why: no password, digest or part of one leaves
    // the worker.
    static QCoro::Task<HealthReport> checkPasswordHealth();
    // Puts the editing mark on the tile with this id alone (the marks of all others cleared), as
    // opening it in the editor needs.
    static QCoro::Task<void> markEditingTile(qint64 id);

    // Deleting that can be taken back: the deletions above, each in one transaction with the read
    // of the rows it removes, answered with those rows as they were stored.
    static QCoro::Task<RemovedTiles::Ptr> takeSelectedTiles();
    static QCoro::Task<RemovedTiles::Ptr> takeTileWithID(qint64 id);
    static QCoro::Task<RemovedTiles::Ptr> takeAllTiles();
    // Writes removed rows back in one transaction: every column as it was, except the marks
    // `selected` and `editing`, which come back 0. A row whose id was taken meanwhile comes back
    // under a new id; no other row is touched or overwritten. All or nothing.
    static QCoro::Task<RestoreResult> restoreTiles(RemovedTiles::Ptr tiles);

    // The file.
    static QCoro::Task<void> deleteDatabase();
    // Writes a consistent copy of the vault: on desktop to the path chosen in the save dialog plus
    // ".db", on phones to the downloads folder after the storage-permission flow. Answers Done when
    // a file was written; Cancelled (save dialog), NotPermitted or NotOffered (other systems) when
    // nothing was; Refused (ExportOntoVault) with nothing written when the chosen place is the vault
    // itself. A failed copy throws and leaves nothing at the destination.
    static QCoro::Task<TransferOutcome> exportDatabase();
    // Closes the connection (it stays closed whatever follows), lets the owner pick a file and puts
    // it in place of the vault in one step. Answers Done when a file was imported; Cancelled
    // (chooser), NotPermitted or NotOffered when nothing was; Refused, with the vault unchanged,
    // when the file is not a vault this program can open.
    static QCoro::Task<TransferOutcome> importDatabase();
    // The same, asking first when the vault holds tiles: `ask` gets both counts and the name the
    // current vault will be kept under, and answers whether to go on (false: Cancelled, nothing
    // changed). Before a vault with tiles is replaced, it is copied through the engine to that name
    // in the databases folder (mode 0600), and only the five newest such copies stay. Without `ask`
    // the copy is still made. Answers the outcome and the kept copy's name (empty when none).
    struct ReplaceQuestion {
        qint64 currentTiles = 0;
        qint64 incomingTiles = 0;
        // As shown: "databases/replaced-2027-01-04-1012.db".
        QString keptAs;
    };
    struct VaultImport {
        TransferOutcome outcome = TransferOutcome::Cancelled;
        QString keptAs;
    };
    using AskReplace = std::function<QCoro::Task<bool>(ReplaceQuestion)>;
    static QCoro::Task<VaultImport> importDatabase(AskReplace ask);
    // How many replaced vaults are kept beside the vault.
    static constexpr int keptReplacedVaults = 5;

    // CSV files of other password managers and browsers.
    // Reads the whole file at `path` and works out what importing it would add (the vault's tiles
    // are read for the duplicates check); changes nothing. Answers Refused for a file it cannot
    // read as a CSV export; throws FileError when the file cannot be read at all.
    struct PlannedImport {
        TransferOutcome outcome = TransferOutcome::Done;
        CsvImportPlan plan;
    };
    static QCoro::Task<PlannedImport> planCsvImport(QString path);
    // Adds the tiles after the existing ones in one transaction: indexNumber continues past the
    // highest in use (and the count) in the order given; each tile's category, icon, texts and
    // favorite mark are stored as they are. All or nothing.
    static QCoro::Task<void> appendTiles(QList<Tile> tiles);
    static QCoro::Task<void> appendTiles(TileBatch tiles);
    // Writes every tile in list order as a Bitwarden-style CSV file at `destination`, the way the
    // vault export writes (temporary file beside it, mode 0600, flushed, renamed into place).
    static QCoro::Task<void> exportCsv(QString destination);

    // KeePass files. Reads the KDBX file at `path` with the password (and the key file at
    // `keyFilePath`, when not empty) and works out what importing its entries would add; changes
    // nothing. Answers Refused for a file it refuses (wrong key or damaged, not KeePass, unknown
    // cipher or key derivation, limits); throws FileError when a file cannot be read at all.
    static QCoro::Task<PlannedImport> planKdbxImport(QString path, QString password, QString keyFilePath);
    // Writes every tile as a KDBX 4 file at `destination` (see KdbxWriter), the way the other
    // exports write: temporary file beside it, mode 0600, flushed, renamed into place; never the vault
    // (Refused, ExportOntoVault).
    static QCoro::Task<TransferOutcome> exportKdbx(QString destination, QString password,
                                                   KdbxWriteOptions options = {});

    // Removes the temporary files of exports and imports that a killed run left behind (only files
    // of our own naming, only where this program wrote them). Run once at start. Answers how many.
    static QCoro::Task<int> removeLeftovers();

    // The vault file's path: "database.db" in the platform's databases folder ("databases/",
    // relative to the working folder, on desktop; the app's data folder elsewhere).
    static QString databasePath();
    // Closes the connection and stops the worker (application exit, tests). Safe to call twice;
    // the next operation starts them again.
    static void shutdown();
};
