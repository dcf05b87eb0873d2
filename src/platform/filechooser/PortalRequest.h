#pragma once

#include "async/Completion.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One question to the desktop portal's file chooser (org.freedesktop.portal.FileChooser OpenFile
// or SaveFile) and its answer, which the portal sends later in the Response signal of the request
// object it names. The request's path is chosen beforehand (the handle_token option), so the
// answer is listened for before the question goes out.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        // Nothing usable came: no portal, an error, an answer without a local file, or the portal
        // left the bus before answering.
        Failed,
        Chosen,
        Cancelled,
    };
    struct Answer {
        Outcome outcome = Outcome::Failed;
        QString path;
    };

    explicit PortalRequest(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asks `method` with the parent window's handle ("x11:1a2b003", or empty), the title and the
    // options (handle_token is added); a call the portal does not take within callTimeoutMs fails.
    QCoro::Task<Answer> ask(QString method, QString parentWindow, QString title, QVariantMap options,
                            int callTimeoutMs);

    // The request path the portal gives a handle_token for a connection with this unique name.
    static QString requestPath(const QString& uniqueName, const QString& token);
    // What a Response says: 0 with a file:// URI is a choice, 1 a cancel, anything else a failure.
    static Answer parse(uint response, const QVariantMap& results);
    // Response 2 ("ended in some other way") is what the portal answers when its chooser failed,
    // and also when the owner closed the chooser (Escape, the window's close button). Coming
    // later than this after the question was taken, it is the owner's cancel.
    static constexpr int quickEndMs = 1000;

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void listen(const QString& path);
    void finish(Answer answer);

    QDBusConnection m_bus;
    QString m_listening;
    QElapsedTimer m_asked;
    Completion<Answer> m_answer;
};
