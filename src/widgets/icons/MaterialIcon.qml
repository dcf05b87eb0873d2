import QtQuick
import QtQuick.Controls.Material
import Tessely

// One glyph of the Material Icons font, chosen by its ligature name ("lock", "visibility_off" …).
Text {
    id: icon

    property string name
    property real size: 24

    text: name
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Material.foreground
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    Accessible.ignored: true
}
