import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The reset confirmation shared by Register, Login and Settings. "RESET" deletes the vault while
// the dialog stays open, then a new Register screen takes the dialog's place on the stack; "Cancel"
// and a tap outside only close it (a tap outside without the haptic impulse).
AppDialog {
    id: dialog

    // "login" for the Login screen's text; "register" for Register and Settings.
    property alias wording: flow.wording
    // The opening screen's useHaptic.
    property bool hapticEnabled: true
    readonly property alias flow: flow

    name: "reset"
    title: "Reset"
    width: Math.min(400, parent ? parent.width - 32 : 400)
    // Nothing closes it while the vault file is being deleted.
    closePolicy: flow.busy ? Popup.NoAutoClose : Popup.CloseOnPressOutside

    ResetFlow {
        id: flow
    }

    contentItem: Label {
        objectName: "resetBody"
        text: flow.bodyText
        color: Theme.bodyText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: AppDialogButtons {
        alignment: Qt.AlignRight
        AppButton {
            objectName: "cancelButton"
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            enabled: !flow.busy
            Accessible.name: text
            onClicked: {
                flow.cancel(dialog.hapticEnabled);
                dialog.close();
            }
        }
        AppButton {
            objectName: "resetButton"
            text: "RESET"
            font.capitalization: Font.MixedCase
            flat: true
            enabled: !flow.busy
            Material.foreground: Theme.danger
            Accessible.name: text
            onClicked: flow.confirm(dialog.hapticEnabled)
        }
    }
}
