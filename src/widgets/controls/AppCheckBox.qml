import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// A check box drawn with the theme's check-box colour in every state (checked, unchecked,
// pressed, disabled): the outline when unchecked, the fill when checked.
CheckBox {
    id: box

    readonly property color fillColor: Theme.checkBoxFill

    Material.accent: fillColor
    Accessible.name: text

    // Enter/Return act like Space: the box takes its next state (when it is checkable) and reports
    // the click.
    EnterKey.onPressed: box.activate()
    // A screen reader's press or toggle acts like a click (Qt 6.4 would set `checked` past the
    // box's nextCheckState and report no click), never while the box is disabled or out of the window (beneath the lock).
    Accessible.onPressAction: box.activate()
    Accessible.onToggleAction: box.activate()

    function activate() {
        if (!box.enabled || !box.Window.window)
            return;
        // nextCheckState holds a function (a QJSValue property), which the linter cannot tell
        // callable; typeof checks it before the call.
        if (box.checkable)
            box.checkState = typeof box.nextCheckState === "function"
                                 ? box.nextCheckState() // qmllint disable type
                                 : box.checked ? Qt.Unchecked : Qt.Checked;
        box.clicked();
    }

    indicator: Rectangle {
        x: box.text ? box.leftPadding : box.leftPadding + (box.availableWidth - width) / 2
        y: box.topPadding + (box.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 2
        color: box.checkState !== Qt.Unchecked ? box.fillColor : "transparent"
        border.color: box.fillColor
        border.width: 2

        MaterialIcon {
            anchors.centerIn: parent
            name: box.checkState === Qt.PartiallyChecked ? "remove" : "check"
            size: 16
            color: "white"
            visible: box.checkState !== Qt.Unchecked
        }

        // Hover, focus and press on a disc around the box.
        ControlFeedback {
            control: box
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            width: 40
            height: 40
            z: -1
            radius: 20
            color: box.checked ? box.fillColor : Theme.onSurface
        }
    }
}
