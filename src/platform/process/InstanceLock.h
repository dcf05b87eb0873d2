#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A lock that one process at a time holds on a file, and that the system drops when its holder
// ends in any way (quit, crash, kill -9): a dead holder never blocks the next start. On POSIX
// systems an advisory flock(2) on the file; elsewhere Qt's lock file, whose dead holder's lock is
// taken over.
class InstanceLock {
public:
    enum class State {
        Held,   // this process holds it now
        Taken,  // another living process holds it
        Failed, // the lock file can't be made (a read-only folder, no permission)
        // Something else stands at the lock file's name: a link, a folder, a pipe, or a file of
        // another user. It is never followed or used.
        Replaced,
    };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, without waiting. Held stays held until this object goes.
    State acquire();

private:
    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QLockFile> m_lockFile;
};
