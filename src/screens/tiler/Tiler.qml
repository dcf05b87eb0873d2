import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The tile editor: creates a tile, or edits and deletes the tile Home marked. Layout only; every
// decision and every control use goes to TilerState.
Page {
    id: page

    objectName: "tilerPage"
    // Screen readers name the screen by its title.
    Accessible.name: tiler.title
    property alias editor: tiler

    function clearFocus() {
        focusSink.forceActiveFocus();
    }

    TilerState {
        id: tiler
        onClearFocusRequested: page.clearFocus()
        // Focused as Tab would focus it, so that the form scrolls it (and its message) into view.
        onErrorFocusRequested: name => column.errorField(name).field.forceActiveFocus(Qt.TabFocusReason)
    }

    Component.onCompleted: tiler.initState()

    // The editor's keys act only while it is the top screen (no dialog open over it).
    readonly property bool onTop: visible && Navigator.topScreen === Screens.Tiler

    // Ctrl+S presses Add / Save.
    Shortcut {
        objectName: "saveShortcut"
        // The linter of Qt 6.4 cannot look up QtQuick's StandardKey (the keys of the QKeySequence
        // value type) by name; the engine can.
        sequence: StandardKey.Save // qmllint disable unqualified
        enabled: page.onTop
        onActivated: tiler.confirm()
    }
    // Escape is the back arrow.
    Shortcut {
        objectName: "backShortcut"
        sequence: "Esc"
        enabled: page.onTop
        onActivated: Navigator.back()
    }

    header: AppBar {
        title: tiler.title
        showBack: true

        IconButtonTip {
            objectName: "confirmButton"
            iconName: tiler.confirmIconName
            tooltip: tiler.confirmTooltip
            onClicked: tiler.confirm()
        }
        IconButtonTip {
            objectName: "deleteButton"
            // Absent in create mode; an invisible item takes no room in the bar's row.
            visible: tiler.editMode
            iconName: "delete"
            tooltip: "Delete"
            onClicked: tiler.requestDelete()
        }
    }

    Item {
        id: focusSink
        focus: false
        activeFocusOnTab: false
    }

    FormPage {
        id: body
        objectName: "tilerBody"
        anchors.fill: parent
        scrollName: tiler.title
        form: column
        emptyAreaName: "bodyBackground"
        flickableName: "tilerFlickable"
        onEmptyAreaClicked: page.clearFocus()

        TilerForm {
            id: column
            width: body.width
            editor: tiler
        }
    }

    IconPickerDialog {
        objectName: "iconPickerDialog"
        parent: Overlay.overlay
    }

    TilerDeleteDialog {
        objectName: "deleteDialog"
        parent: Overlay.overlay
        editor: tiler
    }

    TilerDiscardDialog {
        objectName: "discardDialog"
        parent: Overlay.overlay
        editor: tiler
    }
}
