// The lock leaves no copy of the master password, of a tile's password or of the one-time code
// secret in a tile's notes in the process's memory: the real shell and screens register an owner
// and log in with a marker password (made at random for the run, never written in this file), show
// Home with tiles of marker passwords and secrets, lock, and the test scans its own memory as
// someone reading /proc/PID/mem would, in UTF-8 and UTF-16. Unlocked, the notes are back.

#include "Await.h"
#include "Drain.h"
#include "MemoryScan.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "app/lock/LockState.h"
#include "models/vault/DB.h"
#include "screens/home/HomeState.h"
#include "screens/home/TileCopy.h"
#include "screens/home/tst_home_support.h"
#include "screens/login/LoginState.h"
#include "screens/register/RegisterState.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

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
// A one-time code's secret no other run holds: 32 random Base32 letters.
QString codeSecret() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString text;
    for (int i = 0; i < 32; ++i)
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
        // The secrets of the tiles' one-time codes, in their notes.
        QList<QByteArray> codes;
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
                const QString code = codeSecret();
                tile.notes = QStringLiteral("Bank of Examples\nTOTP: ") + code;
                codes << MemoryScan::scramble(code);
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
        auto* home = screen()->findChild<HomeState*>();
        QVERIFY(home);
        QTRY_COMPARE(home->cardList()->count(), 5);
        // Find has taken the list in (notes included) before the lock.
        home->startFind(QStringLiteral("bank"));
        QCOMPARE(home->finder()->count(), 5);
        const QList<MemoryScan::Count> codesShown = MemoryScan::count(codes);
        QVERIFY(std::all_of(codesShown.cbegin(), codesShown.cend(),
                            [](const MemoryScan::Count& c) { return c.total() > 0; }));

        LockState::instance()->lock();
        QTRY_VERIFY(LockState::instance()->isLocked());
        QTRY_VERIFY(item(QStringLiteral("loginPage")) != nullptr);
        // Everything the lock and the lock screen asked of the database has run (its marker job
        // does not open the vault, so that the wait itself reads nothing of it).
        QVERIFY(Drain::all(4));
        const QList<MemoryScan::Count> locked = MemoryScan::count(QList<QByteArray>{master} + tiles + codes);
        QCOMPARE(locked.size(), tiles.size() + codes.size() + 1);
        int tileCopies = 0;
        int tileUtf8 = 0;
        for (qsizetype i = 1; i <= tiles.size(); ++i) {
            tileCopies += locked[i].total();
            tileUtf8 += locked[i].utf8;
        }
        int codeCopies = 0;
        for (qsizetype i = tiles.size() + 1; i < locked.size(); ++i)
            codeCopies += locked[i].total();
        qInfo("master password: %d copies on Home, %d after the lock (UTF-8 %d, UTF-16 %d); tile "
              "passwords after the lock: %d copies (UTF-8 %d) of %lld; one-time code secrets in the "
              "notes: %d copies",
              unlocked[0].total(), locked[0].total(), locked[0].utf8, locked[0].utf16, tileCopies, tileUtf8,
              qlonglong(tiles.size()), codeCopies);
        QCOMPARE(locked[0].utf8, 0);
        QCOMPARE(locked[0].utf16, 0);
        // Home's cards hold no password, and the vault's pages went with the connection.
        QCOMPARE(tileCopies, 0);
        // Nor, locked, any notes: the cards and the finder dropped them.
        QCOMPARE(codeCopies, 0);
        QCOMPARE(home->finder()->count(), 0);
        // Lists read while locked (a reload that was under way) are shown without their notes.
        awaitTask(home->refresh());
        awaitTask(home->loadFilteredTiles(QString()));
        QCOMPARE(home->cardList()->count(), 5);
        for (TileListModel* list : {home->cardList(), home->filteredTiles()})
            for (const Tile& tile : list->tiles())
                QVERIFY2(tile.notes.isEmpty(), qPrintable(tile.name));

        // Unlocked, the notes are read again: the card menu offers the codes and Find finds them.
        QQuickItem* field = item(QStringLiteral("passwordField"), item(QStringLiteral("loginPage")));
        QVERIFY(field);
        QString password = QString::fromLatin1(master);
        for (QChar& c : password)
            c = QChar(char16_t(c.unicode() ^ 0x5A));
        QVERIFY(field->setProperty("text", password));
        QTRY_VERIFY(!LockState::instance()->isLocked());
        QTRY_VERIFY(TileCopy::hasOneTimeCode(home->cardList()->tileAt(0)));
        QVERIFY(home->cardOffers(home->cardList(), 4).value(QStringLiteral("oneTimeCode")).toBool());
        QTRY_COMPARE(home->finder()->count(), 5);
    }
};

TESSELY_TEST_MAIN(TestLockMemory)
#include "tst_lock_memory.moc"
