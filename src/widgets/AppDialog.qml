import QtQuick
import QtQuick.Controls
import Tessely

// A modal dialog that is an entry of the Navigator's stack while it is open.
// - A tap outside (or Escape) closes it like its cancelling button: rejected() is emitted, with
//   `dismissing` true while it runs, and dismissedOutside() follows once it has closed, so callers
//   can skip their haptic impulse.
// - When the Navigator replaces it by a screen (dialogDismissed), it closes silently: no signal.
Dialog {
    id: dialog

    // Names the entry on the Navigator's stack ("dialog:<name>").
    property string name
    // The Navigator entry while open, -1 otherwise.
    property int navigatorId: -1
    // True while a tap outside or Escape is closing the dialog.
    readonly property bool dismissing: pressing || escaping

    signal dismissedOutside

    property bool pressing: false
    property bool escaping: false
    property bool outsideClose: false
    property bool dismissedByNavigator: false

    modal: true
    dim: true
    anchors.centerIn: parent
    closePolicy: Popup.CloseOnPressOutside

    onAboutToShow: {
        outsideClose = false;
        dismissedByNavigator = false;
        if (navigatorId < 0)
            navigatorId = Navigator.openDialog(name);
    }
    // The stack entry goes as soon as the dialog starts closing, not after its exit transition, so
    // the screen beneath is the top again at once.
    onAboutToHide: {
        outsideClose = dismissing && !dismissedByNavigator;
        const id = navigatorId;
        navigatorId = -1;
        if (id >= 0)
            Navigator.closeDialog(id);
    }
    onClosed: {
        if (outsideClose) {
            outsideClose = false;
            dismissedOutside();
        }
    }

    // A press that closes the dialog is outside it: the popup closes during the press, while
    // presses inside act on release.
    Connections {
        target: dialog.Overlay.overlay
        enabled: dialog.visible
        function onPressed() {
            dialog.pressing = true;
        }
        function onReleased() {
            dialog.pressing = false;
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: dialog.opened
        onActivated: {
            dialog.escaping = true;
            dialog.reject();
            dialog.escaping = false;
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
