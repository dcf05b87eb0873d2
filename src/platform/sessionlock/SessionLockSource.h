#pragma once

#include <functional>

class QWindow;

// The system's own signs that the owner has gone (the session locks, the machine goes to sleep),
// chosen for the system the program runs on: D-Bus on Linux, the window's session and power
// messages on Windows, nothing elsewhere.
class SessionLockSource {
public:
    SessionLockSource() = delete;

    // Starts listening for the whole run (once; later calls do nothing); `lock` is called on each
    // sign.
    static void start(QWindow* window, std::function<void()> lock);
};
