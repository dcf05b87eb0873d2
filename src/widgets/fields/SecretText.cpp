#include "widgets/fields/SecretText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

namespace {
// The events through which a text field can change or publish its selection.
bool canSelect(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}
} // namespace

SecretText::SecretText(QObject* parent) : QObject(parent) {}

SecretText* SecretText::qmlAttachedProperties(QObject* object) {
    return new SecretText(object);
}

void SecretText::setSecret(bool secret) {
    if (secret == m_secret)
        return;
    m_secret = secret;
    if (parent()) {
        if (m_secret)
            parent()->installEventFilter(this);
        else
            parent()->removeEventFilter(this);
    }
    emit secretChanged();
}

bool SecretText::eventFilter(QObject* watched, QEvent* event) {
    if (m_delivering || watched != parent() || !m_secret || !canSelect(event->type()))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return false;

    // What the program itself holds in the selection is its own copy (no round trip to the X
    // server), and a string shares its buffer: this costs nothing per key.
    const bool owned = clipboard->ownsSelection();
    const QString before = owned ? clipboard->text(QClipboard::Selection) : QString();
    bool published = false;
    const auto watch =
        connect(clipboard, &QClipboard::selectionChanged, this, [&published] { published = true; });

    // The field handles the event as it would have: sent again, it passes the other filters once
    // more, and this one lets it through.
    // An event can end the field (Enter on Login opens Home), and this object with it; the watch
    // then ends with it too.
    const QPointer<SecretText> self(this);
    m_delivering = true;
    QCoreApplication::sendEvent(watched, event);
    if (self) {
        m_delivering = false;
        disconnect(watch);
    }

    // Still inside this event: no other program has been served the selection yet.
    if (published) {
        if (owned)
            clipboard->setText(before, QClipboard::Selection);
        else
            clipboard->clear(QClipboard::Selection);
    }
    return true;
}
