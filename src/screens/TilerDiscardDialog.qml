import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The editor's question before unsaved edits are thrown away. It is open exactly while the
// editor's state says so; "DISCARD" and "KEEP EDITING" go to the state, and any other way of
// closing (a tap outside, Escape) keeps editing without the haptic impulse.
AppDialog {
    id: dialog

    required property TilerState editor

    name: "discardChanges"
    width: Math.min(400, parent ? parent.width - 32 : 400)

    Connections {
        target: dialog.editor
        function onDiscardDialogOpenChanged() {
            if (dialog.editor.discardDialogOpen)
                dialog.open();
            else
                dialog.close();
        }
    }

    // The stack entry goes as soon as the dialog starts closing, so the editor beneath is the top
    // screen again when it closes itself right after.
    onAboutToHide: {
        if (navigatorId >= 0 && !dismissedByNavigator) {
            const id = navigatorId;
            navigatorId = -1;
            Navigator.closeDialog(id);
        }
    }
    onClosed: {
        if (editor.discardDialogOpen)
            editor.discardDialogDismissed();
    }

    contentItem: Label {
        objectName: "discardQuestion"
        text: dialog.editor.discardQuestion
        color: Theme.bodyText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: AppDialogButtons {
        alignment: Qt.AlignRight
        AppButton {
            objectName: "keepEditingButton"
            text: "KEEP EDITING"
            flat: true
            Accessible.name: text
            onClicked: dialog.editor.keepEditing()
        }
        AppButton {
            objectName: "discardButton"
            text: "DISCARD"
            flat: true
            Material.foreground: Theme.danger
            Accessible.name: text
            onClicked: dialog.editor.discardChanges()
        }
    }
}
