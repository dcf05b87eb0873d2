/*
 * Runs the QML tests against the app's own QML module. main() prepares the temporary environment,
 * then Qt Quick Test creates the application and calls Setup's slots: first the one for names,
 * style, fonts and animations, then the one that gives an engine the import path and the helper
 * types.
 */
#include "ClipboardProbe.h"
#include "DatabaseGate.h"
#include "Drain.h"
#include "FastAnimationDriver.h"
#include "Frames.h"
#include "RawVault.h"
#include "TestClock.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "VaultLock.h"
#include "app/shell/AppShell.h"
#include "app/theme/Fonts.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QtQuickTest>

// The plugin is linked in statically; this reference keeps the linker from dropping it.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

// Runs one tests/ui/<room>/tst_*.qml file (given with -input) in a fresh temporary environment.
class Setup : public QObject {
    Q_OBJECT
public slots:
    // Called by name once the application object exists and before QML is loaded. The style and
    // the Material variant have to be set by then, as the controls read them when they are first
    // loaded.
    void applicationAvailable() {
        QCoreApplication::setOrganizationName(QStringLiteral("Tessely"));
        QCoreApplication::setApplicationName(QStringLiteral("Tessely"));
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The controls' density of the platform, as the app chooses it.
        if (!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_MATERIAL_VARIANT"))
            qputenv("QT_QUICK_CONTROLS_MATERIAL_VARIANT", AppShell::density());
        Fonts::load();
        FastAnimationDriver::install();
    }
    // The module's qmldir (and so its QML types) lives in the resources at :/Tessely.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Test helpers (import TesselyTest).
        qmlRegisterType<DatabaseGate>("TesselyTest", 1, 0, "DatabaseGate");
        qmlRegisterType<RawVault>("TesselyTest", 1, 0, "RawVault");
        // A singleton is created by its function on first use and then belongs to the engine;
        // DatabaseGate, RawVault and VaultLock are plain types that a test declares itself.
        qmlRegisterSingletonType<Frames>("TesselyTest", 1, 0, "Frames",
                                         [](QQmlEngine*, QJSEngine*) -> QObject* { return new Frames(); });
        qmlRegisterSingletonType<Drain>("TesselyTest", 1, 0, "Drain",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new Drain(); });
        qmlRegisterType<VaultLock>("TesselyTest", 1, 0, "VaultLock");
        qmlRegisterSingletonType<ClipboardProbe>(
            "TesselyTest", 1, 0, "ClipboardProbe",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new ClipboardProbe(); });
        qmlRegisterSingletonType<TestClock>(
            "TesselyTest", 1, 0, "TestClock",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new TestClock(); });
        qmlRegisterSingletonType<TestFiles>(
            "TesselyTest", 1, 0, "TestFiles",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new TestFiles(); });
    }
};

int main(int argc, char** argv) {
    // Comes before the application is created, so that settings and data paths already resolve to
    // the temporary directory.
    TestEnv::prepareProcess();
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tessely_ui", nullptr, &setup);
}

#include "main.moc"
