import QtQuick
import QtQuick.Dialogs

// The save and open dialogs themselves; FileDialogHost loads this on the first request, so
// QtQuick.Dialogs costs nothing at start-up.
Item {
    id: dialogs

    // The owner chose `url` while the dialog showed `folder`.
    signal chosen(url url, url folder)
    signal cancelled

    function openSave(title, proposedName) {
        saveDialog.title = title;
        saveDialog.selectedFile = saveDialog.currentFolder + "/" + proposedName;
        saveDialog.open();
    }

    function openPick(title, nameFilters) {
        openDialog.title = title;
        openDialog.nameFilters = nameFilters;
        openDialog.open();
    }

    FileDialog {
        id: saveDialog
        objectName: "saveFileDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        nameFilters: ["All files (*)"]
        onAccepted: dialogs.chosen(selectedFile, currentFolder)
        onRejected: dialogs.cancelled()
    }

    FileDialog {
        id: openDialog
        objectName: "openFileDialog"
        fileMode: FileDialog.OpenFile
        onAccepted: dialogs.chosen(selectedFile, currentFolder)
        onRejected: dialogs.cancelled()
    }
}
