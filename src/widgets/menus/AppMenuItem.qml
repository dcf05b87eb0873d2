import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// An entry of an AppMenu: the style's menu item, 48 px tall, with its hover (or keyboard
// highlight) and press feedback drawn on the entry in every scene graph (see StateLayer).
MenuItem {
    id: item

    implicitHeight: 48
    verticalPadding: 0
    // A screen reader's press chooses it like a click (Qt 6.4 does nothing), never while disabled or out of the window (beneath the lock).
    Accessible.onPressAction: {
        if (item.enabled && item.Window.window)
            item.clicked();
    }

    background: Item {
        implicitWidth: 200
        implicitHeight: 48

        StateLayer {
            anchors.fill: parent
            color: item.Material.foreground
            hovered: item.highlighted
            pressed: item.pressed
            pressPoint: mapFromItem(item, item.pressX, item.pressY)
            enabled: item.enabled
        }
    }
}
