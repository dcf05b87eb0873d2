#pragma once

#include "async/Completion.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QJSEngine;

// Between the desktop file chooser (C++) and the file dialog hosted by the QML shell. C++ asks
// through requestSave/requestOpen; the shell's host sees saveRequested/openRequested, opens the
// dialog and answers with answer(id, url, folder) or cancel(id). Without a host every request is
// answered "cancelled" at once.
class FileDialogBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static FileDialogBridge* instance();
    static FileDialogBridge* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<std::optional<QString>> requestSave(QString title, QString proposedName,
                                                    QStringList extensions);
    QCoro::Task<std::optional<QString>> requestOpen(QString title, QStringList extensions);

    // `folder` is the folder the dialog showed when the owner accepted, when known.
    Q_INVOKABLE void answer(int id, const QUrl& url, const QUrl& folder = QUrl());
    Q_INVOKABLE void cancel(int id);
    // The host registers itself when it is created and leaves when destroyed.
    Q_INVOKABLE void setHostReady(bool ready);
    bool hostReady() const { return m_hostReady; }

    // "Vault files (*.db)" for {"db"}, "CSV files (*.csv)" for {"csv"}; "All files (*)" when no
    // extension is given.
    static QStringList nameFilters(const QStringList& extensions);
    // The local path of a dialog's answer: file:// URLs and scheme-less paths, and a phone's
    // content:// URIs as they are. Empty when the URL names nothing the file classes can open. A
    // dialog that answers the shown folder, a slash and the typed text has an absolute path typed
    // there (".../folder//abs/path") taken as the owner typed it.
    static QString toLocalPath(const QUrl& url, const QUrl& folder = QUrl());

signals:
    void saveRequested(int id, const QString& title, const QString& proposedName,
                       const QStringList& nameFilters);
    void openRequested(int id, const QString& title, const QStringList& nameFilters);

private:
    explicit FileDialogBridge(QObject* parent = nullptr);
    ~FileDialogBridge() override;
    using Answer = Completion<std::optional<QString>>;
    // A new request's id and the wait for its answer.
    std::pair<int, QCoro::Task<std::optional<QString>>> begin();
    void finish(int id, std::optional<QString> result);

    // Requests shown by the host and not answered yet. An answer left out when the bridge goes
    // away is "cancelled" (the completion's default).
    QHash<int, Answer> m_pending;
    int m_nextId = 1;
    bool m_hostReady = false;
};
