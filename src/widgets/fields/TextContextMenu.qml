import QtQuick
import QtQuick.Controls
import Tessely

// The right-click menu of our text fields (Qt Quick's TextField has none). While `masked`, the
// menu offers only Paste and Select all, so a hidden password can't be copied out.
AppMenu {
    id: menu

    // The text item the entries act on (a TextField or a TextArea).
    property Item target
    property bool masked: false
    // Copy and Cut go to the clipboard marked secret (a shown password).
    property bool secret: false

    // Texts of the entries offered right now, top to bottom (also what tests read).
    function entries() {
        const names = [];
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i);
            if (item && item.visible)
                names.push(item.text);
        }
        return names;
    }

    function openAt(x, y) {
        popup(target, x, y);
    }

    // Cut of a shown password: copied marked secret, then the selection removed.
    function cutSecret() {
        ClipboardService.copySecret(target.selectedText); // qmllint disable type
        target.remove(target.selectionStart, target.selectionEnd); // qmllint disable type
    }

    function act(action) {
        if (!target)
            return;
        action();
        target.forceActiveFocus();
    }

    // The entries read members that a TextField and a TextArea share (selectedText, readOnly,
    // canPaste, length) but that their common type, Item, lacks, so the linter cannot find them.
    AppMenuItem {
        text: "Copy"
        Accessible.name: text
        visible: !menu.masked
        height: visible ? implicitHeight : 0
        enabled: !!menu.target && menu.target.selectedText.length > 0 // qmllint disable type
        onTriggered: menu.act(() => menu.secret ? ClipboardService.copySecret(menu.target.selectedText) : menu.target.copy()) // qmllint disable type
    }
    AppMenuItem {
        text: "Cut"
        Accessible.name: text
        visible: !menu.masked
        height: visible ? implicitHeight : 0
        enabled: !!menu.target && !menu.target.readOnly && menu.target.selectedText.length > 0 // qmllint disable type
        onTriggered: menu.act(() => menu.secret ? menu.cutSecret() : menu.target.cut())
    }
    AppMenuItem {
        text: "Paste"
        Accessible.name: text
        enabled: !!menu.target && !menu.target.readOnly && menu.target.canPaste // qmllint disable type
        onTriggered: menu.act(() => menu.target.paste())
    }
    AppMenuItem {
        text: "Select all"
        Accessible.name: text
        enabled: !!menu.target && menu.target.length > 0 // qmllint disable type
        onTriggered: menu.act(() => menu.target.selectAll())
    }
}
