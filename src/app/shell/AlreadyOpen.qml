import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// Shown instead of the vault when another Tessely holds it and does not answer: the owner reads
// why, and OK ends this start.
ApplicationWindow {
    id: root

    required property string message

    title: "Tessely"
    width: 400
    height: 200
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText
    font.family: Theme.fontFamily
    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.message
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }
        Button {
            Layout.alignment: Qt.AlignRight
            text: "OK"
            focus: true
            Accessible.name: text
            onClicked: Qt.quit()
            Keys.onReturnPressed: Qt.quit()
        }
    }
}
