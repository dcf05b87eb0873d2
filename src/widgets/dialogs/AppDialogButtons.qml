import QtQuick
import QtQuick.Controls

// The row of buttons at the bottom of an AppDialog: right-aligned, on the dialog's own container
// (no box of its own that would square the dialog's rounded corners off). The buttons carry no
// DialogButtonBox.buttonRole (it stays InvalidRole): each acts through its own onClicked, and the
// box neither accepts nor rejects the dialog for them.
DialogButtonBox {
    alignment: Qt.AlignRight
    spacing: 8
    leftPadding: 24
    rightPadding: 24
    topPadding: 0
    bottomPadding: 20
    background: null
}
