#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>

class QJSEngine;

// The one application-wide message area: floating snack-bar messages, shown one at a time in the
// order given, over whatever screen is on top. A message may carry one action button ("UNDO").
class Messenger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    // The shown message's action button text; empty for a message without one.
    Q_PROPERTY(QString actionText READ actionText NOTIFY currentChanged)
    // How long the shown message stays: durationMs, or actionDurationMs for one with an action.
    Q_PROPERTY(int currentDurationMs READ currentDurationMs NOTIFY currentDurationMsChanged)
    // How long each message shows: 4 s (tests shorten it).
    Q_PROPERTY(int durationMs READ durationMs WRITE setDurationMs NOTIFY durationMsChanged)
    // How long a message with an action shows: 10 s (tests shorten it).
    Q_PROPERTY(int actionDurationMs READ actionDurationMs WRITE setActionDurationMs NOTIFY durationMsChanged)

public:
    using Callback = std::function<void()>;

    static Messenger* instance();
    static Messenger* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void show(const QString& text);
    // A message with an action button labelled `action`. `onAction` runs when the button is pressed
    // (triggerAction); `onGone` when the message leaves without it (timed out, dismissed, replaced,
    // withdrawn or cleared). A message with an action takes the place of a shown one that has an
    // action too, at once. Answers a number that names the message for withdraw().
    int showWithAction(const QString& text, const QString& action, Callback onAction, Callback onGone);
    // The shown message is done (timed out or dismissed); the next queued one follows.
    Q_INVOKABLE void dismiss();
    // The action button of the shown message was pressed: the message goes and its action runs.
    // Nothing without an action.
    Q_INVOKABLE void triggerAction();
    // Takes the message named `id` away, shown or queued; its onGone runs.
    void withdraw(int id);

    QString current() const;
    bool showing() const;
    QString actionText() const;
    int currentDurationMs() const;
    int durationMs() const { return m_durationMs; }
    void setDurationMs(int ms);
    int actionDurationMs() const { return m_actionDurationMs; }
    void setActionDurationMs(int ms);
    // Every message shown in this run, oldest first (tests).
    QStringList history() const { return m_history; }
    Q_INVOKABLE void clear();

signals:
    void currentChanged();
    void durationMsChanged();
    void currentDurationMsChanged();

private:
    struct Message {
        int id = 0;
        QString text;
        QString action;
        Callback onAction;
        Callback onGone;
    };

    explicit Messenger(QObject* parent = nullptr);
    void enqueue(Message message);
    // Takes the shown message down and shows the next queued one; answers the one taken down.
    Message takeCurrent();
    void changed();

    QList<Message> m_queue;
    Message m_current;
    bool m_showing = false;
    int m_nextId = 1;
    int m_durationMs = 4000;
    int m_actionDurationMs = 10000;
    QStringList m_history;
};
