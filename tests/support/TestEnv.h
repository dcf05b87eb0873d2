#pragma once

#include "FastAnimationDriver.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Every test process runs in its own temporary directory: it becomes the current directory (so the
// vault lands in <tmp>/databases/database.db) and holds the preferences (XDG_CONFIG_HOME).
class TestEnv {
public:
    // Call before the QCoreApplication is created.
    static void prepareProcess();
    // The temporary directory of this process.
    static QString root();
    // Closes the vault connection and deletes the vault file and the preferences: a first start.
    static void freshStart();
    // Deletes only the stored preferences and drops the loaded store.
    static void clearPreferences();
};

// A Qt Test main() that prepares the environment first and runs animations on the fast test clock.
#define TESSELY_TEST_MAIN(TestObject)                                                                        \
    int main(int argc, char** argv) {                                                                        \
        TestEnv::prepareProcess();                                                                           \
        QGuiApplication app(argc, argv);                                                                     \
        app.setOrganizationName(QStringLiteral("Tessely"));                                                  \
        app.setApplicationName(QStringLiteral("Tessely"));                                                   \
        FastAnimationDriver::install();                                                                      \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
