#include "app/lock/SealedQuickItem.h"

#include <QQuickItem>
#include <QtQuick/private/qquickitem_p.h>

namespace {

QAccessibleInterface* sealedItemFactory(const QString& /*className*/, QObject* object) {
    // Only for the items Qt Quick itself gives an interface (those that say they are accessible);
    // text inputs have theirs, which is sealed too.
    if (!object || !object->isQuickItemType() || object->inherits("QQuickTextInput"))
        return nullptr;
    auto* item = static_cast<QQuickItem*>(object);
    if (!QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new SealedQuickItem(item);
}

} // namespace

void SealedQuickItem::install() {
    // The factory installed last is asked first; installing the same one again does nothing.
    QAccessible::removeFactory(sealedItemFactory);
    QAccessible::installFactory(sealedItemFactory);
}

bool SealedQuickItem::sealed() const {
    const QQuickItem* own = item();
    return !own || !own->window() || !own->isEnabled();
}

void SealedQuickItem::setText(QAccessible::Text type, const QString& text) {
    if (!sealed())
        QAccessibleQuickItem::setText(type, text);
}

void SealedQuickItem::doAction(const QString& actionName) {
    if (!sealed())
        QAccessibleQuickItem::doAction(actionName);
}

void SealedQuickItem::setCurrentValue(const QVariant& value) {
    if (!sealed())
        QAccessibleQuickItem::setCurrentValue(value);
}

void SealedQuickItem::addSelection(int startOffset, int endOffset) {
    if (!sealed())
        QAccessibleQuickItem::addSelection(startOffset, endOffset);
}

void SealedQuickItem::removeSelection(int selectionIndex) {
    if (!sealed())
        QAccessibleQuickItem::removeSelection(selectionIndex);
}

void SealedQuickItem::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (!sealed())
        QAccessibleQuickItem::setSelection(selectionIndex, startOffset, endOffset);
}

void SealedQuickItem::setCursorPosition(int position) {
    if (!sealed())
        QAccessibleQuickItem::setCursorPosition(position);
}
