// The vault under a busy, locked, full or broken disk: a short read by another program delays a
// write instead of failing it; every failed write or file step reaches the screen with a plain
// reason and keeps the screen; a vault that cannot be read is never registered over; a backup can
// be restored over a broken vault; temporary files of a killed run do not stay.

#include "Drain.h"
#include "FakeServices.h"
#include "QuestionAnswers.h"
#include "RawDb.h"
#include "Step.h"
#include "TestEnv.h"
#include "app/messages/FailureText.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/tasks/Async.h"
#include "models/records/RecordError.h"
#include "models/transfer/FileError.h"
#include "models/transfer/TemporaryLedger.h"
#include "models/transfer/VaultFile.h"
#include "models/vault/DB.h"
#include "models/vault/DbConnection.h"
#include "models/vault/DbError.h"
#include "platform/files/PosixFileSteps.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"
#include "screens/home/HomeState.h"
#include "screens/register/RegisterState.h"
#include "screens/settings/SettingsState.h"
#include "screens/tiler/TilerState.h"
#include "screens/transfer/tst_transfer_support.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>

using namespace TransferTest;

class StorageFaultsTest;
using Fault = std::function<bool(StorageFaultsTest&)>;
using SettingsAction = std::function<void(SettingsState&)>;
using Step = std::function<void()>;
Q_DECLARE_METATYPE(Fault)
using KeptFile = std::function<QString(StorageFaultsTest&)>;
Q_DECLARE_METATYPE(KeptFile)
Q_DECLARE_METATYPE(SettingsAction)
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {
const QString locked = QStringLiteral("the vault is locked by another program");

// A plain file of `size` bytes of `fill`.
bool fillFile(const QString& path, qint64 size, char fill) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray chunk(1 << 16, fill);
    for (qint64 left = size; left > 0; left -= chunk.size())
        if (file.write(chunk.constData(), qMin<qint64>(left, chunk.size())) < 0)
            return false;
    return true;
}

// The system's file steps, except that one step fails with the given error: faults a test cannot
// make on a real disk (a flush or a rename that the disk refuses).
class FailingFileSteps : public PosixFileSteps {
public:
    enum class Step { None, Flush, Replace };
    Step failing = Step::None;
    int error = 0;

    Result flush(const QString& path) override {
        return failing == Step::Flush ? fail("Cannot flush", path) : PosixFileSteps::flush(path);
    }
    Result replace(const QString& temporary, const QString& target) override {
        return failing == Step::Replace ? fail("Cannot replace", target)
                                        : PosixFileSteps::replace(temporary, target);
    }

private:
    Result fail(const char* what, const QString& path) const {
        return FileFailure{QString::fromLatin1(what), path, error,
                           QString::fromLocal8Bit(std::strerror(error))};
    }
};

// One value of a pragma on the program's own vault connection.
QCoro::Task<QVariant> askPragma(const char* sql) {
    auto answer = DbWorker::post<QVariant>([sql](DbConnection& c) {
        const QList<QVariantMap> rows = c.statement(sql).maps();
        return rows.isEmpty() ? QVariant() : rows.first().first();
    });
    co_return co_await answer;
}
} // namespace

class StorageFaultsTest : public QObject {
    Q_OBJECT

public:
    FakeServices fakes;
    // Imports replace a vault with tiles only after the owner's REPLACE.
    QuestionAnswers answers;
    FailingFileSteps failingSteps;
    QStringList unhandled;
    QStringList immutable; // paths made immutable by a test (undone in cleanup)
    QStringList mounts;    // small file systems mounted by a test (unmounted in cleanup)
    std::unique_ptr<RawDb> lockHolder;

    QString out(const QString& name = QString()) const {
        return QDir::current().filePath(QStringLiteral("out/") + name);
    }
    QString vaultDir() const { return QFileInfo(DB::databasePath()).absolutePath(); }
    QStringList messages() const { return Messenger::instance()->history(); }
    // Waits for the failure's report (the handler's line comes before the message), then reads what
    // the screen says at once: a wrong or missing message fails as soon as the failure is reported
    // instead of waiting out the whole timeout.
    void expectReported(const QString& message) {
        QTRY_VERIFY(!unhandled.isEmpty());
        QCOMPARE(messages(), QStringList{message});
    }
    Navigator* nav() const { return Navigator::instance(); }

