// The light/dark choice of a Linux desktop: the desktop portal's preference over D-Bus, live, and the
// palette where no portal answers.

#include "PrivateBus.h"
#include "TestEnv.h"
#include "TestPalette.h"
#include "app/theme/Theme.h"
#include "platform/colorscheme/ColorSchemeSource.h"
#include "platform/colorscheme/PortalColorScheme.h"
#include "platform/colorscheme/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The desktop portal's Settings interface as far as the colour scheme goes.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // The value Read() hands out; by the parsing table 1 means dark, 2 light and 0 no preference.
    // Starting at 1 against a light palette makes the portal's first answer visible as a change.
    uint scheme = 1;
    int reads = 0;

    // Stores the value before announcing it, so a later Read() agrees with the signal. The signal
    // carries one variant layer where Read() returns two, so a listener has to unwrap both forms.
    void change(uint value) {
        scheme = value;
        emit SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                            QDBusVariant(QVariant::fromValue(value)));
    }

public slots:
    // The portal wraps the value twice.
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        // Counted before the key is looked at, so a question for another setting would show up in
        // the total as well.
        ++reads;
        if (nameSpace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QString()))));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme))));
    }

signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

class TestSystemColorScheme : public QObject {
    Q_OBJECT

private slots:
    // The palette belongs to the whole process, so the original is kept here and put back after
    // each test.
    void initTestCase() { m_palette = QGuiApplication::palette(); }
    void cleanup() {
        // Theme is a singleton too; without this the source set by one test would still be in
        // place for the next.
        Theme::instance()->setSource(nullptr);
        QGuiApplication::setPalette(m_palette);
    }

    void portalPreferenceParsing_data();
    void portalPreferenceParsing();
    void withoutPortalFollowsThePalette();
    void followsThePortalOnAPrivateBus();

private:
    QPalette m_palette;
};

void TestSystemColorScheme::portalPreferenceParsing_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");
    // Each call adds one D-Bus variant layer, so wrap(wrap(1u)) has the shape of a Read() reply
    // and wrap(1u) that of a change signal.
    const auto wrap = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
    QTest::newRow("plain dark") << QVariant::fromValue(1u) << int(PortalColorScheme::PreferDark);
    QTest::newRow("once wrapped light")
        << wrap(QVariant::fromValue(2u)) << int(PortalColorScheme::PreferLight);
    QTest::newRow("twice wrapped dark")
        << wrap(wrap(QVariant::fromValue(1u))) << int(PortalColorScheme::PreferDark);
    QTest::newRow("twice wrapped none")
        << wrap(wrap(QVariant::fromValue(0u))) << int(PortalColorScheme::NoPreference);
    // A number outside 0 to 2 has to come out as Unknown, not as NoPreference: the portal has said
    // nothing usable, which is different from saying that it does not mind.
    QTest::newRow("out of range") << wrap(QVariant::fromValue(7u)) << int(PortalColorScheme::Unknown);
    QTest::newRow("not a number") << wrap(QVariant(QStringLiteral("dark")))
                                  << int(PortalColorScheme::Unknown);
    QTest::newRow("empty") << QVariant() << int(PortalColorScheme::Unknown);
}

void TestSystemColorScheme::portalPreferenceParsing() {
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    QCOMPARE(int(PortalColorScheme::parse(value)), expected);
}

void TestSystemColorScheme::withoutPortalFollowsThePalette() {
    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#FAFAFA"))));
    // A QDBusConnection made from a name that was never connected is a disconnected one. There is
    // no answer to wait for, so the source has to be settled as soon as it is constructed.
    SystemColorScheme system(QDBusConnection(QStringLiteral("tessely-no-bus")));
    QVERIFY(system.portal().settled());
    QCOMPARE(system.portal().preference(), PortalColorScheme::Unknown);
    QVERIFY(!system.dark());

    Theme::instance()->setSource(&system);
    // Both spies are attached after setSource(), so they count only what the palette changes below
    // cause.
    QSignalSpy sourceSpy(&system, &ColorSchemeSource::darkChanged);
    QSignalSpy themeSpy(Theme::instance(), &Theme::changed);
    // Light to dark. The counts are checked right away without waiting, so the change has to
    // travel from the palette through the source to Theme within this call.
    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#1C1B1F"))));
    QCOMPARE(sourceSpy.count(), 1);
    QVERIFY(system.dark());
    QCOMPARE(themeSpy.count(), 1);
    QVERIFY(Theme::instance()->dark());

    // Another dark palette is no change.
    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#000000"))));
    QCOMPARE(sourceSpy.count(), 1);

    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#FFFFFF"))));
    QCOMPARE(sourceSpy.count(), 2);
    QVERIFY(!Theme::instance()->dark());
}

