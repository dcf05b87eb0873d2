import QtQuick
import Tessely

// The editor's question before unsaved edits are thrown away. It is open exactly while the
// editor's state says so; "DISCARD" and "KEEP EDITING" go to the state, and any other way of
// closing (a tap outside, Escape) keeps editing without the haptic impulse.
ConfirmDialog {
    id: dialog

    required property TilerState editor

    name: "discardChanges"
    text: editor.discardQuestion
    textName: "discardQuestion"
    cancelText: "KEEP EDITING"
    cancelName: "keepEditingButton"
    confirmText: "DISCARD"
    confirmName: "discardButton"
    destructive: true

    requested: editor.discardDialogOpen
    onClosedWhileRequested: dialog.editor.discardDialogDismissed()
    onCancelClicked: dialog.editor.keepEditing()
    onConfirmClicked: dialog.editor.discardChanges()
}
