#include "platform/process/InstanceLock.h"

#include <QFile>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

InstanceLock::InstanceLock(QString path) : m_path(std::move(path)) {}

InstanceLock::~InstanceLock() {
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor drops the lock
#endif
}

InstanceLock::State InstanceLock::acquire() {
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        return State::Held;
    // Never through a link; never waiting on a pipe.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const bool replaced = errno == ELOOP || errno == EISDIR || errno == ENXIO;
        return replaced ? State::Replaced : State::Failed;
    }
    // Only a regular file of the owner is a lock file of ours.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return State::Replaced;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? State::Taken : State::Failed;
    }
    m_fd = fd;
    return State::Held;
#else
    if (!m_lockFile) {
        m_lockFile = std::make_unique<QLockFile>(m_path);
        // Only a dead holder makes the lock stale, never its age: a vault stays open for days.
        m_lockFile->setStaleLockTime(0);
    }
    if (m_lockFile->isLocked() || m_lockFile->tryLock(0))
        return State::Held;
    return m_lockFile->error() == QLockFile::LockFailedError ? State::Taken : State::Failed;
#endif
}
