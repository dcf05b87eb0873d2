import QtQuick
import Tessely

// The editor's "Delete Account" confirmation. It is open exactly while the editor's state says so;
// "No" and "Yes" go to the state, and any other way of closing (a tap outside, Escape) counts as
// declining without the haptic impulse.
ConfirmDialog {
    id: dialog

    required property TilerState editor

    name: "deleteAccount"
    title: "Delete Account"
    text: "Are you sure you want to delete the account?"
    cancelText: "No"
    cancelName: "noButton"
    confirmText: "Yes"
    confirmName: "yesButton"
    destructive: true
    mixedCase: true

    requested: editor.deleteDialogOpen
    onClosedWhileRequested: dialog.editor.deleteDialogDismissed()
    onCancelClicked: dialog.editor.declineDelete()
    onConfirmClicked: dialog.editor.acceptDelete()
}
