import QtQuick

// Place anywhere in a screen: when the keyboard focus moves by Tab or Shift+Tab to an item
// inside `flickable`'s content, the content scrolls just enough to show that item. Focus given by
// a click or from code scrolls nothing.
Item {
    id: keeper

    required property Flickable flickable
    // Room kept above and below the focused item.
    property real margin: 8

    readonly property Item focusItem: Window.activeFocusItem

    function byKeyboard(item) {
        // Controls say how they got the focus; our own items (cards, cells) only get it by keyboard.
        return item.focusReason === undefined || item.focusReason === Qt.TabFocusReason
               || item.focusReason === Qt.BacktabFocusReason;
    }

    function reveal(item) {
        const content = flickable ? flickable.contentItem : null;
        if (!item || !content)
            return;
        let inside = item.parent;
        while (inside && inside !== content)
            inside = inside.parent;
        if (!byKeyboard(item))
            return;
        if (!inside) {
            // Tab went on past the end to a control above the list (the back arrow): the list
            // shows its top again, where the next Tab goes, so its first rows stay reachable.
            if (item.mapToItem(flickable, 0, 0).y + item.height <= 0)
                flickable.contentY = flickable.originY;
            return;
        }
        const box = item.mapToItem(content, 0, 0, item.width, item.height);
        let y = flickable.contentY;
        if (box.y - margin < y)
            y = box.y - margin;
        else if (box.y + box.height + margin > y + flickable.height)
            y = box.y + box.height + margin - flickable.height;
        const last = flickable.originY + Math.max(0, flickable.contentHeight - flickable.height);
        flickable.contentY = Math.max(flickable.originY, Math.min(last, y));
    }

    onFocusItemChanged: reveal(focusItem)
}
