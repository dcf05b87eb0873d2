import QtQuick
import Tessely

// Shows the save and open dialogs that the desktop file chooser asks for through FileDialogBridge
// and hands the answer back: the selected URL, or a cancel. The dialogs are loaded on first use.
Item {
    id: host

    property int requestId: -1

    function finishWith(url, folder) {
        const id = requestId;
        requestId = -1;
        if (id < 0)
            return;
        if (url === undefined)
            FileDialogBridge.cancel(id);
        else
            FileDialogBridge.answer(id, url, folder);
    }

    function begin(id) {
        // A new request while one is open: the older one counts as cancelled.
        finishWith(undefined);
        requestId = id;
        dialogs.active = true;
        return dialogs.item;
    }

    Loader {
        id: dialogs
        active: false
        source: ModuleTypes.url("FileDialogs")
    }

    Connections {
        target: dialogs.item
        function onChosen(url, folder) {
            host.finishWith(url, folder);
        }
        function onCancelled() {
            host.finishWith(undefined);
        }
    }

    Connections {
        target: FileDialogBridge
        function onSaveRequested(id, title, proposedName, nameFilters) {
            host.begin(id).openSave(title, proposedName, nameFilters);
        }
        function onOpenRequested(id, title, nameFilters) {
            host.begin(id).openPick(title, nameFilters);
        }
    }

    Component.onCompleted: FileDialogBridge.setHostReady(true)
    Component.onDestruction: FileDialogBridge.setHostReady(false)
}
