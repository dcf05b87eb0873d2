/*
 * Filters the events of the object it is attached to and turns the presses that takes() accepts
 * into pressed().
 */
#include "widgets/focus/EnterKey.h"

#include <QKeyEvent>

EnterKey::EnterKey(QObject* parent) : QObject(parent) {
    // The item's key events pass here before its own handlers (and its Keys attached handlers).
    if (parent)
        parent->installEventFilter(this);
}

EnterKey* EnterKey::qmlAttachedProperties(QObject* object) {
    // The attached object becomes a child of `object`, so it is destroyed along with it.
    return new EnterKey(object);
}

void EnterKey::setSpace(bool space) {
    if (space == m_space)
        return;
    m_space = space;
    emit spaceChanged();
}

void EnterKey::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

bool EnterKey::takes(int key) const {
    // Key_Return is the main key and Key_Enter the one on the keypad. While disabled nothing is
    // taken, so the item handles its keys itself.
    return m_enabled && (key == Qt::Key_Return || key == Qt::Key_Enter || (m_space && key == Qt::Key_Space));
}

bool EnterKey::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent() || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!takes(key->key()))
        return false;
    key->accept();
    if (!key->isAutoRepeat())
        emit pressed();
    return true;
}
