import QtQuick
import QtQuick.Controls.Material
import Tessely

// The outline of an outlined field, drawn as its editor's background: thin at rest, thick while
// the editor has the keyboard focus, in the error colour while the field shows an error.
Rectangle {
    property bool focused: false
    property bool error: false

    radius: 4
    color: "transparent"
    border.width: focused ? 2 : 1
    border.color: error ? Theme.error : focused ? Material.accent : Theme.outline
}
