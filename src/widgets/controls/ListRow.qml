import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// A row of a list or a panel (a Settings row, a drawer entry, an option of the generator): the
// style's item delegate, with the hover, focus and press feedback drawn on the row itself in every
// scene graph (see StateLayer). `shapeRadius` rounds the row's highlight (a drawer entry's pill).
ItemDelegate {
    id: row

    // A screen reader's press clicks it (Qt 6.4 does not), never while it is disabled or out of the window (beneath the lock).
    Accessible.onPressAction: {
        if (row.enabled && row.Window.window)
            row.clicked();
    }

    property real shapeRadius: 0

    background: Rectangle {
        implicitHeight: 48
        radius: row.shapeRadius
        color: row.highlighted ? Theme.secondaryContainer : "transparent"

        ControlFeedback {
            control: row
            anchors.fill: parent
            radius: row.shapeRadius
        }
    }
}
