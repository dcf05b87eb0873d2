// One window per vault: the first start holds the vault's lock and answers later starts, which
// bring its window forward and end; a holder that does not answer is told apart; a lock goes with
// its holder.
#include "TestEnv.h"
#include "app/shell/SingleWindow.h"
#include "platform/process/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <memory>

using Claim = SingleWindow::Claim;
Q_DECLARE_METATYPE(SingleWindow::Claim)

class TestSingleWindow : public QObject {
    Q_OBJECT

    QString m_folder;

    // A later start's claim, made on its own thread (as in its own process): it waits for an
    // answer that this thread's event loop gives.
    static Claim claimElsewhere(const QString& folder, int timeoutMs) {
        std::atomic<int> result{-1};
        std::unique_ptr<QThread> later(QThread::create([&result, folder, timeoutMs] {
            SingleWindow second(folder);
            result = int(second.claim(timeoutMs));
        }));
        later->start();
        if (!QTest::qWaitFor([&later] { return later->isFinished(); }, timeoutMs + 5000))
            qFatal("the later start did not end");
        later->wait();
        return Claim(result.load());
    }

private slots:
    void init() {
        static int n = 0;
        m_folder = TestEnv::root() + QStringLiteral("/vault%1/databases").arg(++n);
    }

    void laterStartBringsTheFirstWindowForward() {
        SingleWindow first(m_folder);
        QCOMPARE(first.claim(), Claim::Ours);
        QWindow window;
        window.resize(200, 200);
        window.showMinimized();
        first.setWindow(&window);
        QSignalSpy forwarded(&first, &SingleWindow::forwarded);

        QCOMPARE(claimElsewhere(m_folder, 5000), Claim::Forwarded);
        QCOMPARE(forwarded.count(), 1);
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
        // And again: each later start is answered.
        QCOMPARE(claimElsewhere(m_folder, 5000), Claim::Forwarded);
        QCOMPARE(forwarded.count(), 2);
    }

    // A holder that takes the lock but never answers (hung, or an older program): the later start
    // learns it in the time it was given, and holds nothing.
    void holderThatDoesNotAnswer() {
        QVERIFY(QDir().mkpath(m_folder));
        InstanceLock silent(m_folder + QStringLiteral("/.tessely-lock"));
        QCOMPARE(silent.acquire(), InstanceLock::State::Held);
        QCOMPARE(claimElsewhere(m_folder, 300), Claim::Unreachable);
    }

    // A first start that holds the lock but is not listening yet (between taking the lock and
    // opening its socket): the later start tries again until it is answered, and the first window
    // comes forward.
    void holderThatAnswersLate() {
        QVERIFY(QDir().mkpath(m_folder));
        auto early = std::make_unique<InstanceLock>(m_folder + QStringLiteral("/.tessely-lock"));
        QCOMPARE(early->acquire(), InstanceLock::State::Held);
        SingleWindow first(m_folder);
        QWindow window;
        window.resize(200, 200);
        window.showMinimized();
        first.setWindow(&window);
        QSignalSpy forwarded(&first, &SingleWindow::forwarded);
        Claim firstClaim = Claim::Unlocked;
        QTimer::singleShot(400, this, [&] {
            early.reset();
            firstClaim = first.claim();
        });
        QCOMPARE(claimElsewhere(m_folder, 5000), Claim::Forwarded);
        QCOMPARE(firstClaim, Claim::Ours);
        QCOMPARE(forwarded.count(), 1);
        QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
    }

    // The lock goes with its holder: a start after the first has gone is the first again.
    void lockGoesWithItsHolder() {
        {
            SingleWindow first(m_folder);
            QCOMPARE(first.claim(), Claim::Ours);
        }
        SingleWindow next(m_folder);
        QCOMPARE(next.claim(), Claim::Ours);
    }

