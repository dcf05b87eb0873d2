import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// Dialogs and pushed screens with the keyboard: Escape closes every dialog like its cancelling
// button, also while it is still opening (and not while a reset deletes the vault), Escape is the
// back arrow on the editor and on Settings, the icon picker's cells in reading order, the Settings
// rows and the generator panel.
// Real screens in a stack that mirrors the Navigator.
Item {
    id: root
    width: 600
    height: 800

    readonly property string master: "Pa ss1"

    ScreenStack {
        id: stack
        animated: false
        anchors.fill: parent
    }

    ResetFlow {
        id: wipe
        wording: "register"
    }

    // Holds the database worker, so the vault's deletion waits while the test looks.
    DatabaseGate {
        id: gate
    }

    TestCase {
        id: test
        name: "KeyboardDialogs"
        when: windowShown

        function cleanup() {
            gate.release();
        }

        function focused() {
            return root.Window.activeFocusItem;
        }
        function nameOf(item) {
            for (let it = item; it; it = it.parent) {
                if (it.objectName)
                    return it.objectName;
            }
            return "none";
        }
        function tab(backwards) {
            keyClick(Qt.Key_Tab, backwards ? Qt.ShiftModifier : Qt.NoModifier);
            return nameOf(focused());
        }
        // Tabs until `test(focused item)` holds (at most `limit` times).
        function tabTo(test, limit) {
            for (let i = 0; i < (limit || 40); ++i) {
                if (focused() && test(focused()))
                    return focused();
                tab(false);
            }
            verify(false, "the item to focus was reached by Tab");
        }
        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }
        function page() {
            return stack.currentItem;
        }
        function child(name) {
            const item = findChild(page(), name);
            verify(item !== null, name + " exists");
            return item;
        }
        function settle() {
            // The screen is in place and its body has faded in, then drawn.
            tryVerify(() => page() && !stack.busy);
            const body = findChild(page(), page().objectName.replace("Page", "Body"));
            if (body)
                tryCompare(body, "opacity", 1);
            verify(Frames.rendered(page()));
            while (Messenger.showing)
                Messenger.dismiss();
        }
        function inView(item, view) {
            const box = item.mapToItem(view, 0, 0);
            return box.y >= -0.5 && box.y + item.height <= view.height + 0.5;
        }

        function registerShown() {
            Navigator.setRoot(Screens.Register);
            wipe.confirm(false);
            tryCompare(wipe, "busy", false);
            tryVerify(() => stack.showing("registerPage"));
            settle();
        }
        function loginShown() {
            Navigator.setRoot(Screens.Register);
            tryVerify(() => stack.showing("registerPage") || stack.showing("loginPage"));
            if (stack.showing("registerPage")) {
                const form = page().registerState;
                form.nameText = "Ann";
                form.passwordText = root.master;
                form.confirmText = root.master;
                form.submit();
            }
            tryVerify(() => stack.showing("loginPage"));
            tryCompare(page().loginState, "loaded", true);
            settle();
        }
        function homeShown() {
            loginShown();
            tabTo(item => nameOf(item) === "passwordField");
            typeText(root.master);
            tryVerify(() => stack.showing("homePage"));
            settle();
            return page().home;
        }
        function settingsShown() {
            homeShown().drawerSettings();
            tryVerify(() => stack.showing("settingsPage"));
            compare(Navigator.stack, ["Home", "Settings"]);
            settle();
        }
        // The editor over Home, on the first tile (made when there is none) or on a new one.
        function tilerShown(onTile) {
            const home = homeShown();
            if (onTile) {
                if (home.tilesLength === 0) {
                    home.drawerAdd();
                    tryVerify(() => stack.showing("tilerPage"));
                    page().editor.nameText = "Bank";
                    page().editor.usernameText = "owner";
                    page().editor.confirm();
                    tryVerify(() => stack.showing("homePage"));
                    tryCompare(home, "tilesLength", 1);
                    tryCompare(home.cardList, "count", 1);
                }
                home.tapCard(home.cardList, 0);
            } else {
                home.drawerAdd();
            }
            tryVerify(() => stack.showing("tilerPage"));
            if (onTile)
                tryCompare(page().editor, "editMode", true);
            settle();
            return home;
        }

        function test_escapeClosesDialog_data() {
            return [
                { tag: "reset on Register", screen: "Register", dialog: "resetDialog", entry: "reset" },
                { tag: "reset on Login", screen: "Login", dialog: "resetDialog", entry: "reset" },
                { tag: "change name", screen: "Settings", row: "Change Name", dialog: "changeNameDialog",
                  entry: "changeName" },
                { tag: "delete accounts", screen: "Settings", row: "Delete Data (Accounts)",
                  dialog: "deleteAccountsDialog", entry: "deleteAccounts" },
                { tag: "reset on Settings", screen: "Settings", row: "Reset", dialog: "resetDialog", entry: "reset" },
                { tag: "delete account", screen: "Tiler", opener: "deleteButton", dialog: "deleteDialog",
                  entry: "deleteAccount" },
                { tag: "icon picker", screen: "Tiler", opener: "iconRow", dialog: "iconPickerDialog",
                  entry: "iconPicker" }
            ];
        }
        function test_escapeClosesDialog(data) {
            escapeClosesDialog(data, false);
        }
        // Escape at once, while the dialog is still opening (its enter transition runs).
        function test_escapeAsDialogOpens_data() {
            return test_escapeClosesDialog_data();
        }
        function test_escapeAsDialogOpens(data) {
            escapeClosesDialog(data, true);
        }
        function escapeClosesDialog(data, atOnce) {
            let home = null;
            if (data.screen === "Register") {
                registerShown();
                tabTo(item => item.objectName === "overflowButton");
                keyClick(Qt.Key_Return);
                tryCompare(page().overflowMenu, "opened", true);
                compare(tab(false), "importItem");
                compare(tab(false), "resetItem");
            } else if (data.screen === "Login") {
                loginShown();
                tabTo(item => item.objectName === "resetButton");
            } else if (data.screen === "Settings") {
                settingsShown();
                tabTo(item => item.title === data.row);
            } else {
                home = tilerShown(true);
                tabTo(item => item.objectName === data.opener);
            }
            const opener = focused();
            const shown = page();
            const stackBefore = Navigator.stack;
            const tilesBefore = home ? home.tilesLength : 0;
            keyClick(Qt.Key_Return);
            tryCompare(Navigator, "top", "dialog:" + data.entry);
            // Dialogs are built the first time they open.
            const dialog = child(data.dialog);
            if (atOnce) {
                verify(dialog.visible);
                // A slow build (sanitizers) can spend the whole transition building the dialog.
                if (dialog.opened)
                    warn("the dialog had opened before Escape");
            } else
                tryCompare(dialog, "opened", true);
            if (data.entry === "changeName" && !atOnce)
                typeText("Zed");

            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            // Closed like "Cancel": the screen stays as it was and nothing was done.
            compare(Navigator.stack, stackBefore);
            verify(page() === shown);
            if (data.screen === "Register" || data.screen === "Login")
                verify(Drain.finish()); // a confirmed reset would have replaced the screen
            verify(page() === shown);
            if (home !== null) {
                compare(home.tilesLength, tilesBefore);
                if (data.entry === "iconPicker")
                    compare(page().editor.iconCode, 58513); // the picker's answer when closed
            }
            if (data.entry === "changeName" && !atOnce)
                compare(page().settings.nameText, "Zed"); // kept for the next opening
            if (data.entry !== "reset" || data.screen !== "Register") {
                // The control that opened it has the keyboard focus again (the menu entry is gone).
                verify(focused() === opener, "the focus is back on " + nameOf(opener));
            }
        }

        // Keys typed while a dialog with a field is still opening land in its field.
        function test_typingAsDialogOpens() {
            settingsShown();
            tabTo(item => item.title === "Change Name");
            keyClick(Qt.Key_Return);
            tryCompare(Navigator, "top", "dialog:changeName");
            const dialog = child("changeNameDialog");
            verify(dialog.visible);
            if (dialog.opened)
                warn("the dialog had opened before the typing");
            typeText("Zed");
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(page().settings.nameText, "Zed");
        }

        function test_escapeWhileResetRuns() {
            settingsShown();
            tabTo(item => item.title === "Reset");
            keyClick(Qt.Key_Return);
            const dialog = child("resetDialog");
            tryCompare(dialog, "opened", true);
            compare(tab(false), "cancelButton");
            compare(tab(false), "resetButton");
            gate.hold();
            keyClick(Qt.Key_Return);
            verify(dialog.flow.busy, "the vault is being deleted");
            keyClick(Qt.Key_Escape);
            verify(Drain.animations()); // a closing dialog would be gone by now
            verify(dialog.visible);
            compare(Navigator.top, "dialog:reset");
            verify(dialog.flow.busy);
            gate.release();
            // The reset goes on: Register takes the dialog's place over Settings.
            tryVerify(() => stack.showing("registerPage"));
            compare(Navigator.stack, ["Home", "Settings", "Register"]);
        }

        function test_escapeGoesBack_data() {
            return [
                { tag: "editor", screen: "Tiler" },
                { tag: "editor while typing", screen: "Tiler", typing: true },
                { tag: "editor with a field's menu open", screen: "Tiler", typing: true, menu: true },
                { tag: "Settings", screen: "Settings" }
            ];
        }
        function test_escapeGoesBack(data) {
            let home = null;
            if (data.screen === "Tiler")
                home = tilerShown(false);
            else
                settingsShown();
            const tilesBefore = home ? home.tilesLength : 0;
            if (data.typing) {
                tabTo(item => nameOf(item) === "nameField");
                typeText("Draft");
            }
            if (data.menu) {
                keyClick(Qt.Key_Menu);
                const menu = child("nameField").menu;
                tryCompare(menu, "opened", true);
                // The first Escape closes only the menu.
                keyClick(Qt.Key_Escape);
                tryCompare(menu, "visible", false);
                compare(Navigator.stack, ["Home", "Tiler"]);
            }
            keyClick(Qt.Key_Escape);
            if (data.typing) {
                // Typed text is not dropped without a question; Escape on it keeps editing.
                const question = child("discardDialog");
                tryCompare(question, "opened", true);
                compare(Navigator.stack, ["Home", "Tiler", "dialog:discardChanges"]);
                keyClick(Qt.Key_Escape);
                tryCompare(question, "visible", false);
                compare(Navigator.stack, ["Home", "Tiler"]);
                compare(child("nameField").field.text, "Draft");
                // Asked again, DISCARD by the keyboard leaves.
                keyClick(Qt.Key_Escape);
                tryCompare(question, "opened", true);
                tabTo(item => item.objectName === "discardButton");
                keyClick(Qt.Key_Return);
            }
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
            if (home !== null) {
                // Like the back arrow: nothing is stored.
                verify(Drain.finish());
                compare(home.tilesLength, tilesBefore);
            }
        }

        function test_iconPickerByKeyboard() {
            tilerShown(false);
            tabTo(item => item.objectName === "iconRow");
            keyClick(Qt.Key_Space);
            const dialog = child("iconPickerDialog");
            tryCompare(dialog, "opened", true);
            const grid = findChild(dialog.contentItem, "iconGrid");
            // Every cell in reading order, each in view and framed, then "Close".
            for (let i = 0; i < 62; ++i) {
                tab(false);
                const cell = findChild(grid.itemAtIndex(i), "iconCell" + i);
                verify(cell !== null && focused() === cell, "cell " + i + " has the focus");
                verify(inView(cell, grid), "cell " + i + " is in view");
                verify(findChild(grid.itemAtIndex(i), "focusFrame").visible);
            }
            compare(tab(false), "closeButton");
            // Back up to the 18th cell (wifi password).
            for (let i = 61; i >= 17; --i) {
                tab(true);
                verify(focused() === findChild(grid.itemAtIndex(i), "iconCell" + i), "back to cell " + i);
                verify(inView(focused(), grid), "cell " + i + " is in view");
            }
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false);
            tryCompare(page().editor, "iconCode", 984489);
            compare(Navigator.top, "Tiler");
            compare(nameOf(focused()), "iconRow");
        }

        function test_settingsRowsByKeyboard() {
            settingsShown();
            const list = child("settingsList");
            const seen = [];
            for (let i = 0; i < 18; ++i) {
                const name = tab(false);
                const item = focused();
                seen.push(item.title !== undefined ? item.title : name);
                verify(item.visualFocus, seen[i] + " shows its focus");
                if (item.title !== undefined)
                    verify(inView(item, list), seen[i] + " is in view");
            }
            // The greyed "Haptic Feedback" row cannot be changed and is skipped.
            compare(seen, ["backButton", "Tile Icons", "Favorite Button", "Android App",
                           "choice_System", "choice_Light", "choice_Dark", "Change Name",
                           "Export Database", "Import Database", "Password health", "Import from CSV",
                           "Import from KeePass", "Export as CSV", "Export as KeePass", "Delete Data (Accounts)",
                           "Reset", "backButton"]);

            const state = page().settings;
            tabTo(item => item.title === "Tile Icons");
            keyClick(Qt.Key_Space);
            compare(state.showTileIcon, false);
            keyClick(Qt.Key_Return);
            compare(state.showTileIcon, true);

            tabTo(item => item.title === "Change Name");
            keyClick(Qt.Key_Return);
            const dialog = child("changeNameDialog");
            tryCompare(dialog, "opened", true);
            compare(nameOf(focused()), "nameField");
            typeText(" Zed ");
            // Enter in the field changes the name, as "Change" does.
            keyClick(Qt.Key_Return);
            tryCompare(Messenger, "current", "Successfully changed name.");
            tryCompare(dialog, "visible", false);
            compare(state.nameText, "");
            verify(focused().title === "Change Name", "the focus is back on the row");
            Messenger.dismiss();
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("homePage"));
            tryCompare(page().home, "ownerName", "Zed");
        }

        function test_generatorByKeyboard() {
            tilerShown(false);
            const editor = page().editor;
            tabTo(item => item.objectName === "generatorToggle");
            keyClick(Qt.Key_Return);
            compare(editor.generatorVisible, true);
            verify(!child("generatorToggle").activeFocus); // the toggle gives the focus up
            // Tab goes on from the top of the screen.
            const seen = [];
            for (let i = 0; i < 15; ++i)
                seen.push(tab(false));
            compare(seen, ["backButton", "confirmButton", "iconRow", "nameField", "usernameField", "passwordField", "showHideButton",
                           "generatorToggle", "uppercaseRow", "numbersRow", "symbolsRow", "lengthSlider",
                           "generateButton", "categoryField", "notesField"]);
            const generator = editor.generator;
            tabTo(item => item.objectName === "numbersRow");
            verify(focused().visualFocus);
            keyClick(Qt.Key_Space);
            compare(generator.includeNumbers, true);
            compare(tab(false), "symbolsRow");
            keyClick(Qt.Key_Return);
            compare(generator.includeSymbols, true);
            compare(tab(false), "lengthSlider");
            keyClick(Qt.Key_Right);
            compare(generator.passwordLength, 7);
            compare(tab(false), "generateButton");
            keyClick(Qt.Key_Return);
            compare(editor.passwordText.length, 7);
            compare(child("passwordField").text, editor.passwordText);
        }
    }
}
