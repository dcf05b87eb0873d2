#include "platform/filechooser/FileDialogBridge.h"

#include "async/BusyWork.h"

#include <QDir>

FileDialogBridge::FileDialogBridge(QObject* parent) : QObject(parent) {}

FileDialogBridge::~FileDialogBridge() = default;

FileDialogBridge* FileDialogBridge::instance() {
    static FileDialogBridge* bridge = new FileDialogBridge();
    return bridge;
}

FileDialogBridge* FileDialogBridge::create(QQmlEngine*, QJSEngine*) {
    FileDialogBridge* bridge = instance();
    QQmlEngine::setObjectOwnership(bridge, QQmlEngine::CppOwnership);
    return bridge;
}

std::pair<int, QCoro::Task<std::optional<QString>>> FileDialogBridge::begin() {
    const int id = m_nextId++;
    const Answer answer;
    m_pending.insert(id, answer);
    // Only the table keeps the completion: when the bridge goes away unanswered, the waiter resumes.
    return {id, answer.wait()};
}

void FileDialogBridge::finish(int id, std::optional<QString> result) {
    if (m_pending.contains(id))
        m_pending.take(id).complete(std::move(result));
}

QCoro::Task<std::optional<QString>> FileDialogBridge::requestSave(QString title, QString proposedName,
                                                                  QStringList extensions) {
    if (!m_hostReady)
        co_return std::nullopt;
    // The vault is not locked while the owner is choosing a file.
    const BusyWork::Hold choosing;
    auto [id, answered] = begin();
    emit saveRequested(id, title, proposedName, nameFilters(extensions));
    const std::optional<QString> path = co_await answered;
    co_return path;
}

QCoro::Task<std::optional<QString>> FileDialogBridge::requestOpen(QString title, QStringList extensions) {
    if (!m_hostReady)
        co_return std::nullopt;
    // The vault is not locked while the owner is choosing a file.
    const BusyWork::Hold choosing;
    auto [id, answered] = begin();
    emit openRequested(id, title, nameFilters(extensions));
    const std::optional<QString> path = co_await answered;
    co_return path;
}

void FileDialogBridge::answer(int id, const QUrl& url, const QUrl& folder) {
    const QString path = toLocalPath(url, folder);
    finish(id, path.isEmpty() ? std::nullopt : std::optional<QString>(path));
}

void FileDialogBridge::cancel(int id) {
    finish(id, std::nullopt);
}

void FileDialogBridge::setHostReady(bool ready) {
    m_hostReady = ready;
    if (ready)
        return;
    // The host went away: whatever it was showing is cancelled.
    const QList<int> ids = m_pending.keys();
    for (int id : ids)
        finish(id, std::nullopt);
}

QStringList FileDialogBridge::nameFilters(const QStringList& extensions) {
    if (extensions.isEmpty())
        return {QStringLiteral("All files (*)")};
    QStringList patterns;
    for (const QString& ext : extensions)
        patterns << QStringLiteral("*.") + ext;
    const bool vault = extensions == QStringList{QStringLiteral("db")};
    const bool csv = extensions == QStringList{QStringLiteral("csv")};
    const bool keepass = extensions == QStringList{QStringLiteral("kdbx")};
    const QString kind = vault     ? QStringLiteral("Vault files")
                         : csv     ? QStringLiteral("CSV files")
                         : keepass ? QStringLiteral("KeePass files")
                                   : QStringLiteral("Files");
    return {QStringLiteral("%1 (%2)").arg(kind, patterns.join(QLatin1Char(' ')))};
}

namespace {
// The path of a local or scheme-less URL, untidied; empty for anything else.
QString rawLocalPath(const QUrl& url) {
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty())
        return url.path(QUrl::FullyDecoded);
    return QString();
}
} // namespace

QString FileDialogBridge::toLocalPath(const QUrl& url, const QUrl& folder) {
    if (url.isEmpty())
        return QString();
    // A phone's chooser answers content:// URIs, which Qt's file classes open as they are.
    if (url.scheme() == QLatin1String("content"))
        return url.toString(QUrl::FullyEncoded);
    QString path = rawLocalPath(url);
    if (path.isEmpty())
        return QString();
    QString shown = rawLocalPath(folder);
    if (!shown.isEmpty()) {
        if (!shown.endsWith(QLatin1Char('/')))
            shown += QLatin1Char('/');
        // The shown folder, then the typed text: an absolute one starts with a slash of its own.
        if (path.size() > shown.size() && path.startsWith(shown) && path.at(shown.size()) == QLatin1Char('/'))
            path = path.mid(shown.size());
    }
    return QDir::cleanPath(path);
}
