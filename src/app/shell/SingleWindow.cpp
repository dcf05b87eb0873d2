#include "app/shell/SingleWindow.h"

#include "models/transfer/FileError.h"
#include "models/transfer/VaultFile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <climits>
#include <unistd.h>
#endif

namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kAnswer[] = "raised\n";

// The folder's path as the system resolves it, in the system's bytes: the same folder gives the
// same bytes whatever its name and however it was reached.
QByteArray resolvedBytes(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
#ifdef Q_OS_UNIX
    char resolved[PATH_MAX];
    if (::realpath(native.constData(), resolved))
        return QByteArray(resolved);
#endif
    return QFile::encodeName(QFileInfo(folder).absoluteFilePath());
}

} // namespace

SingleWindow::SingleWindow(QString vaultFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(vaultFolder)),
      m_lock(QDir(m_folder).filePath(QStringLiteral(".tessely-lock"))) {}

SingleWindow::~SingleWindow() = default;

QString SingleWindow::serverName(const QString& vaultFolder) {
    QByteArray key = resolvedBytes(vaultFolder);
#ifdef Q_OS_UNIX
    key += '\n' + QByteArray::number(qulonglong(::geteuid()));
#endif
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    // The user's private runtime folder where there is one (no other user can take the name);
    // otherwise the system's temporary folder, the name holding the user.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && runtime.size() < 60)
        return QDir(runtime).filePath(QStringLiteral("tessely-%1.sock").arg(hash));
    return QStringLiteral("tessely-%1").arg(hash);
}

QString SingleWindow::unreachableText() {
    return QStringLiteral("Tessely is already open on this vault, but its window did not answer. Close the "
                          "other Tessely, then start it again.");
}

QString SingleWindow::replacedText() {
    return QStringLiteral(
        "Another program has put something in place of Tessely's lock file: databases/.tessely-lock.");
}

SingleWindow::Claim SingleWindow::claim(int answerTimeoutMs) {
    try {
        VaultFile::makeDirectory(m_folder);
    } catch (const FileError&) {
        return Claim::Unlocked;
    }
    switch (m_lock.acquire()) {
    case InstanceLock::State::Held:
        listen();
        return Claim::Ours;
    case InstanceLock::State::Failed:
        return Claim::Unlocked;
    case InstanceLock::State::Replaced:
        return Claim::Replaced;
    case InstanceLock::State::Taken:
        break;
    }
    return askHolder(answerTimeoutMs) ? Claim::Forwarded : Claim::Unreachable;
}

void SingleWindow::listen() {
    const QString name = serverName(m_folder);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a killed holder: the lock is ours, so is the name.
    if (!m_server->listen(name)) {
        QLocalServer::removeServer(name);
        if (!m_server->listen(name))
            return; // Later starts then say that this window did not answer.
    }
    // Only the short raise message is taken: one connection at a time, at most maxMessageBytes
    // from it, for at most connectionTimeoutMs; anything else is dropped.
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            if (m_client) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            m_client = socket;
            socket->setReadBufferSize(maxMessageBytes);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto* timeout = new QTimer(socket);
            timeout->setSingleShot(true);
            connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
            timeout->start(connectionTimeoutMs);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() >= maxMessageBytes)
                        socket->abort();
                    return;
                }
                if (socket->readLine(maxMessageBytes + 1) == kRequest) {
                    bringForward();
                    socket->write(kAnswer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool SingleWindow::askHolder(int answerTimeoutMs) {
    const QString name = serverName(m_folder);
    const QDeadlineTimer deadline(answerTimeoutMs);
    // The holder may be between taking the lock and listening: try again for a while.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            QThread::msleep(50);
            continue;
        }
        socket.write(kRequest);
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        while (!socket.canReadLine() &&
               socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
        }
        return socket.canReadLine() && socket.readLine(64) == kAnswer;
    }
    return false;
}

void SingleWindow::setWindow(QWindow* window) {
    m_window = window;
}

void SingleWindow::bringForward() {
    if (m_window) {
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
        m_window->alert(0);
    }
    emit forwarded();
}
