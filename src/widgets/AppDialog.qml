import QtQuick
import QtQuick.Controls
import Tessely

// A modal dialog that is an entry of the Navigator's stack while it is open. A tap outside closes
// it like its cancelling button would, but emits dismissedOutside() instead, so callers can skip
// their haptic impulse. When the Navigator replaces it by a screen (dialogDismissed), it closes
// silently: no signal, no action.
Dialog {
    id: dialog

    // Names the entry on the Navigator's stack ("dialog:<name>").
    property string name
    // The Navigator entry while open, -1 otherwise.
    property int navigatorId: -1
    // Set while the Navigator closes this dialog; tells the closing apart from the owner's.
    property bool dismissedByNavigator: false

    signal dismissedOutside

    modal: true
    dim: true
    anchors.centerIn: parent
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    property bool pressedOutside: false

    onAboutToShow: {
        pressedOutside = false;
        dismissedByNavigator = false;
        if (navigatorId < 0)
            navigatorId = Navigator.openDialog(name);
    }
    onClosed: {
        const id = navigatorId;
        navigatorId = -1;
        const outside = pressedOutside && !dismissedByNavigator;
        pressedOutside = false;
        if (id >= 0 && !dismissedByNavigator)
            Navigator.closeDialog(id);
        if (outside)
            dismissedOutside();
    }

    Connections {
        target: dialog.Overlay.overlay
        function onPressed() {
            if (dialog.opened)
                dialog.pressedOutside = true;
        }
    }

    Connections {
        target: Navigator
        function onDialogDismissed(id) {
            if (id === dialog.navigatorId) {
                dialog.dismissedByNavigator = true;
                dialog.navigatorId = -1;
                dialog.close();
            }
        }
    }
}
