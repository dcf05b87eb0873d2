import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The editor's multi-line notes field: outlined, a leading icon, a floating label, `lines` visible
// lines (scrolling beyond), Enter inserts a line break, the full right-click menu. Typing or pasting
// beyond maximumLength characters (as the owner sees them) is refused, as in the one-line fields;
// a longer text given through `text`, such as notes read from the vault, is shown whole.
Item {
    id: root

    property string label
    property string iconName
    // In characters as the owner sees them.
    property int maximumLength: 32767
    property int lines: 6
    // Shown and selectable, not changeable.
    property alias readOnly: area.readOnly
    // The notes as the owner's state holds them; every edit is announced through edited().
    property string text
    property alias area: area
    property alias menu: contextMenu

    // The owner changed the text to `text` (already fitted to the limit).
    signal edited(string text)

    readonly property bool raised: area.activeFocus || area.length > 0 || area.preeditText.length > 0

    implicitWidth: 280
    implicitHeight: scroller.height

    onTextChanged: {
        if (area.text !== text)
            area.text = text;
    }
    Component.onCompleted: area.text = text

    // An edit of the area: what it inserted is kept only as far as the limit allows.
    function takeEdit() {
        if (area.text === root.text)
            return;
        TextLimit.refuseExcess(area, root.text, root.maximumLength);
        root.edited(area.text);
    }

    FontMetrics {
        id: metrics
        font: area.font
    }

    ScrollView {
        id: scroller

        anchors.left: parent.left
        anchors.right: parent.right
        height: root.lines * metrics.lineSpacing + area.topPadding + area.bottomPadding
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        Accessible.name: root.label
        // The app's scroll bar, named after the field it scrolls.
        ScrollBar.vertical: AppScrollBar {
            parent: scroller
            x: scroller.mirrored ? 0 : scroller.width - width
            y: scroller.topPadding
            height: scroller.availableHeight
            Accessible.name: root.label
        }

        TextArea {
            id: area

            topPadding: 16
            bottomPadding: 16
            leftPadding: root.iconName.length > 0 ? 48 : 16
            rightPadding: 16
            font.pixelSize: 16
            wrapMode: TextArea.Wrap
            selectByMouse: true
            persistentSelection: true
            color: Theme.bodyText
            selectionColor: Theme.primary
            selectedTextColor: Theme.onPrimary
            inputMethodHints: Qt.ImhMultiLine
            onTextChanged: root.takeEdit()
            // Tab and Shift+Tab move the keyboard focus on (a text area would type a tab and keep it).
            Keys.onPressed: event => {
                const backward = event.key === Qt.Key_Backtab
                                 || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier));
                const forward = event.key === Qt.Key_Tab && !backward;
                if (!forward && !backward)
                    return;
                event.accepted = true;
                const next = area.nextItemInFocusChain(forward);
                if (next && next !== area)
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
            }
            Accessible.name: root.label

            background: FieldOutline {
                focused: area.activeFocus
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                cursorShape: Qt.IBeamCursor
                onPressed: mouse => {
                    area.forceActiveFocus();
                    contextMenu.openAt(mouse.x, mouse.y);
                }
            }
        }
    }

    // The label rests on the first line and does not glide.
    FieldLabel {
        anchors.left: parent.left
        anchors.right: parent.right
        label: root.label
        iconName: root.iconName
        raised: root.raised
        focused: area.activeFocus
        textLeft: area.leftPadding
        multiLine: true
        firstLineTop: area.topPadding
        animated: false
    }

    TextContextMenu {
        id: contextMenu
        target: area
    }
}
