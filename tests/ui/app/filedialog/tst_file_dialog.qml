import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// The desktop's save and open dialog as the shell's host shows it: at the smallest and the default
// window size nothing in a row overlaps and the file type is readable; typed paths, the keyboard,
// Tab order and every way of cancelling.
Item {
    id: root
    width: 600
    height: 800

    FileDialogs {
        id: dialogs
    }

    SignalSpy {
        id: chosenSpy
        target: dialogs
        signalName: "chosen"
    }
    SignalSpy {
        id: cancelledSpy
        target: dialogs
        signalName: "cancelled"
    }

    TestCase {
        id: test
        name: "FileDialog"
        when: windowShown

        property string tree: ""
        readonly property var dialog: dialogs.dialog
        readonly property var chooser: dialogs.dialog.chooser

        function initTestCase() {
            tree = TestFiles.tree("tree", ["Documents/", "folder-with-a-rather-long-name-for-the-window/",
                                           "sub/inner.db", "backup-taken-before-moving-everything-to-the-new-laptop.db",
                                           "vault.db", "notes.txt"]);
        }

        function init() {
            chosenSpy.clear();
            cancelledSpy.clear();
        }

        function cleanup() {
            if (dialog.visible) {
                dialog.close();
                tryCompare(dialog, "visible", false);
            }
            resize(600, 800);
        }

        function resize(w, h) {
            root.width = w;
            root.height = h;
            tryCompare(root.Overlay.overlay, "width", w);
            tryCompare(root.Overlay.overlay, "height", h);
        }

        function part(name) {
            const found = findChild(dialog.contentItem, name) || findChild(dialog.footer, name);
            verify(found, name + " exists");
            return found;
        }

        function show(saving) {
            if (saving)
                dialogs.openSave("Export Database", "tessely-2027-01-04.db", ["All files (*)"]);
            else
                dialogs.openPick("Import Database", ["Vault files (*.db)"]);
            chooser.folder = tree;
            tryCompare(dialog, "opened", true);
            compare(chooser.folder, tree);
        }

        function focused() {
            return root.Window.activeFocusItem;
        }
        // The name of the nearest named item at or above `item`; a row of the list counts as the list.
        function nameOf(item) {
            for (let it = item; it; it = it.parent) {
                if (it.objectName && it.objectName !== "fileRow")
                    return it.objectName;
            }
            return "none";
        }
        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        // The rows the list shows.
        function rowsInView() {
            const list = part("fileList");
            const rows = [];
            const children = list.contentItem.children;
            for (let i = 0; i < children.length; ++i) {
                const child = children[i];
                if (child.objectName === "fileRow" && child.visible && child.inView)
                    rows.push(child);
            }
            return rows;
        }
        // Every visible text below an item.
        function textsIn(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (!child.visible)
                    continue;
                if (child.contentWidth !== undefined && child.text !== undefined && child.elide !== undefined)
                    found.push(child);
                textsIn(child, found);
            }
            return found;
        }
        // Where a text draws, in `inItem`'s coordinates.
        function box(text, inItem) {
            const p = text.mapToItem(inItem, 0, 0);
            const w = Math.min(text.width, text.contentWidth);
            return {
                x: p.x,
                y: p.y,
                w: w,
                h: text.contentHeight
            };
        }
        function overlap(a, b) {
            return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        }

        function test_layout_data() {
            const rows = [];
            for (const size of [[400, 500], [600, 800]]) {
                for (const saving of [true, false])
                    rows.push({
                            tag: size[0] + "x" + size[1] + (saving ? " save" : " open"),
                            w: size[0],
                            h: size[1],
                            saving: saving
                        });
            }
            return rows;
        }
        function test_layout(data) {
            resize(data.w, data.h);
            show(data.saving);
            // Inside the window, on the raised container with its corners, over the scrim.
            // As wide as a dialog grows, or as the window leaves room for.
            compare(dialog.width, Math.min(560, data.w - 32));
            verify(dialog.x >= 0 && dialog.x + dialog.width <= data.w, "fits the window's width");
            verify(dialog.y >= 0 && dialog.y + dialog.height <= data.h, "fits the window's height");
            compare(String(dialog.background.color), String(Theme.surfaceContainerHigh));
            compare(dialog.background.radius, 28);
            const scrim = findChild(root.Overlay.overlay, "scrim");
            verify(scrim, "the dialog dims the window");
            compare(String(scrim.color), String(Theme.scrim));
            compare(dialog.title, data.saving ? "Export Database" : "Import Database");

            const list = part("fileList");
            tryVerify(() => list.count === (data.saving ? 6 : 5));
            verify(list.height >= 2 * 52, "at least two rows show: " + list.height);
            const rows = rowsInView();
            verify(rows.length >= 2, "rows in view: " + rows.length);
            for (const row of rows) {
                const texts = textsIn(row, []);
                compare(texts.length, 3, "icon, name and details of " + row.name);
                for (let i = 0; i < texts.length; ++i) {
                    const a = box(texts[i], row);
                    verify(a.x >= 0 && a.x + a.w <= row.width, texts[i].text + " lies inside its row");
                    verify(texts[i].contentWidth <= texts[i].width + 0.5, texts[i].text + " is cut to its box");
                    for (let j = i + 1; j < texts.length; ++j)
                        verify(!overlap(a, box(texts[j], row)), "\"" + texts[i].text + "\" and \"" + texts[j].text
                               + "\" overlap in the row of " + row.name);
                }
                // The size and date are read whole; a long name gives way in its middle.
                const details = findChild(row, "rowDetails");
                verify(details.text.length > 0);
                verify(!details.truncated, details.text);
            }
            const longName = rows.find(r => r.name.startsWith("folder-with"));
            verify(longName);
            compare(findChild(longName, "rowName").truncated, data.w === 400);

            // The file type, whole, inside the dialog.
            const filter = part("filterText");
            compare(filter.text, data.saving ? "All files (*)" : "Vault files (*.db)");
            verify(!filter.truncated, "the file type is not cut");
            const f = box(filter, dialog.contentItem);
            verify(f.x >= 0 && f.x + filter.implicitWidth <= dialog.contentItem.width, "the file type fits");
            for (const name of ["cancelButton", "acceptButton"])
                verify(!part(name).contentItem.truncated, name);
            compare(part("acceptButton").text, data.saving ? "Save" : "Open");
            compare(part("fileNameField").visible, data.saving);
            if (data.saving)
                compare(part("fileNameField").text, "tessely-2027-01-04.db");
        }

        // A folder typed into the folder field is shown; a file typed there is opened at once; a
        // path that leads nowhere is refused with a reason and the folder stays.
        function test_typed_absolute_path() {
            show(false);
            const field = part("folderField");
            field.field.forceActiveFocus();
            field.field.selectAll();
            typeText(tree + "/sub/");
            keyClick(Qt.Key_Return);
            compare(chooser.folder, tree + "/sub");
            compare(field.text, tree + "/sub");
            compare(part("fileList").count, 1);
            compare(field.errorText, "");

            field.field.selectAll();
            typeText(tree + "/nowhere");
            keyClick(Qt.Key_Return);
            compare(chooser.folder, tree + "/sub");
            compare(field.errorText, "There is no folder or file at this path.");
            compare(chosenSpy.count, 0);

            field.field.selectAll();
            typeText(tree + "/vault.db");
            keyClick(Qt.Key_Return);
            compare(chosenSpy.count, 1);
            compare(chosenSpy.signalArguments[0][0], TestFiles.url(tree + "/vault.db"));
            compare(chosenSpy.signalArguments[0][1], TestFiles.url(tree));
            compare(cancelledSpy.count, 0);
            tryCompare(dialog, "visible", false);
        }

        // The name field takes an absolute path as the owner typed it.
        function test_typed_absolute_name() {
            show(true);
            const name = part("fileNameField");
            tryVerify(() => name.field.activeFocus);
            compare(name.field.selectedText, "tessely-2027-01-04.db");
            typeText(tree + "/Documents/backup");
            keyClick(Qt.Key_Return);
            compare(chosenSpy.count, 1);
            // The proposed name's extension is added to a name typed without one.
            compare(chosenSpy.signalArguments[0][0], TestFiles.url(tree + "/Documents/backup.db"));
            tryCompare(dialog, "visible", false);
        }

        // Opening by keyboard alone: the arrows, Enter into a folder, Backspace out of it (back on
        // the folder left), Enter on a file.
        function test_open_by_keyboard() {
            show(false);
            const list = part("fileList");
            tryVerify(() => list.activeFocus);
            compare(chooser.currentRow, -1);
            verify(!part("acceptButton").enabled);
            // Folders first: Documents, the long one, sub; then backup-….db, vault.db.
            for (let i = 0; i < 3; ++i)
                keyClick(Qt.Key_Down);
            compare(list.currentItem.name, "sub");
            verify(!part("acceptButton").enabled);
            keyClick(Qt.Key_Return);
            compare(chooser.folder, tree + "/sub");
            compare(list.count, 1);
            keyClick(Qt.Key_Backspace);
            compare(chooser.folder, tree);
            compare(list.currentItem.name, "sub");
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(list.currentItem.name, "vault.db");
            verify(part("acceptButton").enabled);
            compare(chosenSpy.count, 0);
            keyClick(Qt.Key_Return);
            compare(chosenSpy.count, 1);
            compare(chosenSpy.signalArguments[0][0], TestFiles.url(tree + "/vault.db"));
            compare(cancelledSpy.count, 0);
            tryCompare(dialog, "visible", false);
        }

        // Saving: an emptied name cannot be saved, a tap on a file takes its name, Alt+Up goes to
        // the parent folder and Enter in the name field saves.
        function test_save_by_keyboard() {
            show(true);
            const name = part("fileNameField");
            tryVerify(() => name.field.activeFocus);
            keyClick(Qt.Key_Backspace);
            compare(chooser.fileName, "");
            verify(!part("acceptButton").enabled);
            keyClick(Qt.Key_Return);
            compare(chosenSpy.count, 0);
            verify(dialog.visible);
            const backup = rowsInView().find(r => r.name.startsWith("backup-")) || null;
            verify(backup, "the backup's row shows");
            mouseClick(backup);
            compare(chooser.fileName, backup.name);
            compare(name.text, backup.name);
            name.field.forceActiveFocus();
            name.field.selectAll();
            typeText("copy");
            keyClick(Qt.Key_Up, Qt.AltModifier);
            compare(chooser.folder, tree.substring(0, tree.lastIndexOf("/")));
            keyClick(Qt.Key_Return);
            compare(chosenSpy.count, 1);
            compare(chosenSpy.signalArguments[0][0], TestFiles.url(chooser.folder + "/copy.db"));
        }

        // Keys typed while the save dialog is still opening replace the offered name.
        function test_typing_as_save_opens() {
            dialogs.openSave("Export Database", "tessely-2027-01-04.db", ["All files (*)"]);
            verify(dialog.visible);
            if (dialog.opened)
                warn("the dialog had opened before the typing");
            typeText("mine");
            tryCompare(dialog, "opened", true);
            compare(chooser.fileName, "mine");
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
        }

        // Tab goes through the dialog in reading order.
        function test_tab_order() {
            show(true);
            part("upButton").forceActiveFocus();
            const expected = ["homeButton", "folderField", "fileList", "fileNameField", "cancelButton",
                              "acceptButton"];
            for (const name of expected) {
                keyClick(Qt.Key_Tab);
                compare(nameOf(focused()), name);
            }
        }

        // Every control is named for a screen reader.
        function test_accessible_names() {
            show(true);
            compare(part("upButton").Accessible.name, "Parent folder");
            compare(part("homeButton").Accessible.name, "Home folder");
            compare(part("folderField").field.Accessible.name, "Folder");
            compare(part("fileList").Accessible.name, "Files");
            compare(part("fileNameField").field.Accessible.name, "File name");
            compare(part("filterText").Accessible.name, "File type: All files (*)");
            compare(part("cancelButton").Accessible.name, "Cancel");
            compare(part("acceptButton").Accessible.name, "Save");
            const rows = rowsInView();
            verify(rows.length > 0);
            for (const row of rows) {
                compare(row.Accessible.name, row.name);
                verify(row.Accessible.description.length > 0);
            }
        }

        function test_cancel_data() {
            return [{
                    tag: "Escape"
                }, {
                    tag: "Cancel"
                }, {
                    tag: "a tap outside"
                }];
        }
        function test_cancel(data) {
            show(true);
            if (data.tag === "Escape")
                keyClick(Qt.Key_Escape);
            else if (data.tag === "Cancel")
                mouseClick(part("cancelButton"));
            else
                mouseClick(root, 4, 4);
            tryCompare(dialog, "visible", false);
            compare(cancelledSpy.count, 1);
            compare(chosenSpy.count, 0);
        }
    }
}