    // Another connection takes the vault's exclusive lock: every statement of ours waits for it.
    void holdLock() {
        lockHolder = std::make_unique<RawDb>(DB::databasePath());
        lockHolder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    void releaseLock() {
        if (lockHolder)
            lockHolder->exec(QStringLiteral("COMMIT"));
        lockHolder.reset();
    }

    // Makes a file or folder immutable (even root cannot write it); false where that is not allowed.
    bool makeImmutable(const QString& path) {
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
            return false;
        immutable << path;
        return true;
    }

    // Mounts a 256 KiB file system at `dir`; false where that is not allowed.
    bool mountSmallDisk(const QString& dir) {
        QDir().mkpath(dir);
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=256k"), QStringLiteral("tmpfs"), dir}) != 0)
            return false;
        mounts << dir;
        return true;
    }

    // The second program: read transactions of `holdMs`, `pauseMs` apart, for `seconds`.
    std::unique_ptr<QProcess> startReader(int holdMs, int pauseMs, int seconds) {
        auto reader = std::make_unique<QProcess>();
        reader->start(QStringLiteral(VAULT_READER), {DB::databasePath(), QString::number(holdMs),
                                                     QString::number(pauseMs), QString::number(seconds)});
        if (!reader->waitForStarted(5000))
            return nullptr;
        while (!reader->canReadLine() && reader->waitForReadyRead(5000)) {
        }
        if (reader->readLine().trimmed() != "reading")
            return nullptr;
        return reader;
    }

private slots:
    void initTestCase() {
        fakes.install();
        Async::setUnhandledHandler([this](const QString& text) { unhandled << text; });
        std::signal(SIGXFSZ, SIG_IGN); // a file-size limit then fails the write with EFBIG
    }

    void init() {
        TestEnv::freshStart();
        TemporaryLedger::clear(vaultDir());
        DbConnection::setBusyTimeout(DbConnection::defaultBusyTimeoutMs);
        Platform::setKind(Platform::Kind::Linux);
        nav()->clear();
        Messenger::instance()->clear();
        fakes.fileChooser = FakeFileChooser();
        unhandled.clear();
        QDir(out()).removeRecursively();
        QVERIFY(QDir().mkpath(out()));
        QVERIFY(QDir().mkpath(vaultDir()));
    }

    void cleanup() {
        releaseLock();
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        for (const QString& path : std::as_const(immutable))
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        immutable.clear();
        DB::shutdown();
        for (const QString& dir : std::as_const(mounts))
            QProcess::execute(QStringLiteral("umount"), {dir});
        mounts.clear();
        Services::setFileSteps(nullptr);
        DbConnection::setBusyTimeout(DbConnection::defaultBusyTimeoutMs);
        nav()->clear();
    }

    void cleanupTestCase() { Platform::resetKind(); }

    // --- Another program reads the vault for a moment -------------------------------------------

    void writesWaitForAShortReader_data() {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<Step>("writes");
        // The reader holds its lock while the first open creates the tables: without waiting, the
        // creation failed and left a 0-byte vault without tables.
        QTest::newRow("first open of a new vault") << 400 << Step([] {
            QVERIFY(awaitTask(DB::loadUser()).isEmpty());
            QCOMPARE(query(DB::databasePath(), "SELECT name FROM sqlite_master ORDER BY name"),
                     (QStringList{"sqlite_sequence", "tiles", "users"}));
            QCOMPARE(query(DB::databasePath(), "PRAGMA user_version"), QStringList{"2"});
        });
        // 5 ms reads every 10 ms: without waiting, 34 to 166 of 900 creations failed.
        QTest::newRow("900 tile creations") << 5 << Step([] {
            int failed = 0;
            for (int i = 0; i < 900; ++i) {
                Tile tile;
                tile.name = QStringLiteral("tile %1").arg(i);
                tile.username = QStringLiteral("user");
                tile.indexNumber = i + 1;
                try {
                    awaitTask(DB::createTile(tile));
                } catch (const DbError&) {
                    ++failed;
                }
            }
            QCOMPARE(failed, 0);
            QCOMPARE(awaitTask(DB::getTilesLength()), qint64(900));
        });
    }

    void writesWaitForAShortReader() {
        QFETCH(int, holdMs);
        QFETCH(Step, writes);
        auto reader = startReader(holdMs, 10, 120);
        QVERIFY(reader);
        writes();
        reader->kill();
        reader->waitForFinished();
    }

    // --- A lock held beyond the timeout: the owner is told, the screen keeps its state ----------

    void lockedEditorKeepsItsInput_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("message");
        QTest::newRow("Add") << false << QStringLiteral("Could not add: %1.").arg(locked);
        QTest::newRow("Save") << true << QStringLiteral("Could not save: %1.").arg(locked);
    }

