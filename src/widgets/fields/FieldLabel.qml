import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// What an outlined field draws over its editor: the leading icon, the label (resting inside the
// field while it is empty and unfocused, raised onto the outline otherwise) and the cut-out that
// keeps the outline from running through the raised label. It lies over the editor's top: a
// one-line field centres the icon and the resting label on this item's height, a field of several
// lines sets their tops on its first line.
Item {
    id: parts

    property string label
    property string iconName
    property bool raised: false
    property bool hasError: false
    // The editor has the keyboard focus.
    property bool focused: false
    // Where the editor's text begins: the resting label starts there.
    property real textLeft: 16
    property bool multiLine: false
    property real firstLineTop: 16
    // The label glides between resting and raised.
    property bool animated: true

    MaterialIcon {
        visible: parts.iconName.length > 0
        name: parts.iconName
        x: 12
        y: parts.multiLine ? parts.firstLineTop : (parts.height - height) / 2
        color: parts.hasError ? Theme.error : Theme.onSurfaceVariant
    }

    Rectangle {
        // Cuts the outline behind the raised label.
        visible: parts.raised && parts.label.length > 0
        x: floating.x - 4
        y: floating.y
        width: floating.width + 8
        height: floating.height
        color: Material.backgroundColor
    }

    Label {
        id: floating

        text: parts.label
        x: parts.raised ? 12 : parts.textLeft
        y: parts.raised ? -height / 2 : parts.multiLine ? parts.firstLineTop : (parts.height - height) / 2
        font.pixelSize: parts.raised ? 12 : 16
        color: parts.hasError ? Theme.error : parts.focused ? Material.accent : Theme.onSurfaceVariant
        Accessible.ignored: true

        Behavior on y {
            enabled: parts.animated
            NumberAnimation {
                duration: 120
            }
        }
        Behavior on font.pixelSize {
            enabled: parts.animated
            NumberAnimation {
                duration: 120
            }
        }
    }
}
