import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The bar at the top of a screen: an optional back arrow (Navigator.back()) or menu button, the
// title, and action items (the children) at the right. The bar does not fade with the body.
ToolBar {
    id: bar

    property string title
    property bool showBack: false
    property bool showMenu: false
    default property alias actions: actionRow.data

    signal menuClicked

    implicitHeight: 56
    Material.foreground: Theme.onSurface
    background: Rectangle {
        color: Theme.surface
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4

        IconButtonTip {
            objectName: "backButton"
            visible: bar.showBack
            iconName: "arrow_back"
            tooltip: "Back"
            onClicked: Navigator.back()
        }
        IconButtonTip {
            objectName: "menuButton"
            visible: bar.showMenu
            iconName: "menu"
            tooltip: "Open navigation menu"
            onClicked: bar.menuClicked()
        }
        Label {
            objectName: "barTitle"
            text: bar.title
            Layout.fillWidth: true
            Layout.leftMargin: bar.showBack || bar.showMenu ? 4 : 12
            elide: Label.ElideRight
            font.pixelSize: 22
            verticalAlignment: Qt.AlignVCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            id: actionRow
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
