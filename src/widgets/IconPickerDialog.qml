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

    contentItem: Item {
        id: box
        implicitWidth: 320
        implicitHeight: 400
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

            width: box.width + gap
            height: box.height
            cellWidth: cellSize + gap
            cellHeight: cellSize + gap
            boundsBehavior: Flickable.StopAtBounds
            model: IconPicker.entries
            ScrollBar.vertical: ScrollBar {
                parent: box
                x: box.width - width
                y: 0
                height: box.height
            }

            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                width: grid.cellSize
                height: grid.cellSize

                ToolButton {
                    objectName: "iconCell" + cell.index
                    anchors.fill: parent
                    anchors.margins: 10
                    padding: 0
                    focusPolicy: Qt.NoFocus
                    Accessible.name: cell.modelData.name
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

    footer: Item {
        implicitWidth: 320
        implicitHeight: closeButton.height + 40

        Button {
            id: closeButton
            objectName: "closeButton"
            anchors.centerIn: parent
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
