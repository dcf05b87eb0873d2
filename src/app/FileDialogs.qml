import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tessely

// The save and open dialogs themselves; FileDialogHost loads this on the first request, so
// QtQuick.Dialogs costs nothing at start-up.
Item {
    id: dialogs

    // The owner chose `url` while the dialog showed `folder`.
    signal chosen(url url, url folder)
    signal cancelled

    // Qt 6.4's own QML file dialog takes the page's colour and dims with the style's shadow colour
    // (nothing at all in the dark scheme). It offers no way to style it, so once it shows, the parts
    // it is made of get the look of our dialogs: the raised container with its corners, and the scrim.
    function restyle() {
        const overlay = Overlay.overlay;
        if (!overlay)
            return;
        const items = overlay.children;
        for (const popupItem of items) {
            if (!popupItem.visible || !popupItem.contentItem || popupItem.contentItem.objectName !== "fileDialogListView")
                continue;
            if (popupItem.background) {
                popupItem.background.color = Qt.binding(() => Theme.surfaceContainerHigh);
                popupItem.background.radius = 28;
            }
            // The dimmer: the item over the whole window, under the dialog, that is no popup.
            for (const other of items) {
                if (other !== popupItem && other.contentItem === undefined && other.color !== undefined
                        && other.objectName === "" && other.width === overlay.width && other.height === overlay.height)
                    other.color = Qt.binding(() => Theme.scrim);
            }
        }
    }

    function openSave(title, proposedName) {
        saveDialog.title = title;
        saveDialog.selectedFile = saveDialog.currentFolder + "/" + proposedName;
        saveDialog.open();
        Qt.callLater(dialogs.restyle);
    }

    function openPick(title, nameFilters) {
        openDialog.title = title;
        openDialog.nameFilters = nameFilters;
        openDialog.open();
        Qt.callLater(dialogs.restyle);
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
