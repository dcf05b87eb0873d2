import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tessely

// A check box drawn with the theme's check-box colour in every state (checked, unchecked,
// pressed, disabled): the outline when unchecked, the fill when checked.
CheckBox {
    id: control

    readonly property color fillColor: Theme.checkBoxFill

    Material.accent: fillColor
    Accessible.name: text

    // Enter/Return act like Space: the box takes its next state (when it is checkable) and reports
    // the click.
    EnterKey.onPressed: {
        // nextCheckState holds a function (a QJSValue property), which the linter cannot tell
        // callable; typeof checks it before the call.
        if (control.checkable)
            control.checkState = typeof control.nextCheckState === "function"
                                 ? control.nextCheckState() // qmllint disable type
                                 : control.checked ? Qt.Unchecked : Qt.Checked;
        control.clicked();
    }

    indicator: Rectangle {
        x: control.text ? control.leftPadding : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 2
        color: control.checkState !== Qt.Unchecked ? control.fillColor : "transparent"
        border.color: control.fillColor
        border.width: 2

        MaterialIcon {
            anchors.centerIn: parent
            name: control.checkState === Qt.PartiallyChecked ? "remove" : "check"
            size: 16
            color: "white"
            visible: control.checkState !== Qt.Unchecked
        }

        Ripple {
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            width: 28
            height: 28
            z: -1
            anchor: control
            pressed: control.pressed
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.checked ? control.Material.highlightedRippleColor : control.Material.rippleColor
        }
    }
}
