import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// One card of Home's lists: icon, name over user name, the favorite heart or, in delete mode, the
// check box. A tap goes to HomeState. In the full list the whole card is lifted by press-and-hold
// and dragged; the rows move live in the model and the drop reports (position before the lift,
// gap of the drop) to HomeState.reorderCardList.
MouseArea {
    id: slot

    // From the model.
    required property int index
    required property string name
    required property string username
    required property real iconCode
    required property bool favorite
    required property bool selected

    required property HomeState home
    required property TileListModel list
    property bool reorderable: false
    // Where the lifted card floats while it is dragged (the list view).
    property Item dragLayer: null

    property bool held: false
    property int startIndex: -1

    objectName: "titleID_" + index
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitWidth: 400
    height: 72
    drag.target: held ? content : undefined
    drag.axis: Drag.YAxis

    Accessible.role: Accessible.ListItem
    Accessible.name: name

    onClicked: home.tapCard(list, index)
    onPressAndHold: {
        if (!reorderable)
            return;
        startIndex = index;
        home.beginDrag();
        held = true;
    }
    onReleased: drop()
    onCanceled: drop()

    function drop() {
        if (!held)
            return;
        held = false;
        // The card stands at `index` now; as a gap over the list before the lift that is one
        // further down when it moved down.
        home.reorderCardList(startIndex, index > startIndex ? index + 1 : index);
    }

    // A plain Rectangle: a Pane would take the presses meant for the MouseArea.
    Rectangle {
        id: content

        width: slot.width
        height: slot.height
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: parent.horizontalCenter
        color: slot.held ? Theme.surfaceContainerHigh : "transparent"
        border.width: slot.held ? 1 : 0
        border.color: Theme.outlineVariant
        radius: 8

        Drag.active: slot.held
        Drag.source: slot
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        states: State {
            when: slot.held
            ParentChange {
                target: content
                parent: slot.dragLayer ? slot.dragLayer : slot
            }
            AnchorChanges {
                target: content
                anchors.horizontalCenter: undefined
                anchors.verticalCenter: undefined
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            spacing: 12

            TileIcon {
                objectName: "tileIcon"
                visible: slot.home.showTileIcon
                iconCode: slot.iconCode
                size: content.height - 16
                Layout.preferredWidth: size
                Layout.preferredHeight: size
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "tileName"
                    text: slot.name
                    font.pixelSize: 16
                    elide: Label.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "tileUsername"
                    text: slot.username
                    font.pixelSize: 14
                    opacity: 0.7
                    elide: Label.ElideRight
                    Layout.fillWidth: true
                }
            }
            IconButtonTip {
                objectName: "favoriteButton"
                visible: slot.home.heartShown
                iconName: "favorite"
                iconSize: 20
                iconColor: slot.favorite ? "#E57373" : "#9E9E9E"
                Accessible.name: slot.favorite ? "Favorite, on" : "Favorite, off"
                Layout.rightMargin: slot.home.heartGap
                onClicked: slot.home.tapFavorite(slot.list, slot.index)
            }
            AppCheckBox {
                objectName: "selectBox"
                visible: slot.home.deleteMode
                checked: slot.selected
                // The stored mark decides; the box never flips itself.
                nextCheckState: function () {
                    return checkState;
                }
                Accessible.name: slot.name
                Layout.rightMargin: slot.home.checkBoxGap
                onClicked: slot.home.tapCheckBox(slot.list, slot.index)
            }
        }
    }

    // A held card near the top or bottom edge scrolls the list, so it can go past the rows in view.
    Timer {
        readonly property real edge: 32
        interval: 16
        repeat: true
        running: slot.held && slot.dragLayer !== null
                 && (content.y < edge || content.y + content.height > slot.dragLayer.height - edge)
        onTriggered: {
            const list = slot.dragLayer;
            const top = list.originY;
            const bottom = Math.max(top, list.originY + list.contentHeight - list.height);
            const next = Math.max(top, Math.min(bottom, list.contentY + (content.y < edge ? -12 : 12)));
            if (next === list.contentY)
                return;
            list.contentY = next;
            // The card stands still while the rows pass under it: nudge it so the drag looks for
            // the row under it again.
            content.y += 0.5;
            content.y -= 0.5;
        }
    }

    DropArea {
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        enabled: slot.reorderable
        onEntered: drag => {
            const source = drag.source;
            if (source && source !== slot && source.held)
                slot.home.dragMove(source.index, slot.index);
        }
    }
}
