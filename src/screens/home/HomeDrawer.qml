import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// Home's side panel: a header with a large person icon above the owner's name, then the entries
// HomeState lists (Add, Delete, Home, Categories, Settings, Password health) with dividers after
// Delete and after Categories. Opened by the app bar's menu button only; closed by HomeState before an entry acts.
Drawer {
    id: drawer

    required property HomeState home

    objectName: "homeDrawer"
    width: Math.min(304, parent ? parent.width * 0.8 : 304)
    height: parent ? parent.height : 0
    // No swipe from the window's edge: the screens above Home share that edge.
    dragMargin: 0
    // Screen readers name the panel after the button that opens it (set on the panel Qt 6.4
    // reports, which holds the background).
    Component.onCompleted: background.parent.Accessible.name = "Navigation menu"

    // Material 3's modal navigation drawer: a low container with rounded outer corners over the
    // scrim. The entries draw on that container.
    Material.background: Theme.surfaceContainerLow
    Material.foreground: Theme.onSurface
    // The outer corners' radius.
    readonly property real cornerRadius: 16

    background: Rectangle {
        objectName: "drawerBackground"
        color: Theme.surfaceContainerLow
        radius: drawer.cornerRadius
        // Square where the panel meets the window's edge.
        Rectangle {
            width: parent.radius
            height: parent.height
            color: parent.color
        }
    }
    Overlay.modal: Rectangle {
        objectName: "scrim"
        color: Theme.scrim
        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
    }

    // An inline component sees none of the ids of this file: each entry is handed the state.
    component Entry: ListRow {
        id: entry
        property string iconName
        required property string entryName
        required property HomeState home

        objectName: "drawer" + entryName
        text: entryName
        // A QStringList reaches QML as an array; Qt 6.4's linter knows no array methods on it.
        visible: entry.home.flags.drawerEntries.indexOf(entryName) >= 0 // qmllint disable type
        width: parent ? parent.width : 0
        // Material 3's drawer entry: 56 px tall, a pill 12 px in from the panel's sides that shows
        // hover, focus and press, a 24 px icon and a 14 px medium label.
        height: 56
        leftInset: 12
        rightInset: 12
        leftPadding: 28
        rightPadding: 28
        shapeRadius: 28
        // Reached by Tab (a click does not take the focus); Space or Enter chooses it.
        focusPolicy: Qt.TabFocus
        Accessible.name: entryName
        EnterKey.onPressed: entry.clicked()
        contentItem: RowLayout {
            spacing: 12
            MaterialIcon {
                objectName: "entryIcon"
                name: entry.iconName
                size: 24
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "entryLabel"
                text: entry.text
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.onSurfaceVariant
                Layout.fillWidth: true
            }
        }
    }

    Flickable {
        id: flick
        objectName: "drawerFlick"
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        KeepFocusVisible {
            flickable: flick
        }

        Column {
            id: column
            width: parent.width

            Item {
                objectName: "drawerHeader"
                width: parent.width
                height: 176

                // The header's colour keeps the panel's rounded outer corner at the panel's top,
                // also while the list is scrolled; its other corners are square.
                Rectangle {
                    objectName: "drawerHeaderFill"
                    readonly property real scrolledAway: Math.max(0, Math.min(flick.contentY, parent.height))
                    y: scrolledAway
                    width: parent.width
                    height: parent.height - scrolledAway
                    radius: Math.min(drawer.cornerRadius, height / 2)
                    color: Theme.primaryContainer
                    Rectangle {
                        width: parent.radius
                        height: parent.height
                        color: parent.color
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: parent.radius
                        color: parent.color
                    }
                }

                Column {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 16
                    anchors.bottomMargin: 16
                    spacing: 8

                    MaterialIcon {
                        name: "person"
                        size: 96
                        color: Theme.onPrimaryContainer
                    }
                    Label {
                        objectName: "ownerName"
                        text: drawer.home.ownerName
                        color: Theme.onPrimaryContainer
                        font.pixelSize: 20
                        font.weight: Font.Medium
                    }
                }
            }
            // The entries stand apart from the header.
            Item {
                width: parent.width
                height: 12
            }
            Entry {
                home: drawer.home
                entryName: "Add"
                iconName: "person_add"
                onClicked: drawer.home.drawerAdd()
            }
            Entry {
                home: drawer.home
                entryName: "Delete"
                iconName: "delete"
                onClicked: drawer.home.drawerDelete()
            }
            MenuSeparator {
                width: parent.width
            }
            Entry {
                home: drawer.home
                entryName: "Home"
                iconName: "home"
                onClicked: drawer.home.drawerHome()
            }
            Entry {
                home: drawer.home
                entryName: "Categories"
                iconName: "category"
                onClicked: drawer.home.drawerCategories()
            }
            MenuSeparator {
                width: parent.width
            }
            Entry {
                home: drawer.home
                entryName: "Settings"
                iconName: "settings"
                onClicked: drawer.home.drawerSettings()
            }
            Entry {
                home: drawer.home
                objectName: "drawerPasswordHealth"
                entryName: "Password health"
                iconName: "verified_user"
                onClicked: drawer.home.drawerPasswordHealth()
            }
        }
    }
}
