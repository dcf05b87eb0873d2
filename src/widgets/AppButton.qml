import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// A Material 3 button that Enter/Return presses as well as Space (Qt's buttons take only Space), so
// a button that has the keyboard focus acts on either key like a click.
// - A text button (flat, or neither flat nor highlighted): its text in the primary colour, or in
//   the colour an instance gives Material.foreground (the red of destructive choices).
// - A filled button (highlighted): on-primary text on the primary colour; `floating` raises it
//   above the content under it.
// Both are pill-shaped and show hover, focus and press as a tint of their text colour.
Button {
    id: button

    readonly property bool filled: highlighted && !flat
    property bool floating: false
    readonly property color textColor: !enabled ? Theme.disabledContent
                                       : filled ? Theme.onPrimary : Material.foreground

    Material.foreground: Theme.primary
    topInset: 4
    bottomInset: 4
    horizontalPadding: filled ? 24 : 12

    EnterKey.onPressed: button.clicked()

    contentItem: Text {
        objectName: "buttonText"
        text: button.text
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    background: Rectangle {
        objectName: "buttonBackground"
        implicitWidth: 64
        implicitHeight: button.Material.buttonHeight - 8
        radius: height / 2
        color: !button.filled ? "transparent" : button.enabled ? Theme.primary : Theme.disabledContainer

        // The state layer: hover and keyboard focus 8 %, press 12 %.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.textColor
            opacity: !button.enabled ? 0 : button.down ? 0.12 : button.hovered || button.visualFocus ? 0.08 : 0
        }

        ElevationShadow {
            visible: button.floating && button.enabled
            anchors.fill: parent
            anchors.margins: -extent
            z: -1
            elevation: button.down ? 8 : 6
            radius: parent.radius
        }
    }
}
