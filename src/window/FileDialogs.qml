import QtQuick
// Used for the Overlay attached type, which the linter does not count as a use.
import QtQuick.Controls // qmllint disable unused-imports
import Tessely

// The save and open dialog itself; FileDialogHost loads this on the first request, so nothing of
// it is built at start-up. One dialog serves both: a new request takes it over.
Item {
    id: dialogs

    // The owner chose `url` while the dialog showed `folder`.
    signal chosen(url url, url folder)
    signal cancelled

    readonly property alias dialog: dialog

    function openSave(title, proposedName, nameFilters) {
        dialog.begin(true, title, nameFilters, proposedName);
    }

    function openPick(title, nameFilters) {
        dialog.begin(false, title, nameFilters, "");
    }

    FileChooserDialog {
        id: dialog
        objectName: "fileDialog"
        parent: dialogs.Overlay.overlay
        onChosen: (url, folder) => dialogs.chosen(url, folder)
        onCancelled: dialogs.cancelled()
    }
}
