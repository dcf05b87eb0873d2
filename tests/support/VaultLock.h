#pragma once

#include <QObject>

#include <memory>

class RawDb;

// For QML tests: another connection holds the vault's exclusive lock, as a second program would,
// with the program's busy timeout shortened so that a statement fails soon instead of after seconds.
class VaultLock : public QObject {
    Q_OBJECT

public:
    explicit VaultLock(QObject* parent = nullptr);
    ~VaultLock() override;

    // Closes the program's connection (the timeout applies from the next open) and takes the lock.
    Q_INVOKABLE void hold(int busyTimeoutMs);
    // Lets go and restores the program's timeout.
    Q_INVOKABLE void release();

private:
    std::unique_ptr<RawDb> m_holder;
};
