import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// Delete mode's question before the ticked tiles go ("Delete 3 tiles?"). Home opens it while its
// state says so; "No" and "Yes" go to the state, and any other way of closing (a tap outside,
// Escape) counts as "No": delete mode stays on with its ticks.
AppDialog {
    id: dialog

    required property HomeState home

    objectName: "deleteTilesDialog"
    name: "deleteTiles"
    title: "Delete Account"
    width: Math.min(400, parent ? parent.width - 32 : 400)

    // The stack entry goes as soon as the dialog starts closing (not after the exit transition).
    onAboutToHide: {
        if (navigatorId >= 0 && !dismissedByNavigator) {
            const id = navigatorId;
            navigatorId = -1;
            Navigator.closeDialog(id);
        }
    }
    onClosed: {
        if (home.deleteQuestionOpen)
            home.declineDeleteQuestion();
    }

    contentItem: Label {
        objectName: "deleteTilesQuestion"
        text: dialog.home.deleteQuestion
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
            onClicked: dialog.home.declineDeleteQuestion()
        }
        AppButton {
            objectName: "yesButton"
            text: "Yes"
            flat: true
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.danger
            Accessible.name: text
            onClicked: dialog.home.acceptDeleteQuestion()
        }
    }
}
