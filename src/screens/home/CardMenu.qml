import QtQuick
import QtQuick.Controls
import Tessely

// A card's context menu (right-click, the Menu key or Shift+F10 on a focused card): "Open",
// "Copy user name", "Copy password"; "Copy one-time code" when the tile's notes give one, and
// "Open web address" and "Copy web address" when they hold a web address line.
AppMenu {
    id: menu

    required property HomeState home
    required property TileListModel list
    property int row: -1
    property var offers: ({})

    function openAt(item, x, y, row) {
        menu.row = row;
        menu.offers = menu.home.cardOffers(menu.list, row);
        popup(item, x, y);
    }

    AppMenuItem {
        objectName: "cardMenuOpen"
        text: "Open"
        Accessible.name: text
        onTriggered: menu.home.tapCard(menu.list, menu.row)
    }
    AppMenuItem {
        objectName: "cardMenuCopyUsername"
        text: "Copy user name"
        Accessible.name: text
        onTriggered: menu.home.copyUsername(menu.list, menu.row)
    }
    AppMenuItem {
        objectName: "cardMenuCopyPassword"
        text: "Copy password"
        Accessible.name: text
        onTriggered: menu.home.copyPassword(menu.list, menu.row)
    }
    // Entries the tile does not offer are left out (no room kept).
    OfferedMenuItem {
        objectName: "cardMenuCopyOneTimeCode"
        text: "Copy one-time code"
        offered: menu.offers.oneTimeCode === true
        onTriggered: menu.home.copyOneTimeCode(menu.list, menu.row)
    }
    OfferedMenuItem {
        objectName: "cardMenuOpenWebAddress"
        text: "Open web address"
        offered: menu.offers.webAddress === true
        onTriggered: menu.home.openWebAddress(menu.list, menu.row)
    }
    OfferedMenuItem {
        objectName: "cardMenuCopyWebAddress"
        text: "Copy web address"
        offered: menu.offers.webAddress === true
        onTriggered: menu.home.copyWebAddress(menu.list, menu.row)
    }
}
