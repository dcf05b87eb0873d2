import QtQuick
import QtQuick.Controls
import Tessely

// The shell's parts that the window's first frame never shows: the question dialog, the messages,
// the lock and the file dialogs. Main.qml makes them once that frame is out, before the first
// screen.
Item {
    id: parts

    // The item that holds the screens (the shell's screen stack).
    required property Item vault

    QuestionDialog {
        objectName: "questionDialog"
        parent: Overlay.overlay
    }

    SnackBar {
        id: snackBar
        objectName: "snackBar"
    }

    LockLayer {
        vault: parts.vault
        messages: snackBar
    }

    FileDialogHost {}
}
