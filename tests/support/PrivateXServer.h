#pragma once

#include <QByteArray>

#include <sys/types.h>

// An Xvfb of the test's own, for tests that need a real X server (the primary selection exists only
// there) while the other tests run offscreen. Xvfb picks a free display number itself.
class PrivateXServer {
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Starts Xvfb and waits until it accepts clients; false (with a line on stderr) when it cannot.
    bool start();
    // ":N", for DISPLAY.
    QByteArray display() const { return m_display; }

    // Starts the server and points this process at it through the xcb platform. Call before the
    // QGuiApplication is created.
    bool useForThisProcess();

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};
