import QtQuick
import QtQuick.Controls
import Tessely

// Material 3's plain tooltip: a short text in the inverse-on-surface colour on the inverse surface,
// whatever text colour the window gives its content.
ToolTip {
    id: tip

    padding: 4
    horizontalPadding: 8
    font.pixelSize: 12

    contentItem: Text {
        objectName: "toolTipText"
        text: tip.text
        font: tip.font
        wrapMode: Text.Wrap
        color: Theme.inverseOnSurface
    }

    background: Rectangle {
        objectName: "toolTipBackground"
        implicitHeight: 24
        radius: 4
        color: Theme.inverseSurface
    }
}
