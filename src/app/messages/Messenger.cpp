/*
 * Keeps one current message and a queue behind it. Messages come in through enqueue(), except that
 * one with an action replaces a shown one with an action directly. They leave through
 * takeCurrent(), withdraw() or clear(). Callbacks run last, after the state is settled and the
 * signals are sent, so a callback may itself show or withdraw messages.
 */
#include "app/messages/Messenger.h"

Messenger::Messenger(QObject* parent) : QObject(parent) {}

Messenger* Messenger::instance() {
    static Messenger* messenger = new Messenger();
    return messenger;
}

Messenger* Messenger::create(QQmlEngine*, QJSEngine*) {
    Messenger* messenger = instance();
    // Without this the QML engine could take ownership of the object and delete it while C++ still
    // uses it.
    QQmlEngine::setObjectOwnership(messenger, QQmlEngine::CppOwnership);
    return messenger;
}

void Messenger::changed() {
    emit currentChanged();
    emit currentDurationMsChanged();
}

void Messenger::show(const QString& text) {
    Message message;
    message.id = m_nextId++;
    message.text = text;
    enqueue(std::move(message));
}

int Messenger::showWithAction(const QString& text, const QString& action, Callback onAction,
                              Callback onGone) {
    // The values follow the order of Message's members, so reordering the struct would break this
    // line.
    Message message{m_nextId++, text, action, std::move(onAction), std::move(onGone)};
    // Read now, because `message` is moved from on both paths below.
    const int id = message.id;
    if (m_showing && !m_current.action.isEmpty()) {
        // The newer way back replaces the older one on the spot.
        m_history << text;
        Message old = std::move(m_current);
        m_current = std::move(message);
        changed();
        if (old.onGone)
            old.onGone();
        return id;
    }
    enqueue(std::move(message));
    return id;
}

void Messenger::enqueue(Message message) {
    m_history << message.text;
    if (m_showing) {
        m_queue << std::move(message);
        return;
    }
    m_current = std::move(message);
    m_showing = true;
    changed();
}

Messenger::Message Messenger::takeCurrent() {
    Message taken = std::move(m_current);
    // A moved-from message has no dependable content, so it is reset in case the queue is empty.
    m_current = Message();
    if (!m_queue.isEmpty()) {
        m_current = m_queue.takeFirst();
        m_showing = true;
    } else {
        m_showing = false;
    }
    changed();
    return taken;
}

void Messenger::dismiss() {
    if (!m_showing) {
        emit currentChanged();
        return;
    }
    Message gone = takeCurrent();
    if (gone.onGone)
        gone.onGone();
}

void Messenger::triggerAction() {
    if (!m_showing || m_current.action.isEmpty())
        return;
    // The message is out of m_current before its action runs, so the action can post a new one.
    // Its onGone is dropped unused.
    Message pressed = takeCurrent();
    if (pressed.onAction)
        pressed.onAction();
}

// An unknown or already gone id does nothing. Ids start at 1, which lets DeletionUndo use 0 for
// "no message".
void Messenger::withdraw(int id) {
    if (m_showing && m_current.id == id) {
        dismiss();
        return;
    }
    for (qsizetype i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).id == id) {
            // No signal is needed, since the shown message stays the same.
            Message gone = m_queue.takeAt(i);
            if (gone.onGone)
                gone.onGone();
            return;
        }
    }
}

QString Messenger::current() const {
    return m_showing ? m_current.text : QString();
}

bool Messenger::showing() const {
    return m_showing;
}

QString Messenger::actionText() const {
    return m_showing ? m_current.action : QString();
}

int Messenger::currentDurationMs() const {
    return m_showing && !m_current.action.isEmpty() ? m_actionDurationMs : m_durationMs;
}

void Messenger::clear() {
    // Everything is emptied before the callbacks run, so a message shown by one of them is not
    // cleared with the rest.
    QList<Message> gone = std::move(m_queue);
    m_queue.clear();
    if (m_showing)
        gone.prepend(std::move(m_current));
    m_current = Message();
    m_history.clear();
    m_showing = false;
    changed();
    for (Message& message : gone) {
        if (message.onGone)
            message.onGone();
    }
}

void Messenger::setDurationMs(int ms) {
    if (ms == m_durationMs)
        return;
    m_durationMs = ms;
    emit durationMsChanged();
    emit currentDurationMsChanged();
}

void Messenger::setActionDurationMs(int ms) {
    if (ms == m_actionDurationMs)
        return;
    m_actionDurationMs = ms;
    // Both duration properties share this notify signal.
    emit durationMsChanged();
    emit currentDurationMsChanged();
}
