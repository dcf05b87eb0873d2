import QtQuick
import QtQuick.Controls.Material
import Tessely

// Draws a stored tile icon (its iconCode) with the embedded icon font; a code point outside the
// offered set draws a neutral glyph.
Text {
    id: icon

    // Qt 6.4's linter knows no 64-bit integer type (qint64); the engine reads it as a number.
    property real iconCode: IconPicker.personCode // qmllint disable type
    property real size: 24

    text: IconPicker.glyphFor(iconCode)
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
