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
    hoverEnabled: true
    // Keyboard: Tab reaches the card (then its heart or check box); Enter/Return or Space taps it.
    activeFocusOnTab: true

    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.onPressAction: {
        if (slot.enabled && slot.Window.window)
            slot.home.tapCard(slot.list, slot.index);
    }

    acceptedButtons: Qt.LeftButton | Qt.RightButton
    onClicked: mouse => {
        if (mouse.button === Qt.RightButton)
            openMenu(mouse.x, mouse.y);
        else
            home.tapCard(list, index);
    }
    // The card's menu and copy keys: the Menu key or Shift+F10 opens the menu (not in delete
    // mode), Ctrl+C copies the password, Ctrl+B the user name, Ctrl+T the one-time code.
    Keys.onPressed: event => {
        const control = event.modifiers & Qt.ControlModifier;
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))
            openMenu(width / 2, height / 2);
        else if (control && event.key === Qt.Key_C)
            home.copyPassword(list, index);
        else if (control && event.key === Qt.Key_B)
            home.copyUsername(list, index);
        else if (control && event.key === Qt.Key_T)
            home.copyOneTimeCode(list, index);
        else
            return;
        event.accepted = true;
    }
    function openMenu(x, y) {
        if (home.deleteMode)
            return;
        const menu = cardMenu.get();
        if (menu)
            menu.openAt(slot, x, y, index);
    }
    LazyPopup {
        id: cardMenu
        parentItem: slot
        source: ModuleTypes.url("CardMenu")
        properties: ({
                objectName: "cardMenu",
                home: slot.home,
                list: slot.list
            })
    }
    EnterKey.space: true
    EnterKey.onPressed: home.tapCard(list, index)
    onActiveFocusChanged: {
        if (activeFocus)
            reveal();
    }

    // Scrolls the list so that this card, which has the keyboard focus, is in view with the cards
    // next to it, so those are made and Tab and Shift+Tab can go on to them.
    function reveal() {
        const view = ListView.view;
        if (!view)
            return;
        if (index > 0)
            view.positionViewAtIndex(index - 1, ListView.Contain);
        if (index + 1 < view.count)
            view.positionViewAtIndex(index + 1, ListView.Contain);
        view.positionViewAtIndex(index, ListView.Contain);
        // The neighbours go right before and after this card among the view's items, whenever the
        // view made them.
        const before = view.itemAtIndex(index - 1);
        const after = view.itemAtIndex(index + 1);
        if (before)
            FocusOrder.keepInListOrder(before, null, slot);
        if (after)
            FocusOrder.keepInListOrder(after, slot, null);
    }

    // Tab follows the order of the items in the list's content, which is the order the view made
    // them in (scrolling up makes cards above the others after them): keep them in list order.
    function keepTabOrder() {
        // While the view is still placing a new card, only the card's parent (the view's content)
        // is set, not ListView.view.
        const content = slot.parent;
        const view = ListView.view ? ListView.view
                   : content && content.parent instanceof ListView ? content.parent
                   : null;
        if (view)
            FocusOrder.keepInListOrder(slot, view.itemAtIndex(index - 1), view.itemAtIndex(index + 1));
    }
    // The view sets the parent after the card is complete when it makes cards while scrolling.
    Component.onCompleted: keepTabOrder()
    onParentChanged: keepTabOrder()
    onIndexChanged: keepTabOrder()
    onPressAndHold: mouse => {
        if (!reorderable || mouse.button !== Qt.LeftButton)
            return;
        startIndex = index;
        home.order.beginDrag();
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

        // Hover, focus and press on the card itself (see StateLayer).
        StateLayer {
            objectName: "cardFeedback"
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            hovered: slot.containsMouse && !slot.held
            focused: slot.activeFocus
            pressed: slot.pressed && !slot.held
            pressPoint: Qt.point(slot.mouseX, slot.mouseY)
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
                    color: Theme.onSurfaceVariant
                    elide: Label.ElideRight
                    Layout.fillWidth: true
                }
            }
            IconButtonTip {
                objectName: "favoriteButton"
                visible: slot.home.flags.heartShown
                iconName: "favorite"
                iconSize: 20
                iconColor: slot.favorite ? "#E57373" : "#9E9E9E"
                Accessible.name: slot.favorite ? "Favorite, on" : "Favorite, off"
                Layout.rightMargin: slot.home.flags.heartGap
                onClicked: slot.home.tapFavorite(slot.list, slot.index)
                onActiveFocusChanged: {
                    if (activeFocus)
                        slot.reveal();
                }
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
                Layout.rightMargin: slot.home.flags.checkBoxGap
                onClicked: slot.home.tapCheckBox(slot.list, slot.index)
                onActiveFocusChanged: {
                    if (activeFocus)
                        slot.reveal();
                }
            }
        }
    }

    // The keyboard focus frame.
    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        anchors.margins: 2
        visible: slot.activeFocus
        color: "transparent"
        border.width: 2
        border.color: Theme.primary
        radius: 8
    }

    // A held card near the top or bottom edge scrolls the list, so it can go past the rows in view.
    EdgeScroll {
        flickable: slot.dragLayer
        active: slot.held
        itemY: content.y
        itemHeight: content.height
        onScrolled: {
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
                slot.home.order.dragMove(source.index, slot.index);
        }
    }
}
