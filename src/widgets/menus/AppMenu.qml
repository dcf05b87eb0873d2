import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The style's menu with its surface and shadow drawn by us: the style's own shadow needs a shader,
// which the software scene graph lacks (the whole menu surface would vanish there).
// Material 3's menu: the raised surface-container colour (apart from the page in both schemes,
// not only by its shadow), 4 px corners, 8 px above and below the entries, and never closer than
// 8 px to the window's edges.
Menu {
    id: menu

    margins: 8
    topPadding: 8
    bottomPadding: 8
    Material.background: Theme.surfaceContainer
    Material.foreground: Theme.onSurface

    background: Rectangle {
        objectName: "menuBackground"
        implicitWidth: 200
        implicitHeight: 48
        radius: 4
        color: Theme.surfaceContainer

        ElevationShadow {
            anchors.fill: parent
            anchors.margins: -extent
            z: -1
            elevation: 8
            radius: parent.radius
        }
    }
}
