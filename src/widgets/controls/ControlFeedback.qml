import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Tessely

// The hover, focus and press feedback of a button-like control (a row, an entry, an icon button, a
// menu item, a grid cell), drawn on it and clipped to its shape. Put it in the control's background
// (or make it the background), sized and rounded like the shape the owner sees.
StateLayer {
    id: layer

    required property T.AbstractButton control

    color: control.Material.foreground
    hovered: control.hovered
    focused: control.visualFocus
    pressed: control.pressed
    // The press point (the centre for a press by keyboard) in the layer's own coordinates.
    pressPoint: layer.mapFromItem(control, control.pressX, control.pressY)
    enabled: control.enabled
}
