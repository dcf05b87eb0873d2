/*
 * Asks the desktop portal for a file path and turns to the program's own dialog when the portal
 * gives no usable answer. saveFile and pickFile gather the options, pass them to ask and sort its
 * outcome three ways: a chosen path is returned, a cancel ends the question, and a failure repeats
 * it with the same arguments through m_fallback. ask runs one PortalRequest per question and
 * stores the chosen file's folder in m_lastFolder, which the options of the next question read.
 */
#include "platform/filechooser/PortalFileChooser.h"

#include "async/BusyWork.h"
#include "platform/filechooser/PortalFilter.h"
#include "platform/filechooser/PortalRequest.h"

#include <QDBusArgument>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

// The filter types have to be registered before commonOptions wraps them for D-Bus. The fallback
// is held by reference, so it must outlive this object.
PortalFileChooser::PortalFileChooser(const QDBusConnection& bus, FileChooser& fallback, bool headlessToo)
    : m_bus(bus), m_fallback(fallback), m_headlessToo(headlessToo) {
    PortalFilter::registerTypes();
}

QString PortalFileChooser::parentWindowHandle(const QString& platformName, quintptr windowId) {
    if (platformName != QLatin1String("xcb") || windowId == 0)
        return QString();
    // Hexadecimal without a 0x prefix: window id 44040195 gives "x11:2a00003".
    return QStringLiteral("x11:") + QString::number(windowId, 16);
}

QWindow* PortalFileChooser::parentWindow() {
    if (QWindow* focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

QString PortalFileChooser::currentFolder() const {
    return m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
}

bool PortalFileChooser::usePortal() const {
    // Tested before headlessToo, which can't make up for a missing bus connection.
    if (!m_bus.isConnected())
        return false;
    if (m_headlessToo)
        return true;
    // Without a screen there is no system chooser to show.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QVariantMap PortalFileChooser::commonOptions(const QStringList& extensions) const {
    QVariantMap options;
    options.insert(QStringLiteral("modal"), true);
    const QList<PortalFilter> filters = PortalFilter::forExtensions(extensions);
    if (!filters.isEmpty()) {
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        // Preselects the filter by repeating its whole value, name and rules, rather than an index
        // into the list.
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.first()));
    }
    // A path as bytes with a closing NUL, as the portal takes it.
    QByteArray folder = QFile::encodeName(currentFolder());
    // QByteArray's own terminator is not part of its size and would not be sent, so the NUL is
    // appended as data: "/tmp" travels as five bytes.
    folder.append('\0');
    options.insert(QStringLiteral("current_folder"), folder);
    return options;
}

void PortalFileChooser::remember(const QString& path) {
    m_lastFolder = QFileInfo(path).absolutePath();
}

QCoro::Task<PortalRequest::Answer> PortalFileChooser::ask(QString method, QString title,
                                                          QVariantMap options) {
    // A default Answer has the outcome Failed, which sends the caller to the fallback dialog
    // instead of reporting a cancel.
    if (!usePortal())
        co_return PortalRequest::Answer{};
    // The vault is not locked while the owner is choosing a file.
    const BusyWork::Hold choosing;
    const QWindow* window = parentWindow();
    const QString parent =
        window ? parentWindowHandle(QGuiApplication::platformName(), window->winId()) : QString();
    // Lives in the coroutine's frame, so it keeps listening until the answer has come. The window
    // is used only before the wait and may close during it.
    PortalRequest request(m_bus);
    auto asking = request.ask(method, parent, title, options, callTimeoutMs);
    const PortalRequest::Answer answer = co_await asking;
    if (answer.outcome == PortalRequest::Outcome::Chosen)
        remember(answer.path);
    co_return answer;
}

QCoro::Task<std::optional<QString>> PortalFileChooser::saveFile(QString title, QString proposedName,
                                                                QStringList extensions) {
    QVariantMap options = commonOptions(extensions);
    options.insert(QStringLiteral("current_name"), proposedName);
    auto asking = ask(QStringLiteral("SaveFile"), title, options);
    const PortalRequest::Answer answer = co_await asking;
    if (answer.outcome == PortalRequest::Outcome::Chosen)
        co_return answer.path;
    if (answer.outcome == PortalRequest::Outcome::Cancelled)
        co_return std::nullopt;
    // Only Failed gets here; a cancel has returned above, so the owner is not shown a second
    // dialog after dismissing the first.
    auto own = m_fallback.saveFile(title, proposedName, extensions);
    const std::optional<QString> path = co_await own;
    co_return path;
}

QCoro::Task<std::optional<QString>> PortalFileChooser::pickFile(QString title, QStringList extensions) {
    QVariantMap options = commonOptions(extensions);
    // One path is all this method can return.
    options.insert(QStringLiteral("multiple"), false);
    auto asking = ask(QStringLiteral("OpenFile"), title, options);
    const PortalRequest::Answer answer = co_await asking;
    if (answer.outcome == PortalRequest::Outcome::Chosen)
        co_return answer.path;
    if (answer.outcome == PortalRequest::Outcome::Cancelled)
        co_return std::nullopt;
    auto own = m_fallback.pickFile(title, extensions);
    const std::optional<QString> path = co_await own;
    co_return path;
}
