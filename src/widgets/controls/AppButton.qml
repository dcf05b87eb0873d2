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
// Both are pill-shaped, at least 36 px tall (Material 3 at the desktop's compact density) with 14 px
// medium labels, and show hover, focus and press on the pill in their text colour (StateLayer).
Button {
    id: button

    readonly property bool filled: highlighted && !flat
    property bool floating: false
    readonly property color textColor: !enabled ? Theme.disabledContent
                                       : filled ? Theme.onPrimary : Material.foreground

    Material.foreground: Theme.primary
    font.pixelSize: 14
    font.weight: Font.Medium
    font.letterSpacing: 0.1
    topInset: 4
    bottomInset: 4
    horizontalPadding: filled ? 24 : 12

    EnterKey.onPressed: button.clicked()
    // A screen reader's press clicks it (Qt 6.4 does not), never while it is disabled or out of the window (beneath the lock).
    Accessible.onPressAction: {
        if (button.enabled && button.Window.window)
            button.clicked();
    }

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
        implicitHeight: 36
        radius: height / 2
        color: !button.filled ? "transparent" : button.enabled ? Theme.primary : Theme.disabledContainer

        ControlFeedback {
            objectName: "buttonFeedback"
            control: button
            anchors.fill: parent
            radius: parent.radius
            color: button.textColor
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
