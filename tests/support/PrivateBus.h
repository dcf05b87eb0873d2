#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A dbus-daemon of the test's own. It activates no services, so a desktop portal or any other
// program installed on the machine cannot take a name the test means to own; stopped when it goes.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon and reads its address; false when dbus-daemon is missing or does not start.
    bool start();
    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};
