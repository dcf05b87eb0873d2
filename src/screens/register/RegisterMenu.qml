import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// Register's overflow menu: import a vault, or reset everything.
AppMenu {
    id: menu

    signal importChosen
    signal resetChosen

    y: parent ? parent.height : 0

    AppMenuItem {
        objectName: "importItem"
        text: "Import"
        Accessible.name: text
        onTriggered: menu.importChosen()
    }
    AppMenuItem {
        objectName: "resetItem"
        text: "RESET"
        Material.foreground: Theme.danger
        Accessible.name: text
        onTriggered: menu.resetChosen()
    }
}
