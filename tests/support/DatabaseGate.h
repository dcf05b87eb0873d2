#pragma once

#include <QObject>
#include <QSemaphore>

#include <memory>

// For QML tests: holds the database worker so that operations posted meanwhile wait behind it, and
// an operation under way (a reset deleting the vault) can be watched while it runs.
class DatabaseGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)

public:
    explicit DatabaseGate(QObject* parent = nullptr);
    ~DatabaseGate() override;

    bool holding() const { return m_gate != nullptr; }
    // Operations posted from now on wait until release().
    Q_INVOKABLE void hold();
    Q_INVOKABLE void release();

signals:
    void holdingChanged();

private:
    std::shared_ptr<QSemaphore> m_gate;
};