    void lockedEditorKeepsItsInput() {
        QFETCH(bool, editing);
        QFETCH(QString, message);
        DbConnection::setBusyTimeout(150);
        if (editing) {
            Tile tile;
            tile.name = QStringLiteral("Bank");
            tile.username = QStringLiteral("ann");
            tile.editing = false;
            awaitTask(DB::createTile(tile));
            tile = awaitTask(DB::loadTiles()).first();
            tile.editing = true;
            awaitTask(DB::updateTiles(tile));
        }
        nav()->setRoot(Screens::Home);
        Async::fireAndForget(nav()->push(Screens::Tiler));
        TilerState state;
        awaitTask(state.loadEditingTile());
        QCOMPARE(state.editMode(), editing);
        const QString secret = QStringLiteral("s3cret-typed-pw");
        state.setNameText(QStringLiteral("Mail"));
        state.setUsernameText(QStringLiteral("ann@example.org"));
        state.setPasswordText(secret);
        state.setNotesText(QStringLiteral("typed notes"));

        holdLock();
        state.confirm();
        STEP(expectReported(message));
        QTRY_VERIFY(!state.busy());
        QCOMPARE(nav()->stack(), (QStringList{"Home", "Tiler"}));
        QCOMPARE(state.nameText(), QStringLiteral("Mail"));
        QCOMPARE(state.usernameText(), QStringLiteral("ann@example.org"));
        QCOMPARE(state.passwordText(), secret);
        QCOMPARE(state.notesText(), QStringLiteral("typed notes"));
        // The stderr line stays; neither it nor the message holds what was typed.
        QCOMPARE(unhandled.size(), 1);
        QVERIFY2(unhandled.first().contains(QStringLiteral("database is locked")),
                 qPrintable(unhandled.first()));
        for (const QString& text : unhandled + messages())
            QVERIFY(!text.contains(secret) && !text.contains(QStringLiteral("Mail")));

        // Once the other program lets go, the same input is stored.
        releaseLock();
        state.confirm();
        QTRY_COMPARE(nav()->stack(), QStringList{"Home"});
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(awaitTask(DB::loadTiles()).first().password, secret);
    }

    // --- A drag whose order cannot be stored: the owner is told, the list shows the stored order --

