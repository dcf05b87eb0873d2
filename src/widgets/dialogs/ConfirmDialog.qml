import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// A question with two answers: the text, then a cancelling and a confirming button at the right
// (the confirming one in the danger colour when it destroys something). The buttons only say
// cancelClicked() / confirmClicked(): the owner decides, and closes the dialog when it should.
// A tap outside or Escape closes it as AppDialog does (rejected(), dismissedOutside()).
AppDialog {
    id: dialog

    // The question.
    property alias text: question.text
    property alias textName: question.objectName
    property alias textColor: question.color
    property string cancelText: "Cancel"
    property string cancelName: "cancelButton"
    property string confirmText
    property string confirmName: "confirmButton"
    // The confirming button in the danger colour.
    property bool destructive: false
    // The buttons' texts as written ("Yes", "Cancel"), not in capitals.
    property bool mixedCase: false
    property bool buttonsEnabled: true

    signal cancelClicked
    signal confirmClicked

    width: Math.min(400, parent ? parent.width - 32 : 400)

    // Ids make this content built at once instead of deferred (the linter's note), as meant: the
    // aliases above reach it.
    contentItem: Label { // qmllint disable deferred-property-id
        id: question
        color: Theme.bodyText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: AppDialogButtons {
        alignment: Qt.AlignRight
        AppButton {
            objectName: dialog.cancelName
            text: dialog.cancelText
            flat: true
            enabled: dialog.buttonsEnabled
            font.capitalization: dialog.mixedCase ? Font.MixedCase : Font.AllUppercase
            Accessible.name: text
            onClicked: dialog.cancelClicked()
        }
        AppButton {
            objectName: dialog.confirmName
            text: dialog.confirmText
            flat: true
            enabled: dialog.buttonsEnabled
            font.capitalization: dialog.mixedCase ? Font.MixedCase : Font.AllUppercase
            Material.foreground: dialog.destructive ? Theme.danger : Theme.primary
            Accessible.name: text
            onClicked: dialog.confirmClicked()
        }
    }
}
