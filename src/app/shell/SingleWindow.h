#pragma once

#include "platform/process/InstanceLock.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWindow;

// One window per vault. The first start in a working folder takes a lock beside the vault and
// listens on a local socket named after the vault's folder; a later start finds the lock taken,
// asks the first through the socket to bring its window to the front, and ends. The lock goes with
// the process that holds it (a killed first start never blocks the next).
class SingleWindow : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        Ours,        // this process holds the vault: go on
        Forwarded,   // another window holds it and was brought to the front: end quietly
        Unreachable, // another process holds it and did not answer: say so and end
        Unlocked,    // no lock can be taken (the folder can't be written): go on without one
        Replaced,    // something else stands in place of the lock file: say so and end
    };

    // `vaultFolder`: the folder of the vault file (relative to the working folder or absolute).
    explicit SingleWindow(QString vaultFolder, QObject* parent = nullptr);
    ~SingleWindow() override;

    // Takes the lock, or hands the start over to the window holding it. Waits up to
    // `answerTimeoutMs` for that window's answer.
    Claim claim(int answerTimeoutMs = 5000);
    // The window that a later start brings forward.
    void setWindow(QWindow* window);
    // The socket's name for a vault folder (by its resolved path, per user).
    static QString serverName(const QString& vaultFolder);
    // The text shown when the holding window does not answer.
    static QString unreachableText();
    static QString replacedText();
    // What the socket takes from one connection, and for how long.
    static constexpr qint64 maxMessageBytes = 256;
    static constexpr int connectionTimeoutMs = 2000;

signals:
    // A later start asked for the window (after it was brought forward).
    void forwarded();

private:
    void listen();
    void bringForward();
    bool askHolder(int answerTimeoutMs);

    QString m_folder;
    InstanceLock m_lock;
    QLocalServer* m_server = nullptr;
    // The one connection being read (gone once it closes).
    QPointer<QLocalSocket> m_client;
    QPointer<QWindow> m_window;
};
