import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessely

// The editor's read-only one-time code row under the notes: the code of the notes' "TOTP:" line,
// grouped for reading, with a ring of the seconds it has left; or why that line cannot be read.
// Absent while the notes hold no such line. The state ticks only while this row is on screen.
Item {
    id: row

    required property OneTimeCodeState code

    readonly property bool hasCode: code.status === OneTimeCodeState.Code
    visible: code.status !== OneTimeCodeState.NoLine
    implicitHeight: visible ? (hasCode ? codeLine.implicitHeight : reason.implicitHeight) : 0

    // On screen: this row and everything above it visible, in a window that is neither hidden nor
    // minimised.
    Binding {
        target: row.code
        property: "shown"
        value: row.visible && row.Window.window !== null && row.Window.visibility !== Window.Hidden
               && row.Window.visibility !== Window.Minimized
    }

    Accessible.role: row.hasCode ? Accessible.StaticText : Accessible.AlertMessage
    Accessible.name: row.hasCode ? "One-time code" : reason.text
    Accessible.description: row.code.description

    RowLayout {
        id: codeLine
        visible: row.hasCode
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        CountdownRing {
            objectName: "codeRing"
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            Layout.leftMargin: 16
            fraction: row.code.period > 0 ? row.code.secondsLeft / row.code.period : 0
            color: row.code.secondsLeft <= 5 ? Theme.error : Theme.primary
            trackColor: Theme.outlineVariant
            Accessible.ignored: true
        }
        Label {
            objectName: "codeText"
            text: row.code.groupedCode
            font.pixelSize: 22
            font.letterSpacing: 1
            color: Theme.onSurface
            Accessible.ignored: true
        }
        Label {
            objectName: "codeSeconds"
            Layout.fillWidth: true
            text: row.code.secondsLeft + " s"
            font.pixelSize: 14
            color: Theme.onSurfaceVariant
            Accessible.ignored: true
        }
    }

    Label {
        id: reason
        objectName: "codeUnreadable"
        visible: !row.hasCode
        anchors.left: parent.left
        anchors.right: parent.right
        leftPadding: 16
        rightPadding: 16
        text: row.code.unreadableText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.error
        Accessible.ignored: true
    }
}
