/*
 * Checks that enabled requests reach both the fake platform service and the impulse signal, and
 * that disabled ones reach neither.
 */
#include "FakeServices.h"
#include "TestEnv.h"
#include "widgets/controls/Haptic.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// Haptic.fire(enabled): one impulse through the platform service only when enabled.
class TestHaptic : public QObject {
    Q_OBJECT

private slots:
    void fires_data() {
        QTest::addColumn<QList<bool>>("calls");
        QTest::addColumn<int>("expected");
        QTest::newRow("enabled") << QList<bool>{true} << 1;
        QTest::newRow("disabled") << QList<bool>{false} << 0;
        QTest::newRow("mixed") << QList<bool>{true, false, true, true, false} << 3;
    }
    void fires() {
        QFETCH(QList<bool>, calls);
        QFETCH(int, expected);
        // Made anew for each row, so its count starts at zero although the Haptic instance is
        // shared.
        FakeServices fakes;
        fakes.install();
        QSignalSpy spy(Haptic::instance(), &Haptic::impulse);
        for (bool enabled : calls)
            Haptic::instance()->fire(enabled);
        QCOMPARE(fakes.haptics.impulses, expected);
        QCOMPARE(spy.count(), expected);
    }

    // QML obtains the object through create(); a second instance would emit signals that C++
    // listeners never see.
    void oneInstanceForQml() { QCOMPARE(Haptic::create(nullptr, nullptr), Haptic::instance()); }
};

TESSELY_TEST_MAIN(TestHaptic)
#include "tst_haptic.moc"
