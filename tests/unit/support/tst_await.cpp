// How tests block on a task: awaitTask hands back what the task yields once the event loop has run
// it to its end, re-throws what it throws, and ends the process with a message naming the awaiting
// line when the task does not finish within the time-out, instead of hanging.

#include "Await.h"
#include "TestEnv.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Yields `value` after `ms` milliseconds of the event loop.
QCoro::Task<int> later(int value, int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    co_return value;
}

QCoro::Task<int> atOnce(int value) {
    co_return value;
}

QCoro::Task<void> setLater(int* target, int value) {
    const int got = co_await later(value, 10);
    *target = got;
}

QCoro::Task<int> throwsLater(int ms) {
    co_await later(0, ms);
    throw std::runtime_error("broken");
}

} // namespace

class TestAwait : public QObject {
    Q_OBJECT

private slots:
    void yieldsTheValue_data() {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("finished before the await") << -1;
        QTest::newRow("on the next turn of the loop") << 0;
        QTest::newRow("after a while") << 50;
    }
    void yieldsTheValue() {
        QFETCH(int, delayMs);
        QCOMPARE(awaitTask(delayMs < 0 ? atOnce(7) : later(7, delayMs)), 7);
    }

    void waitsForAVoidTask() {
        int target = 0;
        awaitTask(setLater(&target, 5));
        QCOMPARE(target, 5);
    }

    void rethrowsWhatTheTaskThrows() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(throwsLater(10)));
        // The loop is left in order: the next await works as before.
        QCOMPARE(awaitTask(later(3, 0)), 3);
    }

    // A task that never finishes ends the process within the time-out, saying where it was
    // awaited and that it timed out.
    void aNeverFinishingTaskTimesOut() {
        QProcess helper;
        helper.start(QStringLiteral(NEVER_FINISHING_TASK), {QStringLiteral("300")});
        QVERIFY2(helper.waitForFinished(30000), "the await hung");
        const QString said = QString::fromLocal8Bit(helper.readAllStandardError());
        QVERIFY2(helper.exitStatus() == QProcess::CrashExit || helper.exitCode() != 0, qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("the await returned")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("awaitTask: timed out")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("did not finish within 300 ms")), qPrintable(said));
        const QString prefix = QStringLiteral("awaiting at ");
        const qsizetype start = said.indexOf(prefix);
        QVERIFY2(start >= 0, qPrintable(said));
        const QString place = said.mid(start + prefix.size()).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(place.startsWith(QStringLiteral("never_finishing_task.cpp:")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("/") + place + QStringLiteral(" in ")), qPrintable(said));
    }
};

TESSELY_TEST_MAIN(TestAwait)
#include "tst_await.moc"
