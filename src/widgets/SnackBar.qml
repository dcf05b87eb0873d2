import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The application's message area: shows Messenger's current message floating above the bottom of
// the content (a margin all round, rounded corners), for Messenger.durationMs, then hands it back
// with Messenger.dismiss() so the next queued message follows.
Rectangle {
    id: bar

    readonly property string message: Messenger.current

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

    Label {
        id: textLabel
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: bar.message
        color: Theme.inverseOnSurface
        font.pixelSize: 14
    }

    Timer {
        id: timer
        interval: Messenger.durationMs
        running: Messenger.showing
        onTriggered: Messenger.dismiss()
    }

    Connections {
        target: Messenger
        // Each message, even one equal to the last, gets its full time.
        function onCurrentChanged() {
            if (Messenger.showing)
                timer.restart();
        }
    }
}
