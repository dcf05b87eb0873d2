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
