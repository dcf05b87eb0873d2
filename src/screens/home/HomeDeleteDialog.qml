import QtQuick
import Tessely

// Delete mode's question before the ticked tiles go ("Delete 3 tiles?"). It is open exactly while
// Home's state says so; "No" and "Yes" go to the state, and any other way of closing (a tap outside,
// Escape) counts as "No": delete mode stays on with its ticks.
ConfirmDialog {
    id: dialog

    required property HomeState home

    objectName: "deleteTilesDialog"
    name: "deleteTiles"
    title: "Delete Account"
    text: home.deleteQuestion
    textName: "deleteTilesQuestion"
    cancelText: "No"
    cancelName: "noButton"
    confirmText: "Yes"
    confirmName: "yesButton"
    destructive: true
    mixedCase: true

    requested: home.deleteQuestionOpen
    onClosedWhileRequested: dialog.home.declineDeleteQuestion()
    onCancelClicked: dialog.home.declineDeleteQuestion()
    onConfirmClicked: dialog.home.acceptDeleteQuestion()
}
