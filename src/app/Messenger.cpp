/*
 * Shows texts one at a time: show() displays a text at once, or queues it while another is up, and
 * dismiss() moves on to the next. One signal, currentChanged(), covers both the text and the
 * showing flag.
 */
#include "app/Messenger.h"

Messenger::Messenger(QObject* parent) : QObject(parent) {}

Messenger* Messenger::instance() {
    static Messenger* messenger = new Messenger();
    return messenger;
}

Messenger* Messenger::create(QQmlEngine*, QJSEngine*) {
    Messenger* messenger = instance();
    // Otherwise the QML engine would own the shared instance and delete it.
    QQmlEngine::setObjectOwnership(messenger, QQmlEngine::CppOwnership);
    return messenger;
}

void Messenger::show(const QString& text) {
    m_history << text;
    if (m_showing) {
        m_queue << text;
        return;
    }
    m_current = text;
    m_showing = true;
    emit currentChanged();
}

void Messenger::dismiss() {
    if (!m_queue.isEmpty()) {
        m_current = m_queue.takeFirst();
        m_showing = true;
    } else {
        m_showing = false;
    }
    emit currentChanged();
}

QString Messenger::current() const {
    // m_current keeps the last text after dismissal, so the flag decides.
    return m_showing ? m_current : QString();
}

bool Messenger::showing() const {
    return m_showing;
}

void Messenger::clear() {
    m_queue.clear();
    m_history.clear();
    m_showing = false;
    m_current.clear();
    emit currentChanged();
}

void Messenger::setDurationMs(int ms) {
    if (ms == m_durationMs)
        return;
    m_durationMs = ms;
    emit durationMsChanged();
}
