import QtQuick
import QtQuick.Controls
import Tessely

// The lock: Ctrl+L (anywhere past Login) and LockState's other sources put a Login screen over the
// whole window. The vault beneath (the screens in `vault` and every open dialog, menu or drawer) is
// hidden, not closed: the password typed on the lock screen brings it all back as it was, with the
// keyboard focus where it was.
Item {
    id: layer

    // The item that holds the screens (the shell's screen stack).
    required property Item vault
    // The application's message area: it shows over the lock screen while that is up.
    property Item messages: null
    readonly property Item messageArea: curtain.contentItem

    Binding {
        target: layer.messages
        property: "parent"
        value: layer.messageArea
        when: cover.covered && layer.messages !== null
    }

    Shortcut {
        objectName: "lockShortcut"
        sequence: "Ctrl+L"
        // Also over an open dialog or menu of the vault.
        context: Qt.ApplicationShortcut
        enabled: LockState.armed && !LockState.locked
        onActivated: LockState.lock()
    }

    Popup {
        id: curtain
        objectName: "lockScreen"

        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: false
        focus: true
        // Only the password (or a reset) ends it.
        closePolicy: Popup.NoAutoClose
        // After the cover has noted where the keyboard focus was.
        visible: cover.covered
        // It covers the window at once and goes at once: nothing of the vault shows in between.
        enter: null
        exit: null
        background: Rectangle {
            color: Theme.surface
        }
        // Screen readers meet the Login screen (Qt 6.4 leaves the popup itself unnamed).
        Component.onCompleted: background.parent.Accessible.name = "LOGIN"

        Loader {
            id: login
            objectName: "lockLogin"
            anchors.fill: parent
            // A fresh Login each time: an empty field, the owner record read again. Named by its
            // type's file, so that Login and the controls it uses are read at the first lock, not
            // before the window's first frame; the loader keeps the properties for every lock.
            active: cover.covered
            Component.onCompleted: setSource(ModuleTypes.url("Login"), {
                unlocking: true
            })
            onLoaded: layer.focusPassword()
        }

        onClosed: cover.restoreFocus()
    }

    // A dialog of the lock screen hands the keyboard focus back to the window when it closes; it
    // goes to the password field instead, so the owner can type at once.
    Connections {
        target: layer.Window.window
        enabled: cover.covered
        function onActiveFocusItemChanged() {
            for (let item = layer.Window.activeFocusItem; item; item = item.parent) {
                if (item === curtain.Overlay.overlay)
                    return; // in the lock screen or one of its dialogs
            }
            Qt.callLater(layer.focusPassword);
        }
    }

    function focusPassword() {
        if (cover.covered && login.item)
            (login.item as Login).focusPassword();
    }

    LockCover {
        id: cover
        vault: layer.vault
        overlay: curtain.Overlay.overlay
        keep: curtain.background.parent
        covered: LockState.locked
    }
}
