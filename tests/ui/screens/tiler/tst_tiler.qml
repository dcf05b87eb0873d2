import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// The tile editor screen driven as Home drives it: Home's state pushes "Tiler" (through "Add" or a
// tap on a card), the test shows the editor page, types, clicks and reads what it shows.
Item {
    id: root
    width: 600
    height: 800

    HomeState {
        id: home
    }

    Component {
        id: tilerComponent
        Tiler {
            width: root.width
            height: root.height
        }
    }

    RawVault {
        id: vault
    }

    SnackBar {
        id: snackBar
    }

    SignalSpy {
        id: impulses
        target: Haptic
        signalName: "impulse"
    }

    TestCase {
        id: test
        name: "Tiler"
        when: windowShown

        property var page

        function initTestCase() {
            Navigator.setRoot(Screens.Home);
            home.initState();
        }

        function cleanup() {
            // A test that left the editor open leaves it by the back arrow's way, throwing away
            // what it typed.
            if (Navigator.top === "Tiler" && !Navigator.back() && page && page.editor.discardDialogOpen)
                page.editor.discardChanges();
            if (page)
                page.destroy();
            page = null;
            tryCompare(Navigator, "top", "Home");
            tryCompare(Navigator, "stack", ["Home"]);
            while (Messenger.showing)
                Messenger.dismiss();
        }

        // "Add" in Home's drawer, then the editor page as the shell would show it.
        function openCreate() {
            home.drawerAdd();
            tryCompare(Navigator, "top", "Tiler");
            return showEditor();
        }
        // A tap on card `row` of Home's list.
        function openEdit(row) {
            home.tapCard(home.cardList, row);
            tryCompare(Navigator, "top", "Tiler");
            showEditor();
            tryCompare(page.editor, "editMode", true);
            // The app bar lays out its Delete button before anything is clicked.
            tryVerify(() => !page.header.isPolishScheduled && !child("deleteButton").parent.isPolishScheduled);
            verify(Frames.rendered(page));
            return page;
        }
        function showEditor() {
            page = createTemporaryObject(tilerComponent, root);
            verify(page !== null);
            verify(Frames.rendered(page));
            impulses.clear();
            return page;
        }

        // The name Home's list shows on card `row`.
        function cardName(row) {
            return home.cardList.data(home.cardList.index(row, 0), TileListModel.NameRole);
        }

        function child(name) {
            const item = findChild(page, name);
            verify(item !== null, name + " exists");
            return item;
        }
        function typeInto(item, text) {
            item.forceActiveFocus();
            verify(item.activeFocus);
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }
        function field(name) {
            return child(name).field;
        }
        function press(name) {
            mouseClick(child(name));
        }
        // Adds a tile through the form and waits until Home has it.
        function addTile(name, username) {
            openCreate();
            typeInto(field("nameField"), name);
            typeInto(field("usernameField"), username);
            const before = home.tilesLength;
            press("confirmButton");
            tryCompare(Navigator, "top", "Home");
            tryCompare(home, "tilesLength", before + 1);
            page.destroy();
            page = null;
        }

        // A tile whose values came from another program, longer than the fields' limits or with
        // characters above U+FFFF: the editor shows each whole and Save without a change stores the
        // very same row.
        function test_unchangedSaveStoresSameRow_data() {
            return [
                { tag: "name over the limit", column: "name", value: "a" + "🔑".repeat(16), field: "nameField" },
                { tag: "name at the limit, astral", column: "name", value: "🔑".repeat(32), field: "nameField" },
                { tag: "username of 40", column: "username", value: "u".repeat(40), field: "usernameField" },
                { tag: "password of 1000", column: "password", value: "p".repeat(1000), field: "passwordField" },
                { tag: "category of 24", column: "category", value: "ABCDEFGHIJKLMNOPQRSTUVWX", field: "categoryField" },
                { tag: "category in lower case", column: "category", value: "work", field: "categoryField" },
                { tag: "notes of 600 keys", column: "notes", value: "🔑".repeat(600), field: "notesField" },
                { tag: "notes with marks", column: "notes", value: "e\u0301".repeat(1100), field: "notesField" }
            ];
        }
        function test_unchangedSaveStoresSameRow(data) {
            addTile("Target", "target-user");
            const row = home.tilesLength - 1;
            const id = home.cardList.data(home.cardList.index(row, 0), TileListModel.IdRole);
            vault.setTileColumn(id, data.column, data.value);
            // Home must hold the changed row before the card is tapped (the tap stores Home's copy):
            // the name tells when its reload has read it.
            const marker = data.column === "name" ? data.value : "Changed " + data.tag;
            vault.setTileColumn(id, "name", marker);
            home.drawerHome();
            tryVerify(() => cardName(row) === marker);
            const before = vault.tileRow(id);
            openEdit(row);
            const shown = data.field === "notesField" ? child("notesField").area : field(data.field);
            tryCompare(shown, "text", data.value);
            press("confirmButton");
            tryCompare(Navigator, "top", "Home");
            // Wait for the mark to be cleared, then the whole row must be as before.
            tryVerify(() => vault.tileRow(id).endsWith("|integer:X'30'"));
            compare(vault.tileRow(id), before);
        }

        function test_createForm() {
            openCreate();
            compare(page.header.title, "CREATE");
            const confirm = child("confirmButton");
            compare(confirm.tooltip, "Add");
            compare(confirm.iconName, "add_box");
            compare(confirm.Accessible.name, "Add");
            const del = child("deleteButton");
            verify(!del.visible);
            compare(confirm.parent.width, confirm.width); // the absent Delete takes no room
            compare(child("iconRow").Accessible.name, "Icon");
            compare(child("selectedIcon").iconCode, 58513);
            const labels = [["nameField", "Name", "title"], ["usernameField", "Username", "login"],
                            ["passwordField", "Password", "lock"], ["categoryField", "Category", "category"],
                            ["notesField", "Notes", "note"]];
            for (const [name, label, icon] of labels) {
                compare(child(name).label, label);
                compare(child(name).iconName, icon);
                compare(child(name).text, "");
            }
            compare(field("passwordField").echoMode, TextInput.Password);
            verify(!child("generatorPanel").visible);
            compare(child("nameField").errorText, "");
            compare(child("usernameField").errorText, "");
            compare(child("endSpace").height, 50);
        }

        function test_bodyFadesIn() {
            openCreate();
            const body = child("tilerBody");
            tryCompare(body, "opacity", 1, 1000);
            verify(page.header.opacity === 1);
        }

        function test_errorsOnAdd_data() {
            return [
                { tag: "empty form", name: "", user: "", nameError: "Enter a name.", userError: "This field is required." },
                { tag: "name of spaces, short user", name: "   ", user: "ab", nameError: "Enter a name.",
                  userError: "Use 3 characters or more for your username." },
                { tag: "name given, one character", name: "Bank", user: "x", nameError: "",
                  userError: "Use 3 characters or more for your username." }
            ];
        }
        function test_errorsOnAdd(data) {
            const before = home.tilesLength;
            openCreate();
            typeInto(field("nameField"), data.name);
            typeInto(field("usernameField"), data.user);
            // Nothing is checked while typing.
            compare(child("nameField").errorText, "");
            compare(child("usernameField").errorText, "");
            press("confirmButton");
            compare(child("nameField").errorText, data.nameError);
            compare(child("usernameField").errorText, data.userError);
            compare(field("nameField").text, data.name.trim());
            compare(Navigator.top, "Tiler");
            compare(impulses.count, 1);
            compare(home.tilesLength, before);
        }

        function test_maximumLength_data() {
            return [
                { tag: "name", field: "nameField", max: 32 },
                { tag: "username", field: "usernameField", max: 32 },
                { tag: "password", field: "passwordField", max: 256 },
                { tag: "category", field: "categoryField", max: 12 }
            ];
        }
        // At the limit a field shows its counter and says its limit; a paste that was cut says so.
        function test_limitTold_data() {
            return [
                { tag: "user name pasted", field: "usernameField", max: 32, paste: "firstname.lastname@company-domain.com",
                  help: "User names are at most 32 characters." },
                { tag: "name typed", field: "nameField", max: 32, type: "n".repeat(33), help: "Names are at most 32 characters." },
                { tag: "category pasted", field: "categoryField", max: 12, paste: "GROCERIES-AND-MORE", help: "Categories are at most 12 characters." }
            ];
        }
        function test_limitTold(data) {
            openCreate();
            const box = child(data.field);
            const input = box.field;
            const counter = findChild(box, "limitCounter");
            const helper = findChild(box, "helperText");
            verify(!counter.visible);
            verify(!helper.visible);
            if (data.paste) {
                ClipboardProbe.setText(data.paste);
                input.forceActiveFocus();
                keyClick(Qt.Key_V, Qt.ControlModifier);
                compare(input.text, data.paste.substring(0, data.max));
                compare(helper.text, "Pasted text was cut to " + data.max + " characters.");
            } else {
                typeInto(input, data.type);
                compare(input.text, data.type.substring(0, data.max));
                compare(helper.text, data.help);
            }
            verify(helper.visible);
            verify(counter.visible);
            compare(counter.text, data.max + "/" + data.max);
            // The next edit under the limit says nothing more.
            keyClick(Qt.Key_Backspace);
            verify(!counter.visible);
            verify(!helper.visible);
            // Typing up to the limit again shows the limit, not the paste.
            keyClick(Qt.Key_A);
            compare(helper.text, data.help);
            compare(counter.text, data.max + "/" + data.max);
        }

        // At 400×500 with the generator open, Save with an empty form scrolls back to the name
        // field, which takes the focus and shows its error.
        function test_saveScrollsToFirstError() {
            root.width = 400;
            root.height = 500;
            try {
                openCreate();
                press("generatorToggle");
                tryCompare(page.editor, "generatorVisible", true);
                const flick = child("tilerFlickable");
                tryVerify(() => flick.contentHeight > flick.height);
                flick.contentY = flick.contentHeight - flick.height;
                const name = child("nameField");
                verify(name.mapToItem(flick, 0, 0).y + name.height < 0, "the name field is scrolled away");
                keyClick(Qt.Key_S, Qt.ControlModifier);
                tryVerify(() => name.field.activeFocus);
                compare(name.errorText, "Enter a name.");
                tryVerify(() => {
                    const y = name.mapToItem(flick, 0, 0).y;
                    return y >= -0.5 && y + name.field.height <= flick.height + 0.5;
                });
                compare(Navigator.top, "Tiler");
            } finally {
                root.width = 600;
                root.height = 800;
            }
        }

        function test_maximumLength(data) {
            openCreate();
            const input = field(data.field);
            compare(child(data.field).maximumLength, data.max);
            typeInto(input, "x".repeat(data.max + 3));
            compare(input.text.length, data.max);
            compare(input.text, "x".repeat(data.max));
            // A character above U+FFFF counts one and is never split: the last one that fits is kept
            // whole, the next refused.
            input.text = "";
            typeInto(input, "x".repeat(data.max - 1));
            input.insert(input.length, "😀😀");
            compare(input.text, "x".repeat(data.max - 1) + "😀");
            compare(input.cursorPosition, input.length);
        }

        function test_notesField() {
            openCreate();
            const notes = child("notesField");
            const area = notes.area;
            compare(notes.maximumLength, 1024);
            compare(notes.lines, 6);
            // Enter breaks the line.
            typeInto(area, "ab");
            keyClick(Qt.Key_Return);
            typeInto(area, "cd");
            compare(area.text, "ab\ncd");
            compare(page.editor.notesText, "ab\ncd");
            // Filled up, further typing is refused, also in the middle.
            page.editor.notesText = "n".repeat(1020);
            area.cursorPosition = area.length;
            typeInto(area, "1234567");
            compare(area.text, "n".repeat(1020) + "1234");
            area.cursorPosition = 10;
            typeInto(area, "zz");
            compare(area.length, 1024);
            compare(area.text, "n".repeat(1020) + "1234");
            compare(page.editor.notesText, area.text);
            // A character above U+FFFF is kept whole or not at all, the cursor right after it.
            page.editor.notesText = "n".repeat(1023);
            area.insert(5, "😀😀");
            compare(area.text, "nnnnn😀" + "n".repeat(1018));
            compare(area.cursorPosition, 7);
            compare(page.editor.notesText, area.text);
        }

        function test_typeAddAndReadBack() {
            const before = home.tilesLength;
            openCreate();
            typeInto(field("nameField"), "  O'Neil \"Q\"  ");
            typeInto(field("usernameField"), "a\\b;--");
            typeInto(field("passwordField"), "p%_'");
            typeInto(field("categoryField"), "bank");
            typeInto(child("notesField").area, "x'); DROP TABLE tiles;--");
            press("confirmButton");
            tryCompare(Navigator, "top", "Home");
            tryCompare(home, "tilesLength", before + 1);
            verify(!Messenger.showing); // no message on save
            page.destroy();
            page = null;

            openEdit(before);
            compare(page.header.title, "EDIT");
            compare(child("confirmButton").tooltip, "Save");
            compare(child("confirmButton").iconName, "save");
            verify(child("deleteButton").visible);
            compare(child("deleteButton").tooltip, "Delete");
            compare(field("nameField").text, "O'Neil \"Q\"");
            compare(field("usernameField").text, "a\\b;--");
            compare(field("passwordField").text, "p%_'");
            compare(field("categoryField").text, "BANK");
            compare(child("notesField").area.text, "x'); DROP TABLE tiles;--");
            // Text that cannot be typed here is shown exactly as well.
            page.editor.nameText = "Key \u{1F511}";
            compare(field("nameField").text, "Key \u{1F511}");
            press("confirmButton");
            tryCompare(Navigator, "top", "Home");
            // Home shows the saved name once it has reloaded.
            tryVerify(() => cardName(before) === "Key \u{1F511}");
            page.destroy();
            page = null;
            openEdit(before);
            compare(field("nameField").text, "Key \u{1F511}");
            page.editor.nameText = "Not stored";
            // The back arrow stores nothing, and asks before the change is thrown away.
            mouseClick(findChild(page.header, "backButton"));
            const question = child("discardDialog");
            tryCompare(question, "opened", true);
            compare(Navigator.top, "dialog:discardChanges");
            compare(findChild(question, "discardQuestion").text, "Discard your changes to \u2018Key \u{1F511}\u2019?");
            compare(findChild(question.footer, "discardButton").text, "DISCARD");
            compare(findChild(question.footer, "keepEditingButton").text, "KEEP EDITING");
            mouseClick(findChild(question.footer, "keepEditingButton"));
            tryCompare(question, "visible", false);
            compare(Navigator.top, "Tiler");
            compare(field("nameField").text, "Not stored");
            mouseClick(findChild(page.header, "backButton"));
            tryCompare(question, "opened", true);
            mouseClick(findChild(question.footer, "discardButton"));
            tryCompare(Navigator, "top", "Home");
            verify(Drain.finish());
            compare(cardName(before), "Key \u{1F511}");
        }

        // An unchanged form closes at once by the back arrow and by Escape; a changed one asks.
        function test_leaveUnchangedOrChanged_data() {
            return [
                { tag: "back arrow, unchanged", key: false, change: false },
                { tag: "Escape, unchanged", key: true, change: false },
                { tag: "back arrow, notes changed", key: false, change: true },
                { tag: "Escape, notes changed", key: true, change: true }
            ];
        }
        function test_leaveUnchangedOrChanged(data) {
            addTile("Leave " + data.tag, "leaver");
            openEdit(home.tilesLength - 1);
            if (data.change)
                page.editor.notesText = "edited";
            if (data.key) {
                field("nameField").forceActiveFocus();
                keyClick(Qt.Key_Escape);
            } else {
                mouseClick(findChild(page.header, "backButton"));
            }
            if (data.change) {
                tryCompare(child("discardDialog"), "opened", true);
                compare(Navigator.top, "dialog:discardChanges");
                compare(page.editor.discardQuestion, "Discard your changes to \u2018Leave " + data.tag + "\u2019?");
                mouseClick(findChild(child("discardDialog").footer, "discardButton"));
            }
            tryCompare(Navigator, "top", "Home");
            compare(Navigator.stack, ["Home"]);
        }

        function test_generatorToggle() {
            openCreate();
            const toggle = child("generatorToggle");
            const password = field("passwordField");
            compare(toggle.tooltip, "Password generator");
            compare(toggle.iconName, "apps");
            typeInto(password, "abc");
            mouseClick(toggle);
            compare(impulses.count, 1);
            verify(!password.activeFocus);
            verify(child("generatorPanel").visible);
            compare(toggle.tooltip, "Close");
            compare(toggle.iconName, "close");
            compare(password.echoMode, TextInput.Normal);
            const generate = findChild(child("generatorPanel"), "generateButton");
            verify(Frames.rendered(page));
            mouseClick(generate);
            compare(impulses.count, 2);
            compare(password.text.length, 6);
            verify(password.text !== "abc");
            compare(page.editor.passwordText, password.text);
            compare(password.echoMode, TextInput.Normal);
            mouseClick(toggle);
            verify(!child("generatorPanel").visible);
            compare(password.echoMode, TextInput.Password);
            mouseClick(findChild(child("passwordField"), "showHideButton"));
            compare(password.echoMode, TextInput.Normal);
            compare(impulses.count, 4);
        }

        function test_tapOnBodyClearsFocus() {
            openCreate();
            const name = field("nameField");
            mouseClick(name);
            verify(name.activeFocus);
            const end = child("endSpace");
            mouseClick(end, end.width / 2, end.height / 2);
            verify(!name.activeFocus);
        }

        function test_iconRow() {
            openCreate();
            mouseClick(child("iconRow"));
            compare(impulses.count, 1);
            const dialog = child("iconPickerDialog");
            tryCompare(dialog, "opened", true);
            compare(Navigator.top, "dialog:iconPicker");
            const grid = findChild(dialog.contentItem, "iconGrid");
            grid.positionViewAtIndex(17, GridView.Contain);
            const cell = findChild(grid.itemAtIndex(17), "iconCell17");
            mouseClick(cell);
            tryCompare(page.editor, "iconCode", 984489);
            compare(child("selectedIcon").text, IconPicker.glyphFor(984489));
            tryCompare(Navigator, "top", "Tiler");
            compare(impulses.count, 1);
        }

        function test_deleteDialog() {
            addTile("Keep", "keeper");
            addTile("Drop", "dropper");
            const count = home.tilesLength;
            openEdit(count - 1);
            compare(field("nameField").text, "Drop");
            const dialog = child("deleteDialog");
            press("deleteButton");
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Delete Account");
            compare(dialog.contentItem.text, "Are you sure you want to delete the account?");
            compare(Navigator.top, "dialog:deleteAccount");
            const no = findChild(dialog.footer, "noButton");
            const yes = findChild(dialog.footer, "yesButton");
            compare(no.text, "No");
            compare(yes.text, "Yes");
            compare(String(yes.Material.foreground), String(Theme.danger));
            mouseClick(no);
            tryCompare(dialog, "visible", false);
            compare(Navigator.top, "Tiler");
            compare(impulses.count, 2);
            compare(home.tilesLength, count);

            press("deleteButton");
            tryCompare(dialog, "opened", true);
            mouseClick(yes);
            tryCompare(Navigator, "stack", ["Home"]);
            tryCompare(Messenger, "current", "Tile deleted.");
            tryCompare(home, "tilesLength", count - 1);
            compare(cardName(count - 2), "Keep");
            compare(impulses.count, 4);
            Messenger.dismiss();
        }

        // The deleted tile comes back where it was through the message's UNDO, or Ctrl+Z.
        function test_undoDelete_data() {
            return [{ tag: "UNDO button", key: false }, { tag: "Ctrl+Z", key: true }];
        }
        function test_undoDelete(data) {
            addTile("First " + data.tag, "one");
            addTile("Middle " + data.tag, "two");
            addTile("Last " + data.tag, "three");
            const count = home.tilesLength;
            const row = vault.tileRow(home.cardList.data(home.cardList.index(count - 2, 0), TileListModel.IdRole));
            openEdit(count - 2);
            const name = field("nameField").text;
            compare(name, "Middle " + data.tag);
            press("deleteButton");
            tryCompare(child("deleteDialog"), "opened", true);
            mouseClick(findChild(child("deleteDialog").footer, "yesButton"));
            tryCompare(Navigator, "stack", ["Home"]);
            tryCompare(home, "tilesLength", count - 1);
            // The closing dialog's dim takes input until it has gone.
            tryCompare(child("deleteDialog"), "visible", false);
            tryCompare(snackBar, "visible", true);
            compare(snackBar.message, "Tile deleted.");
            const undo = findChild(snackBar, "snackBarAction");
            verify(undo.visible);
            compare(undo.text, "UNDO");
            // The bar does not take the keyboard focus by itself.
            verify(!undo.activeFocus);
            if (data.key)
                keyClick(Qt.Key_Z, Qt.ControlModifier);
            else {
                mouseClick(undo);
            }
            tryCompare(home, "tilesLength", count);
            tryCompare(snackBar, "visible", false);
            compare(cardName(count - 2), name);
            const id = home.cardList.data(home.cardList.index(count - 2, 0), TileListModel.IdRole);
            compare(vault.tileRow(id), row);
        }
    }
}
