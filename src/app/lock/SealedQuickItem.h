#pragma once

#include <QAccessible>
#include <QtQuick/private/qaccessiblequickitem_p.h>

class QQuickItem;

// Qt Quick's accessibility interface of an item, refusing every change asked through it while the
// item is sealed: out of the window (the screens and popups beneath the lock screen are) or
// disabled. Then no action is done, no value or text is set and no selection or cursor moves,
// whoever asks: an accessibility client that kept a reference from before the lock included.
// Reading is left to Qt Quick.
class SealedQuickItem : public QAccessibleQuickItem {
public:
    explicit SealedQuickItem(QQuickItem* item) : QAccessibleQuickItem(item) {}

    // Puts this interface before Qt Quick's for every item that has one. Once the application
    // object exists, before any QML is loaded; calling it again changes nothing.
    static void install();

    void setText(QAccessible::Text type, const QString& text) override;
    void doAction(const QString& actionName) override;
    void setCurrentValue(const QVariant& value) override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    void setCursorPosition(int position) override;

protected:
    bool sealed() const;
};
