// The time base of the progress line: it runs through its cycle while running, from the wall
// clock, and stands still (no timer at all) while stopped.
#include "widgets/progress/ProgressClock.h"

#include <QSignalSpy>
#include <QtTest>

// Drives a ProgressClock in real time through the event loop and watches it through its getters
// and its timeChanged signal. The waiting checks use the QTRY macros, which process events while
// they poll; without that no timer could fire. Every test builds its own clock, so no state passes
// between them.
class TestProgressClock : public QObject {
    Q_OBJECT

private slots:
    void runsThroughItsCycle() {
        ProgressClock clock;
        clock.setCycle(200);
        clock.setFramesPerSecond(50);
        QSignalSpy ticks(&clock, &ProgressClock::timeChanged);
        clock.setRunning(true);
        QTRY_VERIFY(ticks.count() >= 5);
        QVERIFY(clock.time() >= 0 && clock.time() < 200);
        // Wraps around: some tick shows a time below the one before it.
        QList<int> times;
        // Recording starts after the first ticks were counted. A wrap needs two neighbours in the
        // list, such as 190 followed by 10.
        connect(&clock, &ProgressClock::timeChanged, this, [&] { times.append(clock.time()); });
        const auto wrapped = [&] {
            for (qsizetype i = 1; i < times.size(); ++i)
                if (times[i] < times[i - 1])
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(wrapped(), 2000);
        clock.setRunning(false);
    }

    void standsStillWhenStopped() {
        ProgressClock clock;
        clock.setFramesPerSecond(100);
        clock.setRunning(true);
        QSignalSpy ticks(&clock, &ProgressClock::timeChanged);
        QTRY_VERIFY(ticks.count() >= 2);
        clock.setRunning(false);
        QVERIFY(!clock.isTicking());
        const int stoppedAt = clock.time();
        // Cleared after the stop, so only late ticks would count. Processing events then gives a
        // leftover timer event its chance to arrive; otherwise the zero would prove nothing.
        ticks.clear();
        QCoreApplication::processEvents();
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(clock.time(), stoppedAt);
        clock.setRunning(true);
        QVERIFY(clock.isTicking());
    }

    void limitsItsRate_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kept");
        // The rate is held within 1 to 120: 0 is raised, 1000 is lowered, 20 passes unchanged.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("twenty") << 20 << 20;
        QTest::newRow("too many") << 1000 << 120;
    }
    void limitsItsRate() {
        QFETCH(int, asked);
        QFETCH(int, kept);
        ProgressClock clock;
        clock.setFramesPerSecond(asked);
        QCOMPARE(clock.framesPerSecond(), kept);
    }
};

QTEST_GUILESS_MAIN(TestProgressClock)
#include "tst_progress_clock.moc"
