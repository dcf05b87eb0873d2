#pragma once

#include <QObject>

#include <atomic>

// Work under way that the vault must never be locked in the middle of: database jobs and open file
// dialogs. Begun and ended from any thread; idle() is told on the user-interface thread.
class BusyWork : public QObject {
    Q_OBJECT

public:
    static BusyWork* instance();

    // Starts one piece of work.
    static void begin();
    // Ends one.
    static void end();
    static int count();

    // Held for its lifetime (a file dialog's wait, a test).
    class Hold {
    public:
        Hold() { begin(); }
        ~Hold() { end(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

signals:
    // The count reached zero and stayed there until the event loop's next turn, so work that
    // follows at once on what ended (a dialog's answer, then the write it leads to) is not taken
    // for a pause.
    void idle();

private:
    explicit BusyWork(QObject* parent = nullptr);
    void settle();

    std::atomic<int> m_count = 0;
};
