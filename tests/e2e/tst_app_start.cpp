#include "TestEnv.h"
#include "app/progress/ProgressLog.h"
#include "platform/process/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

namespace {

const char* const tilesTable =
    "CREATE TABLE tiles(\n      id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "      category TEXT,\n      indexNumber INTEGER,\n      iconCode INTEGER,\n"
    "      name TEXT,\n      username TEXT,\n      password TEXT,\n      notes TEXT,\n"
    "      favorite INTEGER NOT NULL,\n      selected INTEGER NOT NULL,\n"
    "      editing INTEGER NOT NULL\n    )";
const char* const usersTable = "CREATE TABLE users(\n      id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                               "      username TEXT NOT NULL,\n      password TEXT NOT NULL\n    )";

// The schema objects of a vault file, "type name: sql", sorted; the engine's own tables left out.
struct Schema {
    QStringList objects;
    int userVersion = -1;
    QString error;
};

Schema readSchema(const QString& path) {
    Schema schema;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        schema.error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return schema;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "ORDER BY name",
            -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            schema.objects
                << QStringLiteral("%1 %2: %3")
                       .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))));
    } else {
        schema.error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        schema.userVersion = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return schema;
}

// A vault made elsewhere with an owner already registered.
bool writeRegisteredVault(const QString& dir, const QByteArray& name, const QByteArray& password) {
    QDir().mkpath(dir);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2((dir + QStringLiteral("/database.db")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, tilesTable, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, usersTable, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO users (username, password) VALUES (?, ?)", -1, &stmt,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(stmt, 2, password.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 0777);
}

} // namespace

// Starts the real executable offscreen in a fresh working directory and reads what it leaves
// behind: the vault file, its permissions and the progress lines.
class TestAppStart : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_app;
    QByteArray m_out;
    QByteArray m_err;

    QString vaultDir() const { return m_dir->path() + QStringLiteral("/databases"); }
    QString vaultPath() const { return vaultDir() + QStringLiteral("/database.db"); }

    // Starts the executable in the test's working folder; its output is gathered into `out` and
    // `err`.
    std::unique_ptr<QProcess> start(QByteArray* out, QByteArray* err) {
        auto app = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->path() + QStringLiteral("/data"));
        // The user's private runtime folder, as a desktop session has one.
        const QString runtime = m_dir->path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        app->setProcessEnvironment(env);
        app->setWorkingDirectory(m_dir->path());
        QProcess* raw = app.get();
        connect(raw, &QProcess::readyReadStandardOutput, this,
                [raw, out] { *out += raw->readAllStandardOutput(); });
        connect(raw, &QProcess::readyReadStandardError, this,
                [raw, err] { *err += raw->readAllStandardError(); });
        app->start(QStringLiteral(TESSELY_EXECUTABLE), QStringList());
        return app;
    }

    void launch() {
        m_app = start(&m_out, &m_err);
        QVERIFY2(m_app->waitForStarted(10000), qPrintable(m_app->errorString()));
    }

    // A temporary file of an export in progress beside the vault, listed as ours.
    QString exportInProgress() {
        const QString path = vaultDir() + QStringLiteral("/.tessely-00000000000000dd.tmp");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("half an export");
        QFile ledger(vaultDir() + QStringLiteral("/.tessely-temporaries"));
        if (!ledger.open(QIODevice::WriteOnly | QIODevice::Append))
            return QString();
        ledger.write(QFile::encodeName(path) + '\n');
        return path;
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_out.clear();
        m_err.clear();
    }
    void cleanup() {
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->terminate();
            if (!m_app->waitForFinished(5000)) {
                m_app->kill();
                m_app->waitForFinished(5000);
            }
        }
        m_app.reset();
        m_dir.reset();
    }

    // First start: the Register screen's load creates the vault with exactly our schema.
    void firstStartCreatesTheVault() {
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(m_out.contains("REGISTER LOADING DEFAULT SETTINGS"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(vaultPath()), 30000);
        // The file is created in one transaction; read it once the tables are in.
        Schema schema;
        QTRY_VERIFY_WITH_TIMEOUT((schema = readSchema(vaultPath())).objects.size() >= 2, 10000);
        QCOMPARE(schema.error, QString());
        QCOMPARE(schema.objects, (QStringList{QStringLiteral("table tiles: ") + QLatin1String(tilesTable),
                                              QStringLiteral("table users: ") + QLatin1String(usersTable)}));
        QCOMPARE(schema.userVersion, 2);
        QCOMPARE(modeOf(vaultDir()), 0700);
        QCOMPARE(modeOf(vaultPath()), 0600);
        QCOMPARE(m_app->state(), QProcess::Running);
        QVERIFY2(!m_out.contains("Loading login screen"), m_out.constData());
    }

    // A registered vault routes to Login; the master password is never printed.
    void registeredVaultGoesToLoginWithoutPrintingThePassword() {
        const QByteArray password = "Zq8!unguessable#Pw";
        QVERIFY(writeRegisteredVault(vaultDir(), "Alice", password));
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(m_out.contains("Loading login screen"), 30000);
        // Login's load ends with its separator line.
        QTRY_VERIFY_WITH_TIMEOUT(m_out.contains(QByteArray("LOGIN LOADING DATA\n") + ProgressLog::separator),
                                 30000);
        QCOMPARE(m_app->state(), QProcess::Running);
        QVERIFY2(m_out.contains("REGISTER LOADING DEFAULT SETTINGS"), m_out.constData());
        QVERIFY(!m_out.contains(password));
        QVERIFY(!m_err.contains(password));
        QCOMPARE(readSchema(vaultPath()).userVersion, 2);
    }

    // With its standard output in a file, the program's lines reach it whole and in order while it
    // waits for the owner's input, and a terminating signal then loses none and adds none.
    void printedLinesReachAFileWholeAndInOrder() {
        QVERIFY(writeRegisteredVault(vaultDir(), "Alice", "Zq8!unguessable#Pw"));
        const QString outPath = m_dir->path() + QStringLiteral("/stdout.txt");
        m_app = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->path() + QStringLiteral("/data"));
        m_app->setProcessEnvironment(env);
        m_app->setWorkingDirectory(m_dir->path());
        m_app->setStandardOutputFile(outPath);
        m_app->start(QStringLiteral(TESSELY_EXECUTABLE), QStringList());
        QVERIFY2(m_app->waitForStarted(10000), qPrintable(m_app->errorString()));
        const QByteArray separator = QByteArray(ProgressLog::separator) + '\n';
        const QByteArray start = "REGISTER LOADING DEFAULT SETTINGS\n" + separator + "Loading login screen\n";
        // Register's closing separator comes before Login's lines: Login's load resumes only from
        // the event loop, after Register's last step.
        const QByteArray expected = start + separator + "LOGIN LOADING DATA\n" + separator;
        QFile out(outPath);
        const auto written = [&out] {
            out.close();
            return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(written().size() >= expected.size(), written().constData(), 30000);
        QCOMPARE(written(), expected);
        const QByteArray before = written();
        ::kill(static_cast<pid_t>(m_app->processId()), SIGTERM);
        QVERIFY(m_app->waitForFinished(10000));
        QCOMPARE(m_app->exitStatus(), QProcess::CrashExit);
        QCOMPARE(written(), before);
    }

    // A second start in the same folder opens no second window: it hands over to the first and
    // ends, without touching the first one's files (its export in progress stays). Once the first
    // is killed (-9), the next start opens the vault normally and clears what the dead one left.
    void oneWindowPerVault() {
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(m_out.contains("REGISTER LOADING DEFAULT SETTINGS"), 30000);
        const QString temporary = exportInProgress();
        QVERIFY(!temporary.isEmpty());

        QByteArray out;
        QByteArray err;
        std::unique_ptr<QProcess> second = start(&out, &err);
        QVERIFY(second->waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 30000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(!out.contains("REGISTER"), out.constData()); // no screen of its own
        QVERIFY2(err.isEmpty(), err.constData());             // and nothing else said
        QCOMPARE(m_app->state(), QProcess::Running);
        QVERIFY(QFile::exists(temporary));

        m_app->kill();
        QVERIFY(m_app->waitForFinished(10000));
        QCOMPARE(m_app->exitStatus(), QProcess::CrashExit);
        m_out.clear();
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(m_out.contains("REGISTER LOADING DEFAULT SETTINGS"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(temporary), 10000);
        QCOMPARE(m_app->state(), QProcess::Running);
    }

    // A holder of the vault that does not answer (here: this test holds the lock): the start says
    // so in a window of its own and leaves the vault alone.
    void unansweredHolderIsSaid() {
        QVERIFY(QDir().mkpath(vaultDir()));
        InstanceLock holder(vaultDir() + QStringLiteral("/.tessely-lock"));
        QCOMPARE(holder.acquire(), InstanceLock::State::Held);
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(m_err.contains("Tessely is already open on this vault"), 30000);
        QCOMPARE(m_app->state(), QProcess::Running); // its message waits for OK
        QVERIFY(!m_out.contains("REGISTER"));
        QVERIFY(!QFile::exists(vaultPath()));
    }

    // Temporary copies that a killed export or import left (named in the list of temporaries, or
    // of our naming beside the vault) are gone after the next start; other files stay.
    void startRemovesLeftoverTemporaries() {
        QVERIFY(QDir().mkpath(vaultDir()));
        const QString exportDir = m_dir->path() + QStringLiteral("/backups");
        QVERIFY(QDir().mkpath(exportDir));
        const QStringList ours{exportDir + QStringLiteral("/.tessely-00000000000000aa.tmp"),
                               vaultDir() + QStringLiteral("/.tessely-00000000000000bb.tmp")};
        const QStringList foreign{exportDir + QStringLiteral("/.tessely-00000000000000cc.tmp"),
                                  exportDir + QStringLiteral("/notes.tmp")};
        for (const QString& path : ours + foreign) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("plain text copy");
        }
        QFile ledger(vaultDir() + QStringLiteral("/.tessely-temporaries"));
        QVERIFY(ledger.open(QIODevice::WriteOnly));
        ledger.write(QFile::encodeName(ours.first()) + '\n');
        ledger.close();
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(m_out.contains("REGISTER LOADING DEFAULT SETTINGS"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(ours.first()) && !QFile::exists(ours.last()), 10000);
        QVERIFY(!ledger.exists());
        for (const QString& path : foreign)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }
};

TESSELY_TEST_MAIN(TestAppStart)
#include "tst_app_start.moc"
