pragma ComponentBehavior: Bound
// Bound: the delegate below reaches ids of this file (views build bound delegates in Qt 6.4).

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The "Find" dialog over Home: a field and, under it, the matching tiles (icon, name, user name,
// category), the first highlighted. Up/Down and Tab move the highlight; Enter or a click opens the
// tile in the editor as a tap on its card does; Ctrl+C copies its password, Ctrl+B its user
// name and Ctrl+T its one-time code, and close the dialog; Esc or a tap outside closes it and leaves Home as it was.
AppDialog {
    id: dialog

    required property HomeState home
    readonly property FindState finder: home.finder

    name: "find"
    title: "Find"
    objectName: "findDialog"
    // The field has the keys from the moment the dialog opens: what is typed on goes into it.
    focus: true
    // High in the window, so the results have room to grow beneath the field.
    anchors.centerIn: undefined
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.min(64, Math.max(0, (parent.height - height) / 2)) : 0
    implicitWidth: 520
    leftPadding: 16
    rightPadding: 16

    // Opens with `text` as the query (the first key typed on Home, or nothing).
    function start(text) {
        home.startFind(text);
        field.text = text;
        open();
    }

    function openHighlighted() {
        const row = finder.currentIndex;
        if (row < 0)
            return;
        close();
        home.openFound(row);
    }

    // The item that had the keys before (a card, or Home itself) has them again after, so typing on
    // Home goes on opening the finder; not once the editor is on top.
    property Item returnFocus: null
    onAboutToShow: returnFocus = parent ? parent.Window.activeFocusItem : null
    onClosed: {
        const target = returnFocus && returnFocus.visible ? returnFocus : parent;
        returnFocus = null;
        if (target && Navigator.topScreen === Screens.Home && !target.activeFocus)
            target.forceActiveFocus();
    }

    onOpened: {
        field.forceActiveFocus();
        field.field.cursorPosition = field.text.length;
    }

    contentItem: Item { // qmllint disable deferred-property-id
        id: column

        readonly property real spacing: 8

        implicitWidth: 488
        implicitHeight: field.implicitHeight + spacing + results.implicitHeight

        OutlinedField {
            id: field
            objectName: "findField"
            focus: true
            width: column.width
            label: "Find a tile"
            iconName: "search"
            keysForwardTo: [keys]
            onTextChanged: dialog.finder.query = text
            onAccepted: dialog.openHighlighted()
        }

        // The finder's keys, seen before the field takes them.
        Item {
            id: keys
            Keys.onPressed: event => {
                const control = (event.modifiers & Qt.ControlModifier) !== 0;
                const shift = (event.modifiers & Qt.ShiftModifier) !== 0;
                if (event.key === Qt.Key_Down || (event.key === Qt.Key_Tab && !shift && !control)) {
                    dialog.finder.moveHighlight(1);
                } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Backtab || (event.key === Qt.Key_Tab && shift)) {
                    dialog.finder.moveHighlight(-1);
                } else if (event.key === Qt.Key_PageDown) {
                    dialog.finder.moveHighlight(Math.max(1, Math.floor(list.height / 56) - 1));
                } else if (event.key === Qt.Key_PageUp) {
                    dialog.finder.moveHighlight(-Math.max(1, Math.floor(list.height / 56) - 1));
                } else if (control && event.key === Qt.Key_C && dialog.finder.currentIndex >= 0 && field.field.selectedText.length === 0) {
                    const row = dialog.finder.currentIndex;
                    dialog.close();
                    dialog.home.copyFoundPassword(row);
                } else if (control && event.key === Qt.Key_B && dialog.finder.currentIndex >= 0) {
                    const row = dialog.finder.currentIndex;
                    dialog.close();
                    dialog.home.copyFoundUsername(row);
                } else if (control && event.key === Qt.Key_T && dialog.finder.currentIndex >= 0) {
                    const row = dialog.finder.currentIndex;
                    dialog.close();
                    dialog.home.copyFoundOneTimeCode(row);
                } else {
                    return;
                }
                event.accepted = true;
            }
        }

        Item {
            id: results
            y: field.height + column.spacing
            width: column.width
            height: column.height - y
            // Room for six rows whatever the query finds: the dialog keeps its size while the
            // results change, so a key redraws only the rows that changed, never the whole dialog.
            implicitHeight: 6 * 56

            Label {
                id: empty
                objectName: "findNothing"
                visible: dialog.finder.count === 0
                anchors.centerIn: parent
                text: "No tile matches."
                color: Theme.onSurfaceVariant
            }

            ListView {
                id: list
                objectName: "findResults"
                anchors.fill: parent
                clip: true
                model: dialog.finder
                currentIndex: dialog.finder.currentIndex
                highlightMoveDuration: 0
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                ScrollBar.vertical: ScrollBar {
                    Accessible.name: "Results"
                }

                delegate: ItemDelegate {
                    id: row

                    required property int index
                    required property string name
                    required property string username
                    required property string category
                    required property real iconCode

                    objectName: "findRow_" + index
                    width: ListView.view.width
                    height: 56
                    focusPolicy: Qt.NoFocus
                    highlighted: ListView.isCurrentItem
                    Accessible.name: name
                    // A screen reader's press opens the tile as a click does (Qt 6.4's delegate does
                    // nothing), never while the row is disabled or out of the window.
                    Accessible.onPressAction: {
                        if (row.enabled && row.Window.window)
                            row.clicked();
                    }
                    onClicked: {
                        dialog.finder.currentIndex = index;
                        dialog.openHighlighted();
                    }

                    background: Rectangle {
                        radius: 12
                        color: row.highlighted ? Theme.primaryContainer : "transparent"
                    }

                    // Ids make this content built at once instead of deferred (the linter's note),
                    // as meant: it replaces the style's content, which is then never built.
                    contentItem: Row { // qmllint disable deferred-property-id
                        spacing: 12
                        TileIcon {
                            iconCode: row.iconCode
                            size: 32
                            anchors.verticalCenter: parent.verticalCenter
                            color: row.highlighted ? Theme.onPrimaryContainer : Material.foreground
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.availableWidth - 44 - categoryLabel.width - 12
                            Label {
                                objectName: "findRowName"
                                width: parent.width
                                text: row.name
                                font.pixelSize: 16
                                elide: Label.ElideRight
                                textFormat: Text.PlainText
                                color: row.highlighted ? Theme.onPrimaryContainer : Theme.onSurface
                            }
                            Label {
                                objectName: "findRowUsername"
                                width: parent.width
                                text: row.username
                                font.pixelSize: 13
                                elide: Label.ElideRight
                                textFormat: Text.PlainText
                                color: row.highlighted ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
                            }
                        }
                        Label {
                            id: categoryLabel
                            objectName: "findRowCategory"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, row.availableWidth * 0.3)
                            text: row.category
                            font.pixelSize: 12
                            elide: Label.ElideRight
                            textFormat: Text.PlainText
                            color: row.highlighted ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
