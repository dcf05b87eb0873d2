/*
 * Gives the process a temporary directory, points the current directory and the XDG variables at
 * it, and empties the vault and preferences between tests.
 */
#include "TestEnv.h"

#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdlib>

namespace {
std::unique_ptr<QTemporaryDir>& tempDir() {
    // Lives until the process exits, when QTemporaryDir deletes the directory.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void TestEnv::prepareProcess() {
    tempDir() = std::make_unique<QTemporaryDir>();
    const QString path = tempDir()->path();
    QDir().mkpath(path + QStringLiteral("/config"));
    QDir().mkpath(path + QStringLiteral("/data"));
    qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (path + QStringLiteral("/data")).toLocal8Bit());
    QDir::setCurrent(path);
}

QString TestEnv::root() {
    return tempDir() ? tempDir()->path() : QString();
}

void TestEnv::freshStart() {
    // The connection closes before its file is deleted, so the next open starts on a new file.
    DB::shutdown();
    QDir(QDir::current().filePath(QStringLiteral("databases"))).removeRecursively();
    clearPreferences();
}

void TestEnv::clearPreferences() {
    {
        QSettings settings;
        settings.clear();
        settings.sync();
    }
    Preferences::resetInstance();
}