void TestSystemColorScheme::followsThePortalOnAPrivateBus() {
    PrivateBus bus;
    if (!bus.start())
        QSKIP("dbus-daemon is not installed or does not start");
    const QString address = bus.address;
    // Named connections stay in Qt's process-wide list until they are disconnected. The guard is
    // declared after the bus and before the objects using it, so on leaving, those objects go
    // first, then the connections, then the bus.
    const auto stopBus = qScopeGuard([] {
        QDBusConnection::disconnectFromBus(QStringLiteral("tessely-portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("tessely-app"));
    });

    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#FAFAFA"))));
    {
        // A bus without a portal: the call fails fast and the palette decides.
        QDBusConnection app = QDBusConnection::connectToBus(address, QStringLiteral("tessely-app"));
        QVERIFY(app.isConnected());
        SystemColorScheme system(app);
        // On a live bus even a failure arrives through the event loop, so it has to be waited for,
        // unlike in the test without a bus.
        QTRY_VERIFY_WITH_TIMEOUT(system.portal().settled(), 3000);
        QCOMPARE(system.portal().preference(), PortalColorScheme::Unknown);
        QVERIFY(!system.dark());
    }

    QDBusConnection server = QDBusConnection::connectToBus(address, QStringLiteral("tessely-portal"));
    QVERIFY(server.isConnected());
    FakePortal portal;
    // The object is registered before the service name, so whoever sees the name on the bus also
    // finds the object behind it.
    QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    // The name is still connected from the block above, so this returns that same connection.
    QDBusConnection app = QDBusConnection::connectToBus(address, QStringLiteral("tessely-app"));
    SystemColorScheme system(app);
    QVERIFY(!system.portal().settled()); // start-up does not wait for the answer
    // Attached before the event loop runs again. Portal and source share this thread, so the
    // answer cannot slip in between construction and the spy.
    QSignalSpy spy(&system, &ColorSchemeSource::darkChanged);
    QTRY_VERIFY_WITH_TIMEOUT(system.portal().settled(), 3000);
    QCOMPARE(portal.reads, 1);
    QCOMPARE(system.portal().preference(), PortalColorScheme::PreferDark);
    QVERIFY(system.dark());
    // The palette is light and the portal says 1, so the answer flips the source once from light
    // to dark.
    QCOMPARE(spy.count(), 1);

    portal.change(2);
    QTRY_COMPARE(spy.count(), 2);
    QVERIFY(!system.dark());

    // "No preference" leaves the choice to the palette.
    QGuiApplication::setPalette(paletteWithWindow(QColor(QStringLiteral("#101010"))));
    // The palette is dark now, yet the portal's 2 still wins. Only the 0 sent next hands the
    // decision to the palette, which turns the source dark and makes the third change.
    QVERIFY(!system.dark());
    portal.change(0);
    QTRY_COMPARE(spy.count(), 3);
    QVERIFY(system.dark());

    // Other settings are not ours.
    emit portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
                               QDBusVariant(QVariant::fromValue(2u)));
    // Doubles as a marker: D-Bus keeps the order of one sender's messages, so once this value has
    // arrived the accent colour signal has been handled too. Had its 2 been taken for a scheme,
    // the source would have gone light and dark again and the count would be 5 instead of 3.
    portal.change(1);
    QTRY_COMPARE(system.portal().preference(), PortalColorScheme::PreferDark);
    QCOMPARE(spy.count(), 3);
    QVERIFY(system.dark());
}

TESSELY_TEST_MAIN(TestSystemColorScheme)
#include "tst_system_color_scheme.moc"
