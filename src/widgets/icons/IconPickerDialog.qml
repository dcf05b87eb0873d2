pragma ComponentBehavior: Bound
// Bound: the delegate below reaches ids of this file. Qt 6.4 builds bound delegates of views and
// Repeaters, but refuses a bound component in a Loader or a list's header or footer: keep those
// out of this file.

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The icon picker's dialog. Place one in the screen that calls IconPicker::showIconPicker (the tile
// editor): it opens when the picker asks, reports a tapped cell with IconPicker.choose() and, once
// closed in any way (a cell, "Close", a tap outside, Escape/back, or dismissed by the Navigator),
// lets the waiting call go on with IconPicker.finish().
AppDialog {
    id: dialog

    // This dialog is the one the waiting call opened.
    property bool serving: false

    name: "iconPicker"
    title: "Pick an Icon"

    Connections {
        target: IconPicker
        function onOpenRequested() {
            dialog.serving = true;
            dialog.open();
        }
    }

    onClosed: {
        if (!serving)
            return;
        serving = false;
        IconPicker.finish();
    }
    Component.onDestruction: {
        if (serving)
            IconPicker.finish();
    }

    // The grid keeps its 320 px box at the smallest window width.
    leftPadding: 16
    rightPadding: 16

    // The grid's box (320 by 400 where the window has room, smaller where it has not: the grid
    // scrolls) and, beside it, a gutter for the scroll bar, which so never covers a glyph.
    // Ids make this content built at once instead of deferred (the linter's note), as meant: it
    // replaces the style's content, which is then never built.
    contentItem: Item { // qmllint disable deferred-property-id
        id: frame

        readonly property real gutter: bar.width

        implicitWidth: 320 + gutter
        implicitHeight: 400

        Item {
            id: box
            objectName: "iconBox"
            width: frame.width - frame.gutter
            height: frame.height
            clip: true

            GridView {
                id: grid
                objectName: "iconGrid"

                readonly property int gap: 10
                readonly property int maxCell: 60
                readonly property int columns: Math.ceil(box.width / (maxCell + gap))
                // Square cells filling the row, with `gap` between them; the trailing gap lies outside
                // the box.
                readonly property real cellSize: (box.width - gap * (columns - 1)) / columns

                // Only whole rows: the grid is as tall as the rows that fit in the box (less the
                // gap under the last), so no row shows cut in half at its foot.
                readonly property int rowsShown: Math.max(1, Math.floor((box.height + gap) / cellHeight))
                width: box.width + gap
                height: Math.min(box.height, rowsShown * cellHeight - gap)
                cellWidth: cellSize + gap
                cellHeight: cellSize + gap
                boundsBehavior: Flickable.StopAtBounds
                model: IconPicker.entries
                ScrollBar.vertical: AppScrollBar {
                    id: bar
                    objectName: "iconScrollBar"
                    parent: frame
                    // Always in sight while there is more to scroll to.
                    policy: grid.contentHeight > grid.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                    Accessible.name: dialog.title
                    x: frame.width - width
                    y: 0
                    height: grid.height
                }

                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    width: grid.cellSize
                    height: grid.cellSize
                    // The view keeps cells made beyond the box; a cell whose middle lies outside
                    // the box is left out of the accessibility tree, so nothing reports a place
                    // that a click would not reach.
                    readonly property bool inView: y + height / 2 >= grid.contentY
                                                   && y + height / 2 <= grid.contentY + box.height

                    // Tab follows the order of the items in the grid's content, which is the order the
                    // view made them in: keep them in list order (reading order, row by row).
                    function keepTabOrder() {
                        FocusOrder.keepInListOrder(cell, grid.itemAtIndex(index - 1), grid.itemAtIndex(index + 1));
                    }
                    Component.onCompleted: keepTabOrder()
                    onParentChanged: keepTabOrder()

                    // The keyboard focus frame.
                    Rectangle {
                        objectName: "focusFrame"
                        anchors.fill: parent
                        anchors.margins: 4
                        visible: iconButton.activeFocus
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.primary
                        radius: 8
                    }

                    ToolButton {
                        id: iconButton
                        objectName: "iconCell" + cell.index
                        anchors.fill: parent
                        anchors.margins: 10
                        padding: 0
                        // Reached by Tab (a click does not take the focus); Space or Enter picks it.
                        focusPolicy: Qt.TabFocus
                        EnterKey.onPressed: iconButton.clicked()
                        onActiveFocusChanged: {
                            if (activeFocus)
                                grid.positionViewAtIndex(cell.index, GridView.Contain);
                        }
                        Accessible.name: cell.modelData.name
                        Accessible.ignored: !cell.inView
                        // A screen reader's press picks the icon as a click does, never while the
                        // cell is disabled or out of the window.
                        Accessible.onPressAction: {
                            if (iconButton.enabled && iconButton.Window.window)
                                iconButton.clicked();
                        }
                        background: ControlFeedback {
                            control: iconButton
                            radius: 8
                        }
                        contentItem: Text {
                            text: cell.modelData.glyph
                            font.family: Theme.iconFontFamily
                            font.pixelSize: 30
                            color: dialog.Material.foreground
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            textFormat: Text.PlainText
                        }
                        onClicked: {
                            IconPicker.choose(cell.modelData.code);
                            dialog.close();
                        }
                    }
                }
            }
        }
    }

    // "Close" at the right, where the other dialogs have their buttons, 20 px above and below it.
    footer: Item {
        implicitWidth: 320
        implicitHeight: closeButton.height + 40

        AppButton {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: 150
            height: 50
            text: "Close"
            font.capitalization: Font.MixedCase
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }
    }
}
