// The lock leaves no copy of the master password or of a tile's password in the process's memory:
// the real shell and screens register an owner and log in with a marker password (made at random
// for the run, never written in this file), show Home with tiles of marker passwords, lock, and the
// test scans its own memory as someone reading /proc/PID/mem would, in UTF-8 and UTF-16.

#include "Await.h"
#include "Drain.h"
#include "MemoryScan.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "app/LockState.h"
#include "models/DB.h"
#include "screens/LoginState.h"
#include "screens/RegisterState.h"
#include "tst_home_support.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTest>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

using namespace HomeTest;

namespace {
// A marker no other run and no file holds: a prefix and 16 random letters and digits.
QString marker(const char* prefix) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString text = QString::fromLatin1(prefix);
    for (int i = 0; i < 16; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    return text;
}
} // namespace

class TestLockMemory : public QObject, public ShellFixture {
    Q_OBJECT

private slots:
    void initTestCase() {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers keep their own allocator (freed memory is not zeroed there) and map
        // terabytes of shadow memory, which a scan of the whole process cannot read in time.
        QSKIP("the memory scan runs in the build without sanitizers");
#endif
        installShell();
    }
    void init() {
        resetShell();
    }
    void cleanup() {
        closeShell();
    }

    // The scan finds what is there: a marker held in a live string counts.
    void scanFindsALiveCopy() {
        QString live = marker("Live");
        const QByteArray scrambled = MemoryScan::scramble(live);
        const QList<MemoryScan::Count> counts = MemoryScan::count({scrambled});
        QCOMPARE(counts.size(), 1);
        QVERIFY2(counts[0].utf16 >= 1, qPrintable(QString::number(counts[0].utf16)));
        live.fill(QLatin1Char('x'));
    }

    void lockLeavesNoPassword() {
        QByteArray master;
        QList<QByteArray> tiles;
        STEP(showShell());
        {
            const QString password = marker("Mst");
            master = MemoryScan::scramble(password);
            auto* registerState = screen()->property("registerState").value<RegisterState*>();
            QVERIFY(registerState);
            setText(QStringLiteral("nameField"), QStringLiteral("Alice"));
            setText(QStringLiteral("passwordField"), password);
            setText(QStringLiteral("confirmField"), password);
            registerState->submit();
            STEP(waitForScreen(QStringLiteral("loginPage")));
            for (int i = 0; i < 5; ++i) {
                Tile tile = makeTile(QStringLiteral("Tile %1").arg(i), QString(), i + 1);
                tile.password = marker("Tpw");
                tiles << MemoryScan::scramble(tile.password);
                awaitTask(DB::createTile(tile));
            }
            auto* loginState = screen()->property("loginState").value<LoginState*>();
            QVERIFY(loginState);
            QTRY_VERIFY(loginState->loaded());
            setText(QStringLiteral("passwordField"), password);
            STEP(waitForScreen(QStringLiteral("homePage")));
        }
        QTRY_VERIFY(item(QStringLiteral("titleID_4")));
        const QList<MemoryScan::Count> unlocked = MemoryScan::count({master});
        QCOMPARE(unlocked.size(), 1);

        LockState::instance()->lock();
        QTRY_VERIFY(LockState::instance()->isLocked());
        QTRY_VERIFY(item(QStringLiteral("loginPage")) != nullptr);
        // Everything the lock and the lock screen asked of the database has run (its marker job
        // does not open the vault, so that the wait itself reads nothing of it).
        QVERIFY(Drain::all(4));
        const QList<MemoryScan::Count> locked = MemoryScan::count(QList<QByteArray>{master} + tiles);
        QCOMPARE(locked.size(), tiles.size() + 1);
        int tileCopies = 0;
        int tileUtf8 = 0;
        for (qsizetype i = 1; i < locked.size(); ++i) {
            tileCopies += locked[i].total();
            tileUtf8 += locked[i].utf8;
        }
        qInfo("master password: %d copies on Home, %d after the lock (UTF-8 %d, UTF-16 %d); tile "
              "passwords after the lock: %d copies (UTF-8 %d) of %lld",
              unlocked[0].total(), locked[0].total(), locked[0].utf8, locked[0].utf16, tileCopies, tileUtf8,
              qlonglong(tiles.size()));
        QCOMPARE(locked[0].utf8, 0);
        QCOMPARE(locked[0].utf16, 0);
        // Home's cards hold no password, and the vault's pages went with the connection.
        QCOMPARE(tileCopies, 0);
    }
};

TESSELY_TEST_MAIN(TestLockMemory)
#include "tst_lock_memory.moc"
