import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The shell's question dialog: open exactly while Question asks; its first button answers yes,
// the second (and a tap outside, Escape) no.
AppDialog {
    id: dialog

    name: "question"
    width: Math.min(440, parent ? parent.width - 32 : 440)

    Connections {
        target: Question
        function onQuestionChanged() {
            if (Question.asking)
                dialog.open();
            else
                dialog.close();
        }
    }

    onClosed: Question.answer(false)

    contentItem: Label {
        objectName: "questionText"
        text: Question.text
        color: Theme.bodyText
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: AppDialogButtons {
        alignment: Qt.AlignRight
        AppButton {
            objectName: "questionReject"
            text: Question.rejectText
            flat: true
            Accessible.name: text
            onClicked: Question.answer(false)
        }
        AppButton {
            objectName: "questionAccept"
            text: Question.acceptText
            flat: true
            Material.foreground: Theme.danger
            Accessible.name: text
            onClicked: Question.answer(true)
        }
    }
}
