/*
 * Runs an Xvfb child process and points this process at its display. start() forks and reads the
 * display number through a pipe; useForThisProcess() then sets the environment, which must happen
 * before the QGuiApplication is created. The destructor terminates the child and reaps it.
 */
#include "PrivateXServer.h"

#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

PrivateXServer::~PrivateXServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        // A signal can interrupt the wait, so it is repeated until the child is reaped.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool PrivateXServer::start() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Xvfb writes the display number it chose to this descriptor once it is ready.
        const std::string fd = std::to_string(pipeFds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        std::fprintf(stderr, "Xvfb could not be started (install the xvfb package)\n");
        ::_exit(127);
    }
    // Stored before the read, so the destructor also ends a child that reported nothing. The write
    // end is closed next; otherwise read() would not see the end of the pipe when the child exits.
    m_pid = pid;
    ::close(pipeFds[1]);
    QByteArray number;
    char c = 0;
    ssize_t got = 0;
    // Output of 99 and a newline gives the display :99.
    while ((got = ::read(pipeFds[0], &c, 1)) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    if (number.isEmpty()) {
        std::fprintf(stderr, "Xvfb did not report a display\n");
        return false;
    }
    m_display = ':' + number;
    return true;
}

bool PrivateXServer::useForThisProcess() {
    if (!start())
        return false;
    qputenv("DISPLAY", m_display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Xvfb has no window manager and no session bus: no accessibility bridge is wanted here.
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    return true;
}
