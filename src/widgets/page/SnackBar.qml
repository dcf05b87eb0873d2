import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The application's message area: shows Messenger's current message floating above the bottom of
// the content (a margin all round, rounded corners), for Messenger.currentDurationMs (and longer
// while the pointer rests on it), then hands it back with Messenger.dismiss() so the next queued
// message follows. A message with an action shows its button ("UNDO") at the end; Ctrl+Z presses
// it while it shows. The keyboard focus never moves to the bar by itself.
Rectangle {
    id: bar

    readonly property string message: Messenger.current
    readonly property string action: Messenger.actionText
    readonly property bool pointerResting: hover.hovered

    visible: Messenger.showing
    opacity: visible ? 1 : 0
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 16
    implicitHeight: Math.max(48, textLabel.implicitHeight + 28)
    radius: 4
    color: Theme.inverseSurface
    z: 1000

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Behavior on opacity {
        NumberAnimation {
            duration: 150
        }
    }

    HoverHandler {
        id: hover
    }

    Label {
        id: textLabel
        anchors.left: parent.left
        anchors.right: actionButton.visible ? actionButton.left : parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: actionButton.visible ? 8 : 16
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: bar.message
        color: Theme.inverseOnSurface
        font.pixelSize: 14
    }

    AppButton {
        id: actionButton
        objectName: "snackBarAction"
        visible: bar.action !== ""
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        text: bar.action
        Material.foreground: Theme.inversePrimary
        focusPolicy: Qt.TabFocus
        Accessible.name: bar.action
        onClicked: Messenger.triggerAction()
    }

    Shortcut {
        objectName: "snackBarUndo"
        // Ctrl+Z itself: StandardKey.Undo stands for two sequences on Linux, and a Shortcut's
        // `sequence` binds only the first of them (with a warning at every start).
        sequence: "Ctrl+Z"
        enabled: bar.visible && bar.action !== "" && !LockState.locked
        onActivated: Messenger.triggerAction()
    }

    Timer {
        id: timer
        interval: Messenger.currentDurationMs
        running: Messenger.showing && !bar.pointerResting
        onTriggered: Messenger.dismiss()
    }

    Connections {
        target: Messenger
        // Each message, even one equal to the last, gets its full time.
        function onCurrentChanged() {
            if (Messenger.showing && !bar.pointerResting)
                timer.restart();
        }
    }
}
