/*
 * Sends one file chooser call to the portal and waits for the Response signal that carries its
 * answer. ask subscribes to the predicted request path, watches for the portal leaving the bus,
 * and only then makes the call. The signal, the watcher and a failed call all end in finish, which
 * completes m_answer and so resumes ask. An object serves one question, as it has a single
 * completion.
 */
#include "platform/filechooser/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QUrl>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

QString nextToken() {
    // Counting up gives each request of this process its own path, so one question's answer can't
    // reach another's listener.
    static int counter = 0;
    return QStringLiteral("tessely%1").arg(++counter);
}
} // namespace

PortalRequest::PortalRequest(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {}

QString PortalRequest::requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    // Dots are not allowed in a D-Bus object path. Unique name ":1.42" with token "tessely3" gives
    // "/org/freedesktop/portal/desktop/request/1_42/tessely3".
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token);
}

PortalRequest::Answer PortalRequest::parse(uint response, const QVariantMap& results) {
    if (response == 1)
        return {Outcome::Cancelled, QString()};
    if (response != 0)
        return {};
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    if (uris.isEmpty())
        return {};
    const QUrl url(uris.first());
    // A URI that is not a local file counts as a failure, since callers expect a path they can
    // open.
    if (!url.isLocalFile() || url.toLocalFile().isEmpty())
        return {};
    return {Outcome::Chosen, url.toLocalFile()};
}

void PortalRequest::listen(const QString& path) {
    // When the portal names the predicted path, the subscription stays untouched; otherwise the
    // old one is dropped, so just one path is heard at a time.
    if (path == m_listening)
        return;
    if (!m_listening.isEmpty())
        m_bus.disconnect(kService, m_listening, kRequest, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
    m_listening = path;
    m_bus.connect(kService, path, kRequest, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::onResponse(uint response, const QVariantMap& results) {
    // With quickEndMs at 1000, response 2 after 400 ms goes through parse as Failed and brings up
    // the fallback, while after 5000 ms it is a cancel. isValid comes first because elapsed means
    // nothing on a timer that was not started.
    if (response == 2 && m_asked.isValid() && m_asked.elapsed() >= quickEndMs) {
        finish({Outcome::Cancelled, QString()});
        return;
    }
    finish(parse(response, results));
}

void PortalRequest::finish(Answer answer) {
    m_answer.complete(std::move(answer));
}

QCoro::Task<PortalRequest::Answer> PortalRequest::ask(QString method, QString parentWindow, QString title,
                                                      QVariantMap options, int callTimeoutMs) {
    if (!m_bus.isConnected())
        co_return Answer{};
    const QString token = nextToken();
    options.insert(QStringLiteral("handle_token"), token);
    // Must come before the call, or a Response sent ahead of the method's reply could be missed.
    listen(requestPath(m_bus.baseService(), token));

    // A portal that leaves the bus (it ended, or crashed) answers nothing any more.
    auto* watcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { finish({}); });

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call << parentWindow << title << options;
    m_asked.start();
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    // This reply only hands over the request's path; the owner's choice comes later in the signal.
    // An error here means no signal will follow, so the wait is ended at once.
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) {
        reply->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> handle = *reply;
        if (handle.isError()) {
            finish({});
            return;
        }
        // An older portal ignores the token: its answer comes on the path it names.
        listen(handle.value().path());
    });

    auto answered = m_answer.wait();
    Answer answer = co_await answered;
    co_return answer;
}
