/*
 * Runs a separate dbus-daemon: start() writes its configuration into m_dir, launches it and takes
 * the bus address from its first output line, and the destructor stops it.
 */
#include "PrivateBus.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// A session bus with no service directories: nothing is started on demand.
constexpr char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

bool PrivateBus::start() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !m_dir.isValid())
        return false;
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0)
        return false;
    // Closing flushes the buffered text, so the daemon reads a complete file.
    config.close();
    // Without forking, the daemon stays the direct child that m_process can watch and terminate.
    m_process.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address")});
    if (!m_process.waitForStarted())
        return false;
    // Output may come in pieces, so this waits for a whole line; the ten seconds apply to each
    // wait.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            return false;
    }
    address = QString::fromUtf8(m_process.readLine()).trimmed();
    return !address.isEmpty();
}

PrivateBus::~PrivateBus() {
    // Also covers a start() that failed early or was never called.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    m_process.waitForFinished(5000);
}
