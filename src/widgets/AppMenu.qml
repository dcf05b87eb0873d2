import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The style's menu with its surface and shadow drawn by us: the style's own shadow needs a shader,
// which the software scene graph lacks (the whole menu surface would vanish there).
Menu {
    id: menu

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: menu.Material.menuItemHeight
        radius: 3
        color: menu.Material.dialogColor

        ElevationShadow {
            anchors.fill: parent
            anchors.margins: -extent
            z: -1
            elevation: 8
            radius: parent.radius
        }
    }
}
