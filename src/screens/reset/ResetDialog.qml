import QtQuick
import QtQuick.Controls
import Tessely

// The reset confirmation shared by Register, Login and Settings. "RESET" deletes the vault while
// the dialog stays open, then a new Register screen takes the dialog's place on the stack; "Cancel"
// and a tap outside only close it (a tap outside without the haptic impulse).
ConfirmDialog {
    id: dialog

    // "login" for the Login screen's text; "register" for Register and Settings.
    property alias wording: flow.wording
    // The opening screen's useHaptic.
    property bool hapticEnabled: true
    readonly property alias flow: flow

    name: "reset"
    title: "Reset"
    text: flow.bodyText
    textName: "resetBody"
    confirmText: "RESET"
    confirmName: "resetButton"
    destructive: true
    mixedCase: true
    buttonsEnabled: !flow.busy
    // Nothing closes it while the vault file is being deleted.
    closePolicy: flow.busy ? Popup.NoAutoClose : Popup.CloseOnPressOutside

    ResetFlow {
        id: flow
    }

    onCancelClicked: {
        flow.cancel(dialog.hapticEnabled);
        dialog.close();
    }
    onConfirmClicked: flow.confirm(dialog.hapticEnabled)
}
