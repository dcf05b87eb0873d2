import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The editor's "Delete Account" confirmation. It is open exactly while the editor's state says so;
// "No" and "Yes" go to the state, and any other way of closing (a tap outside, Escape) counts as
// declining without the haptic impulse.
AppDialog {
    id: dialog

    required property TilerState editor

    name: "deleteAccount"
    title: "Delete Account"
    width: Math.min(400, parent ? parent.width - 32 : 400)

    Connections {
        target: dialog.editor
        function onDeleteDialogOpenChanged() {
            if (dialog.editor.deleteDialogOpen)
                dialog.open();
            else
                dialog.close();
        }
    }

    // The stack entry goes as soon as the dialog starts closing (not after the exit transition),
    // so the editor beneath is the top screen again when it closes itself right after.
    onAboutToHide: {
        if (navigatorId >= 0 && !dismissedByNavigator) {
            const id = navigatorId;
            navigatorId = -1;
            Navigator.closeDialog(id);
        }
    }
    onClosed: {
        if (editor.deleteDialogOpen)
            editor.deleteDialogDismissed();
    }

    contentItem: Label {
        text: "Are you sure you want to delete the account?"
        color: Theme.bodyText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: AppDialogButtons {
        alignment: Qt.AlignRight
        AppButton {
            objectName: "noButton"
            text: "No"
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: dialog.editor.declineDelete()
        }
        AppButton {
            objectName: "yesButton"
            text: "Yes"
            flat: true
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.danger
            Accessible.name: text
            onClicked: dialog.editor.acceptDelete()
        }
    }
}
