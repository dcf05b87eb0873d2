import QtQuick
import QtQuick.Dialogs
import Tessely

// Shows the save and open dialogs that the desktop file chooser asks for through FileDialogBridge
// and hands the answer back: the selected URL, or a cancel.
Item {
    id: host

    property int requestId: -1

    function finishWith(url) {
        const id = requestId;
        requestId = -1;
        if (id < 0)
            return;
        if (url === undefined)
            FileDialogBridge.cancel(id);
        else
            FileDialogBridge.answer(id, url);
    }

    FileDialog {
        id: saveDialog
        objectName: "saveFileDialog"
        fileMode: FileDialog.SaveFile
        nameFilters: ["All files (*)"]
        onAccepted: host.finishWith(selectedFile)
        onRejected: host.finishWith(undefined)
    }

    FileDialog {
        id: openDialog
        objectName: "openFileDialog"
        fileMode: FileDialog.OpenFile
        onAccepted: host.finishWith(selectedFile)
        onRejected: host.finishWith(undefined)
    }

    Connections {
        target: FileDialogBridge
        function onSaveRequested(id, title, proposedName) {
            host.finishWith(undefined);
            host.requestId = id;
            saveDialog.title = title;
            saveDialog.selectedFile = saveDialog.currentFolder + "/" + proposedName;
            saveDialog.open();
        }
        function onOpenRequested(id, title, nameFilters) {
            host.finishWith(undefined);
            host.requestId = id;
            openDialog.title = title;
            openDialog.nameFilters = nameFilters;
            openDialog.open();
        }
    }

    Component.onCompleted: FileDialogBridge.setHostReady(true)
    Component.onDestruction: FileDialogBridge.setHostReady(false)
}