    void failedDragShowsTheStoredOrder_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message");
        // Another program holds the write lock: the vault can still be read, not written.
        QTest::newRow("vault locked for writing") << Fault([](StorageFaultsTest& t) {
            DB::shutdown();
            DbConnection::setBusyTimeout(150);
            t.lockHolder = std::make_unique<RawDb>(DB::databasePath());
            t.lockHolder->exec(QStringLiteral("BEGIN IMMEDIATE"));
            return true;
        }) << QStringLiteral("That did not work: %1.").arg(locked);
        QTest::newRow("vault read-only") << Fault([](StorageFaultsTest& t) {
            DB::shutdown();
            return t.makeImmutable(DB::databasePath());
        }) << QStringLiteral("That did not work: the vault file is read-only.");
    }

    void failedDragShowsTheStoredOrder() {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        const auto namesOf = [](const QList<Tile>& tiles) {
            QStringList names;
            for (const Tile& tile : tiles)
                names << tile.name;
            return names;
        };
        const QStringList stored{"A", "B", "C", "D"};
        for (int i = 0; i < stored.size(); ++i) {
            Tile tile;
            tile.name = stored[i];
            tile.username = QStringLiteral("user");
            tile.indexNumber = i + 1;
            awaitTask(DB::createTile(tile));
        }
        const QStringList before = content(DB::databasePath());
        nav()->setRoot(Screens::Home);
        HomeState home;
        home.initState();
        QTRY_COMPARE(namesOf(home.cardList()->tiles()), stored);
        QVERIFY(Drain::all());
        if (!fault(*this))
            QSKIP("this fault cannot be made here (needs chattr +i)");

        home.reorderCardList(0, 4);
        QCOMPARE(namesOf(home.cardList()->tiles()), (QStringList{"B", "C", "D", "A"})); // shown at once
        STEP(expectReported(message));
        // The list goes back to the order the vault holds, without waiting for another reload.
        QTRY_COMPARE(namesOf(home.cardList()->tiles()), stored);
        QVERIFY(Drain::all());
        QCOMPARE(namesOf(home.cardList()->tiles()), stored);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(unhandled.size(), 1);
        releaseLock();
        QCOMPARE(content(DB::databasePath()), before);
    }

    // --- Failed steps of the Settings screen say what failed and why ------------------------------

    void failedSettingsStepsSayWhy_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<SettingsAction>("action");
        QTest::addColumn<QString>("message");
        const SettingsAction changeName = [](SettingsState& s) {
            s.setNameText(QStringLiteral("Bob"));
            s.confirmChangeName();
        };
        const SettingsAction exportVault = [](SettingsState& s) {
            s.chooseExport();
            s.confirmExport();
        };
        const SettingsAction importVault = [](SettingsState& s) { s.chooseImport(); };
        const SettingsAction deleteAll = [](SettingsState& s) {
            Navigator::instance()->openDialog(QStringLiteral("deleteAccounts"));
            s.confirmDeleteAccounts();
        };
        QTest::newRow("change name, vault locked") << Fault([](StorageFaultsTest& t) {
            DB::shutdown(); // the shorter wait applies from the next open
            DbConnection::setBusyTimeout(150);
            t.holdLock();
            return true;
        }) << changeName << QStringLiteral("Could not change the name: %1.").arg(locked);
        QTest::newRow("delete accounts, vault read-only") << Fault([](StorageFaultsTest& t) {
            DB::shutdown();
            return t.makeImmutable(DB::databasePath());
        }) << deleteAll << QStringLiteral("Could not delete the accounts: the vault file is read-only.");
        QTest::newRow("export, missing folder") << Fault([](StorageFaultsTest& t) {
            t.fakes.fileChooser.nextSave = t.out(QStringLiteral("missing/backup"));
            return true;
        }) << exportVault << QStringLiteral("Could not export: the folder does not exist.");
        QTest::newRow("export, a file in the path") << Fault([](StorageFaultsTest& t) {
            t.fakes.fileChooser.nextSave = DB::databasePath() + QStringLiteral("/backup");
            return true;
        }) << exportVault << QStringLiteral("Could not export: a part of the path is not a folder.");
        QTest::newRow("export, over-long name") << Fault([](StorageFaultsTest& t) {
            t.fakes.fileChooser.nextSave = t.out(QString(253, QLatin1Char('n')));
            return true;
        }) << exportVault << QStringLiteral("Could not export: the file name is too long.");
        QTest::newRow("export, read-only folder") << Fault([](StorageFaultsTest& t) {
            t.fakes.fileChooser.nextSave = t.out(QStringLiteral("backup"));
            return t.makeImmutable(t.out());
        }) << exportVault << QStringLiteral("Could not export: permission denied.");
        QTest::newRow("export, full disk") << Fault([](StorageFaultsTest& t) {
            // A vault larger than the small disk it is exported to.
            Tile big;
            big.name = QStringLiteral("big");
            big.username = QStringLiteral("user");
            big.notes = QString(400 * 1024, QLatin1Char('x'));
            awaitTask(DB::createTile(big));
            t.fakes.fileChooser.nextSave = t.out(QStringLiteral("small/backup"));
            return t.mountSmallDisk(t.out(QStringLiteral("small")));
        }) << exportVault << QStringLiteral("Could not export: the disk is full.");
        QTest::newRow("import, the copy fails") << Fault([](StorageFaultsTest& t) {
            // A valid vault larger than the files this process may write.
            const QString chosen = t.out(QStringLiteral("chosen.db"));
            if (!makeDatabase(chosen, vaultStatements(2) +
                                          QStringList{QStringLiteral("CREATE TABLE pad(x); INSERT INTO pad "
                                                                     "VALUES (zeroblob(1048576))")}))
                return false;
            t.fakes.fileChooser.nextPick = chosen;
            awaitTask(DB::initDb());
            const rlimit limit{512 * 1024, RLIM_INFINITY};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }) << importVault << QStringLiteral("Could not import: the file is too large.");
        QTest::newRow("export, the disk fails the flush") << Fault([](StorageFaultsTest& t) {
            t.fakes.fileChooser.nextSave = t.out(QStringLiteral("backup"));
            t.failingSteps.failing = FailingFileSteps::Step::Flush;
            t.failingSteps.error = EIO;
            Services::setFileSteps(&t.failingSteps);
            return true;
        }) << exportVault << QStringLiteral("Could not export: the disk reported an error.");
        QTest::newRow("import, the rename is refused") << Fault([](StorageFaultsTest& t) {
            const QString chosen = t.out(QStringLiteral("chosen.db"));
            if (!makeDatabase(chosen, vaultStatements(2)))
                return false;
            t.fakes.fileChooser.nextPick = chosen;
            t.failingSteps.failing = FailingFileSteps::Step::Replace;
            t.failingSteps.error = EROFS;
            Services::setFileSteps(&t.failingSteps);
            return true;
        }) << importVault << QStringLiteral("Could not import: the disk is read-only.");
    }

    void failedSettingsStepsSayWhy() {
        QFETCH(Fault, fault);
        QFETCH(SettingsAction, action);
        QFETCH(QString, message);
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        QStringList before = content(DB::databasePath());
        if (!fault(*this))
            QSKIP("this fault cannot be made here (needs chattr +i, mount or setrlimit)");
        if (!lockHolder)
            before = content(DB::databasePath()); // what the fault itself stored
        nav()->setRoot(Screens::Home);
        Async::fireAndForget(nav()->push(Screens::Settings));
        SettingsState state;
        action(state);
        // What the failing step closes, once the action's own steps are done (the export's
        // confirmation closes its question before the copy begins).
        QSignalSpy dialogDone(&state, &SettingsState::dialogDone);
        const QStringList stack = nav()->stack(); // with the dialog the action opened, if any
        QCOMPARE(stack.mid(0, 2), (QStringList{"Home", "Settings"}));
        STEP(expectReported(message));
        QTRY_COMPARE(unhandled.size(), 1);
        QVERIFY(Drain::all()); // nothing else follows: no success message, no screen change
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(nav()->stack(), stack);
        QCOMPARE(dialogDone.size(), 0);
        releaseLock();
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        QCOMPARE(content(DB::databasePath()), before);
        // No temporary file is left where the step wrote.
        for (const QString& dir : {vaultDir(), out()})
            for (const QString& name : entries(dir))
                QVERIFY2(!VaultFile::isTemporaryName(name), qPrintable(name));
    }

    // --- A vault that cannot be read at start is never registered over ----------------------------

    void unreadableOwnerWithholdsRegistration() {
        User owner;
        owner.username = QStringLiteral("Ann");
        owner.password = QStringLiteral("ann-pw");
        awaitTask(DB::createUser(owner));
        DB::shutdown(); // the shorter wait applies from the next open
        DbConnection::setBusyTimeout(150);
        holdLock();
        nav()->setRoot(Screens::Register);
        RegisterState state;
        state.initState();
        const QString reason = QStringLiteral("Could not read the vault: %1.").arg(locked);
        STEP(expectReported(reason));
        QCOMPARE(
            state.vaultError(),
            QStringLiteral("The vault could not be read: %1. Try again, or import a backup.").arg(locked));
        QCOMPARE(nav()->stack(), QStringList{"Register"});
        // Save is refused while the owner is unknown.
        state.setNameText(QStringLiteral("Eve"));
        state.setPasswordText(QStringLiteral("eve-pw"));
        state.setConfirmText(QStringLiteral("eve-pw"));
        state.submit();
        QVERIFY(Drain::all());
        releaseLock();
        QVERIFY(Drain::all());
        QCOMPARE(query(DB::databasePath(), "SELECT username FROM users"), QStringList{"Ann"});
        // Trying again once the other program let go finds the owner: on to Login.
        state.retry();
        QTRY_COMPARE(nav()->stack(), QStringList{"Login"});
        QVERIFY(state.vaultError().isEmpty());
    }

    void registeringClaimsTheOwnerRow_data() {
        QTest::addColumn<QStringList>("users"); // statements run on the vault first
        QTest::addColumn<QStringList>("after"); // id, username, password of every row afterwards
        QTest::newRow("no owner row") << QStringList() << QStringList{"1|Zed|zed-pw"};
        QTest::newRow("owner row gone, later rows left")
            << QStringList{"INSERT INTO users (id, username, password) VALUES (2, 'B', 'b-pw')",
                           "INSERT INTO users (id, username, password) VALUES (3, 'C', '')"}
            << QStringList{"1|Zed|zed-pw", "2|B|b-pw", "3|C|"};
        QTest::newRow("owner row with an empty password")
            << QStringList{"INSERT INTO users (username, password) VALUES ('Old', '')"}
            << QStringList{"1|Zed|zed-pw"};
    }

    void registeringClaimsTheOwnerRow() {
        QFETCH(QStringList, users);
        QFETCH(QStringList, after);
        awaitTask(DB::initDb());
        {
            RawDb raw(DB::databasePath());
            for (const QString& sql : users)
                raw.exec(sql);
        }
        nav()->setRoot(Screens::Register);
        RegisterState state;
        awaitTask(state.load());
        QCOMPARE(nav()->stack(), QStringList{"Register"});
        state.setNameText(QStringLiteral("Zed"));
        state.setPasswordText(QStringLiteral("zed-pw"));
        state.setConfirmText(QStringLiteral("zed-pw"));
        state.submit();
        QTRY_COMPARE(nav()->stack(), QStringList{"Login"});
        QCOMPARE(query(DB::databasePath(), "SELECT id||'|'||username||'|'||password FROM users ORDER BY id"),
                 after);
        QCOMPARE(awaitTask(DB::loadUser()).value(0).password, QStringLiteral("zed-pw"));
    }

    void registeringNeverReplacesAnOwnerWithAPassword() {
        User owner;
        owner.username = QStringLiteral("Ann");
        owner.password = QStringLiteral("ann-pw");
        awaitTask(DB::createUser(owner));
        User other;
        other.username = QStringLiteral("Eve");
        other.password = QStringLiteral("eve-pw");
        awaitTask(DB::registerOwner(other));
        QCOMPARE(query(DB::databasePath(), "SELECT id||'|'||username||'|'||password FROM users"),
                 QStringList{"1|Ann|ann-pw"});
    }

    // --- A backup can be restored over a vault that no longer opens -------------------------------

    void importOverABrokenVault_data() {
        QTest::addColumn<QByteArray>("vaultBytes");
        QTest::newRow("not a database") << QByteArray(4096, 'x');
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff');
    }

    void importOverABrokenVault() {
        QFETCH(QByteArray, vaultBytes);
        QVERIFY(writeFile(DB::databasePath(), vaultBytes));
        const QString chosen = out(QStringLiteral("backup.db"));
        QVERIFY(makeDatabase(chosen, vaultStatements(2)));
        fakes.fileChooser.nextPick = chosen;
        nav()->setRoot(Screens::Register);
        RegisterState state;
        state.initState();
        QTRY_VERIFY(!state.vaultError().isEmpty()); // the broken vault is named, not offered for registration
        state.chooseImport();
        QTRY_COMPARE(nav()->stack(), QStringList{"Login"});
        QCOMPARE(awaitTask(DB::loadUser()).value(0).username, QStringLiteral("Imported"));
        QCOMPARE(messages().size(), 1); // only the first start's "Could not read the vault: …"
        unhandled.clear();
    }

    // --- From Settings, a vault without a usable owner leads to Register ----------------------------

    void settingsImportOfAVaultWithoutOwner_data() {
        QTest::addColumn<QString>("ownerRow");
        QTest::newRow("no users row") << QString();
        QTest::newRow("owner row with an empty password")
            << QStringLiteral("INSERT INTO users (username, password) VALUES ('Old', '')");
    }

    void settingsImportOfAVaultWithoutOwner() {
        QFETCH(QString, ownerRow);
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        const QString chosen = out(QStringLiteral("ownerless.db"));
        QStringList statements = vaultStatements(2);
        statements.removeAt(2); // the owner row
        if (!ownerRow.isEmpty())
            statements << ownerRow;
        QVERIFY(makeDatabase(chosen, statements));
        fakes.fileChooser.nextPick = chosen;
        nav()->setRoot(Screens::Home);
        Async::fireAndForget(nav()->push(Screens::Settings));
        SettingsState settings;
        settings.chooseImport();
        QTRY_COMPARE(nav()->stack(), (QStringList{"Home", "Register"}));
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().startsWith(
            QStringLiteral("Database imported. The replaced vault is kept as databases/replaced-")));

        RegisterState registration;
        awaitTask(registration.load());
        QCOMPARE(nav()->stack(), (QStringList{"Home", "Register"}));
        registration.setNameText(QStringLiteral("Zed"));
        registration.setPasswordText(QStringLiteral("zed-pw"));
        registration.setConfirmText(QStringLiteral("zed-pw"));
        registration.submit();
        QTRY_COMPARE(nav()->stack(), (QStringList{"Home", "Login"}));
        QCOMPARE(awaitTask(DB::loadUser()).value(0).password, QStringLiteral("zed-pw"));
        QCOMPARE(query(DB::databasePath(), "SELECT count(*) FROM users"), QStringList{"1"});
        QCOMPARE(awaitTask(DB::loadTiles()).size(), 1); // the imported tile
    }

    // --- Temporary files ------------------------------------------------------------------------

    void leftoversOfAKilledRunAreRemoved() {
        awaitTask(DB::initDb());
        // What a run killed in the middle of an export and an import leaves: listed temporaries.
        const QString exportLeftover = VaultFile::createTemporaryBeside(out(QStringLiteral("backup.db")));
        const QString importLeftover = VaultFile::createTemporaryBeside(DB::databasePath());
        // The naming of an earlier version, beside the vault.
        const QString older = QDir(vaultDir()).filePath(QStringLiteral(".database.db.0123456789abcdef.tmp"));
        QVERIFY(writeFile(older, "old"));
        // Not ours: other names, and our naming in a folder we did not write.
        QDir().mkpath(out(QStringLiteral("elsewhere")));
        const QStringList foreign{out(QStringLiteral(".other.tmp")), out(QStringLiteral("backup.db.tmp")),
                                  out(QStringLiteral("elsewhere/.tessely-0123456789abcdef.tmp")),
                                  QDir(vaultDir()).filePath(QStringLiteral(".tessely-notours.tmp"))};
        for (const QString& path : foreign)
            QVERIFY(writeFile(path, "keep"));

        QCOMPARE(awaitTask(DB::removeLeftovers()), 3);
        for (const QString& gone : {exportLeftover, importLeftover, older})
            QVERIFY2(!QFileInfo::exists(gone), qPrintable(gone));
        for (const QString& kept : foreign)
            QVERIFY2(QFileInfo::exists(kept), qPrintable(kept));
        QVERIFY(!QFileInfo::exists(TemporaryLedger::path(vaultDir())));
        QCOMPARE(QFileInfo(exportLeftover).fileName().size(),
                 QStringLiteral(".tessely-0123456789abcdef.tmp").size());
    }

    void longDestinationNameExports() {
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        const QString name = QString(251, QLatin1Char('b')); // + ".db": 254 characters
        fakes.fileChooser.nextSave = out(name);
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);
        QCOMPARE(entries(out()), QStringList{name + QStringLiteral(".db")});
        QCOMPARE(content(out(name + QStringLiteral(".db"))), content(DB::databasePath()));
    }

    // --- Imported CSV tiles are written all or nothing ------------------------------------------

    // A second program reading the vault keeps the commit of imported tiles from finishing: the
    // import fails, nothing of it stays, and the connection is out of its transaction, so the
    // next writes work and reach the file.
    void failedCsvAppendRollsBack() {
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        DB::shutdown(); // the shorter wait applies from the next open
        DbConnection::setBusyTimeout(150);
        QList<Tile> imported = awkwardTiles();
        auto reader = std::make_unique<RawDb>(DB::databasePath());
        reader->exec(QStringLiteral("BEGIN"));
        QCOMPARE(reader->rows(QStringLiteral("SELECT count(*) FROM tiles")).value(0).value(0).toInt(), 3);
        int code = 0;
        try {
            awaitTask(DB::appendTiles(imported));
        } catch (const DbError& e) {
            code = e.code() & 0xff;
        }
        QCOMPARE(code, SQLITE_BUSY);
        reader->exec(QStringLiteral("COMMIT"));
        reader.reset();

        QCOMPARE(awaitTask(DB::loadTiles()).size(), 3);
        awaitTask(DB::appendTiles(imported.mid(0, 1)));
        Tile added;
        added.name = QStringLiteral("after");
        added.username = QStringLiteral("u");
        awaitTask(DB::createTile(added));
        RawDb check(DB::databasePath());
        QCOMPARE(check.rows(QStringLiteral("SELECT count(*) FROM tiles")).value(0).value(0).toInt(), 5);
    }

    // --- A flush the disk refuses stops the rename ---------------------------------------------

    // Each replacement flushes its new file before renaming it into place: when that flush fails,
    // the old file stays and the failure is thrown. Without the flush the rename would go ahead
    // (and a crash right after it could leave an empty file in place of the vault or the export).
    void refusedFlushKeepsTheOldFile_data() {
        QTest::addColumn<KeptFile>("prepare"); // answers the kept file
        QTest::addColumn<Step>("replace");
        QTest::newRow("vault import") << KeptFile([](StorageFaultsTest& t) {
            const QString chosen = t.out(QStringLiteral("chosen.db"));
            t.fakes.fileChooser.nextPick = makeDatabase(chosen, vaultStatements(2)) ? chosen : QString();
            return DB::databasePath();
        }) << Step([] { awaitTask(DB::importDatabase()); });
        QTest::newRow("vault export") << KeptFile([](StorageFaultsTest& t) {
            t.fakes.fileChooser.nextSave = t.out(QStringLiteral("backup"));
            writeFile(t.out(QStringLiteral("backup.db")), "the older backup");
            return t.out(QStringLiteral("backup.db"));
        }) << Step([] { awaitTask(DB::exportDatabase()); });
        QTest::newRow("CSV export") << KeptFile([](StorageFaultsTest& t) {
            writeFile(t.out(QStringLiteral("tiles.csv")), "the older export");
            return t.out(QStringLiteral("tiles.csv"));
        }) << Step([this] { awaitTask(DB::exportCsv(out(QStringLiteral("tiles.csv")))); });
    }
    void refusedFlushKeepsTheOldFile() {
        QFETCH(KeptFile, prepare);
        QFETCH(Step, replace);
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        const QString kept = prepare(*this);
        DB::shutdown();
        const QByteArray before = fileBytes(kept);
        QVERIFY(!before.isEmpty());
        failingSteps.failing = FailingFileSteps::Step::Flush;
        failingSteps.error = EIO;
        Services::setFileSteps(&failingSteps);
        int error = 0;
        try {
            replace();
        } catch (const FileError& e) {
            error = e.systemError();
        }
        QCOMPARE(error, EIO);
        QCOMPARE(fileBytes(kept), before);
        for (const QString& dir : {vaultDir(), out()})
            for (const QString& name : entries(dir))
                QVERIFY2(!VaultFile::isTemporaryName(name), qPrintable(name));
    }

    // --- Import reads the header before copying -------------------------------------------------

    void importRefusesByHeaderBeforeCopying_data() {
        QTest::addColumn<char>("fill");
        QTest::newRow("zeros") << '\0';
        QTest::newRow("text") << 'a';
    }

    void importRefusesByHeaderBeforeCopying() {
        QFETCH(char, fill);
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        const QStringList before = content(DB::databasePath());
        const QString chosen = out(QStringLiteral("big.db"));
        QVERIFY(fillFile(chosen, 4 << 20, fill));
        fakes.fileChooser.nextPick = chosen;
        // A copy of more than 1 MiB would fail with "file too large": a refusal shows none was made.
        const rlimit limit{1 << 20, RLIM_INFINITY};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        try {
            const TransferOutcome outcome = awaitTask(DB::importDatabase());
            QVERIFY2(outcome.refusal(), "the file was imported");
            QCOMPARE(QString::fromStdString(outcome.refusal()->finding),
                     QStringLiteral("not an SQLite database"));
        } catch (const std::exception& other) {
            QFAIL(other.what());
        }
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        QCOMPARE(content(DB::databasePath()), before);
    }

    // --- Durability and the transfer connections --------------------------------------------------

    void vaultConnectionSettings_data() {
        QTest::addColumn<QByteArray>("pragma");
        QTest::addColumn<QVariant>("value");
        // EXTRA: the folder is flushed after the journal's deletion, so a commit survives power loss.
        QTest::newRow("synchronous") << QByteArray("PRAGMA synchronous") << QVariant(3LL);
        // The rollback journal stays: the file is the exchange format of every edition.
        QTest::newRow("journal_mode")
            << QByteArray("PRAGMA journal_mode") << QVariant(QStringLiteral("delete"));
        QTest::newRow("busy_timeout") << QByteArray("PRAGMA busy_timeout") << QVariant(5000LL);
    }

    void vaultConnectionSettings() {
        QFETCH(QByteArray, pragma);
        QFETCH(QVariant, value);
        static QList<QByteArray> keep; // the connection caches statements by their text's address
        keep << pragma;
        QCOMPARE(awaitTask(askPragma(keep.constLast().constData())), value);
    }

    void exportWaitsForAWriterToFinish() {
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        holdLock();
        QTimer::singleShot(300, this, [this] { releaseLock(); });
        fakes.fileChooser.nextSave = out(QStringLiteral("backup"));
        QCOMPARE(awaitTask(DB::exportDatabase()), TransferOutcome::Done);
        QCOMPARE(content(out(QStringLiteral("backup.db"))), content(DB::databasePath()));
    }

    // --- The words on screen --------------------------------------------------------------------

    void failureTexts_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("message");
        const QString secret = QStringLiteral("hunter2-secret");
        const auto db = [](int code) { return std::make_exception_ptr(DbError("engine text", code)); };
        const auto file = [](int error) {
            return std::make_exception_ptr(
                FileError(QStringLiteral("Cannot write"), QStringLiteral("/p"), error));
        };
        QTest::newRow("busy") << db(SQLITE_BUSY) << QStringLiteral("Could not save: %1.").arg(locked);
        QTest::newRow("locked (extended)")
            << db(SQLITE_LOCKED_SHAREDCACHE) << QStringLiteral("Could not save: %1.").arg(locked);
        QTest::newRow("read-only (extended)")
            << db(SQLITE_READONLY_DBMOVED) << QStringLiteral("Could not save: the vault file is read-only.");
        QTest::newRow("full") << db(SQLITE_FULL) << QStringLiteral("Could not save: the disk is full.");
        QTest::newRow("not a database")
            << db(SQLITE_NOTADB)
            << QStringLiteral("Could not save: the vault file is damaged or is not a vault.");
        QTest::newRow("i/o") << db(SQLITE_IOERR_FSYNC)
                             << QStringLiteral("Could not save: the disk reported an error.");
        QTest::newRow("no space") << file(ENOSPC) << QStringLiteral("Could not save: the disk is full.");
        QTest::newRow("read-only disk")
            << file(EROFS) << QStringLiteral("Could not save: the disk is read-only.");
        QTest::newRow("name too long")
            << file(ENAMETOOLONG) << QStringLiteral("Could not save: the file name is too long.");
        QTest::newRow("engine text with a value")
            << std::make_exception_ptr(DbError(secret.toStdString(), SQLITE_CONSTRAINT))
            << QStringLiteral("Could not save: the vault reported an error.");
    }

    // The stderr line tells a failure the owner was told of from one nobody explained.
    void logLines_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("line");
        const QString shown = QStringLiteral("Failed (shown to the owner): ");
        const QString unhandled = QStringLiteral("Unhandled asynchronous error: ");
        QTest::newRow("engine") << std::make_exception_ptr(DbError("database is locked", SQLITE_BUSY))
                                << shown + QStringLiteral("DbError: database is locked");
        QTest::newRow("file name too long")
            << std::make_exception_ptr(
                   FileError(QStringLiteral("Cannot write"), QStringLiteral("/p"), ENAMETOOLONG))
            << shown + QStringLiteral("FileError: ");
        QTest::newRow("unreadable record") << std::make_exception_ptr(RecordError("column"))
                                           << shown + QStringLiteral("RecordError: column");
        QTest::newRow("a range error") << std::make_exception_ptr(std::out_of_range("no tile"))
                                       << unhandled + QStringLiteral("std::out_of_range: no tile");
        QTest::newRow("a runtime error") << std::make_exception_ptr(std::runtime_error("odd"))
                                         << unhandled + QStringLiteral("std::runtime_error: odd");
        QTest::newRow("not an exception")
            << std::make_exception_ptr(7) << unhandled + QStringLiteral("unknown");
    }
    void logLines() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, line);
        QVERIFY2(Async::logLine(error).startsWith(line), qPrintable(Async::logLine(error)));
    }

    void failureTexts() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, message);
        QCOMPARE(FailureText::message(error, QStringLiteral("Could not save")), message);
        Async::reportUnhandled(error, QStringLiteral("Could not save"));
        QCOMPARE(unhandled.size(), 1); // the stderr line
        QCOMPARE(messages(), QStringList{message});
    }
};

TESSELY_TEST_MAIN(StorageFaultsTest)
#include "tst_storage_faults.moc"
