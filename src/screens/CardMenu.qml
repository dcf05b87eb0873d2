import QtQuick
import QtQuick.Controls
import Tessely

// A card's context menu (right-click, the Menu key or Shift+F10 on a focused card): "Open",
// "Copy user name", "Copy password".
AppMenu {
    id: menu

    required property HomeState home
    required property TileListModel list
    property int row: -1

    function openAt(item, x, y, row) {
        menu.row = row;
        popup(item, x, y);
    }

    MenuItem {
        objectName: "cardMenuOpen"
        text: "Open"
        Accessible.name: text
        onTriggered: menu.home.tapCard(menu.list, menu.row)
    }
    MenuItem {
        objectName: "cardMenuCopyUsername"
        text: "Copy user name"
        Accessible.name: text
        onTriggered: menu.home.copyUsername(menu.list, menu.row)
    }
    MenuItem {
        objectName: "cardMenuCopyPassword"
        text: "Copy password"
        Accessible.name: text
        onTriggered: menu.home.copyPassword(menu.list, menu.row)
    }
}