    // Each vault folder has its own lock and its own name.
    void otherVaultsAreOtherWindows() {
        const QString other = m_folder + QStringLiteral("-other");
        SingleWindow first(m_folder);
        SingleWindow second(other);
        QCOMPARE(first.claim(), Claim::Ours);
        QCOMPARE(second.claim(), Claim::Ours);
        QVERIFY(SingleWindow::serverName(m_folder) != SingleWindow::serverName(other));
        // Another spelling of the same folder is the same vault.
        QCOMPARE(SingleWindow::serverName(m_folder + QStringLiteral("/../databases")),
                 SingleWindow::serverName(m_folder));
    }

    // Where no lock can be made (the folder's place is a file), the start goes on without one:
    // the vault's own operations then say what is wrong.
    void noLockWhereNothingCanBeWritten() {
        const QString blocker = m_folder.section(QLatin1Char('/'), 0, -2);
        QVERIFY(QDir().mkpath(QFileInfo(blocker).path()));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SingleWindow start(m_folder);
        QCOMPARE(start.claim(), Claim::Unlocked);
    }

    // The socket takes only the short raise message: a flood without a newline is cut off at the
    // limit, an idle connection is closed after the time allowed, a second connection while one is
    // open is closed at once; a later start is still answered after each.
    void socketTakesOnlyTheShortMessage() {
        SingleWindow first(m_folder);
        QCOMPARE(first.claim(), Claim::Ours);
        const QString name = SingleWindow::serverName(m_folder);

        QLocalSocket flood;
        flood.connectToServer(name);
        QVERIFY(flood.waitForConnected(2000));
        const QByteArray chunk(64 * 1024, 'x');
        for (int i = 0; i < 64 && flood.state() == QLocalSocket::ConnectedState; ++i) {
            flood.write(chunk);
            flood.waitForBytesWritten(100);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(flood.state(), QLocalSocket::UnconnectedState, 1500);
        QCOMPARE(claimElsewhere(m_folder, 5000), Claim::Forwarded);

        QLocalSocket idle;
        idle.connectToServer(name);
        QVERIFY(idle.waitForConnected(2000));
        QTRY_VERIFY(idle.state() == QLocalSocket::ConnectedState);
        QLocalSocket second;
        second.connectToServer(name);
        QVERIFY(second.waitForConnected(2000));
        // The second is closed at once, well before the first's time is up.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QLocalSocket::UnconnectedState, 1000);
        QCOMPARE(idle.state(), QLocalSocket::ConnectedState);
        QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QLocalSocket::UnconnectedState,
                                  SingleWindow::connectionTimeoutMs + 1500);
        QCOMPARE(claimElsewhere(m_folder, 5000), Claim::Forwarded);
    }

    // Something put in place of the lock file stops the start, never followed or shared: a link
    // (to a file of the owner that a first start locks, or to nowhere), a folder, a pipe.
    void replacedLockFileStopsTheStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a locked file") << QStringLiteral("link");
        QTest::newRow("dangling link") << QStringLiteral("dangling");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("pipe") << QStringLiteral("pipe");
    }
    void replacedLockFileStopsTheStart() {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(m_folder));
        const QString lockFile = QDir(m_folder).filePath(QStringLiteral(".tessely-lock"));
        const QString elsewhere = m_folder + QStringLiteral("-elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        const QString target = QDir(elsewhere).filePath(QStringLiteral("target"));
        if (kind == QLatin1String("link")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(QFile::link(target, lockFile));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(target, lockFile));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(lockFile));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
        }
        SingleWindow first(m_folder);
        QCOMPARE(first.claim(), Claim::Replaced);
        SingleWindow second(m_folder);
        QCOMPARE(second.claim(), Claim::Replaced);
        QVERIFY(!QFileInfo::exists(target) || QFileInfo(target).size() == 0);
        QVERIFY(SingleWindow::replacedText().contains(QStringLiteral("databases/.tessely-lock")));
    }
};

TESSELY_TEST_MAIN(TestSingleWindow)
#include "tst_single_window.moc"
