import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Tessely
import TesselyTest

// The real Register screen inside a stack that mirrors the Navigator as the shell does: typing,
// Save and its error texts, masking, the generator, the menu, the reset dialog and the way on to
// Login.
Item {
    id: root
    width: 600
    height: 800

    ScreenStack {
        id: stack
        anchors.fill: parent
        animated: false
        substitutes: ({ Home: homeStub })
    }

    Component {
        id: homeStub
        Page {
            objectName: "homeStub"
        }
    }


    SignalSpy {
        id: openRequests
        target: FileDialogBridge
        signalName: "openRequested"
    }

    SignalSpy {
        id: impulses
        target: Haptic
        signalName: "impulse"
    }

    VaultLock {
        id: vaultLock
    }

    TestCase {
        id: test
        name: "Register"
        when: windowShown

        property var page

        // A fresh Register screen; the vault has no owner unless a test made one.
        function init() {
            Navigator.setRoot(Screens.Register);
            tryVerify(() => stack.currentItem && stack.currentItem.objectName === "registerPage");
            page = stack.currentItem;
            tryCompare(findChild(page, "registerBody"), "opacity", 1);
            verify(Frames.rendered(page));
            impulses.clear();
        }

        function child(name) {
            const item = findChild(page, name);
            verify(item !== null, name + " exists");
            return item;
        }
        function field(name) {
            return child(name).field;
        }
        function typeInto(name, text) {
            const input = field(name);
            input.forceActiveFocus();
            verify(input.activeFocus);
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }
        function press(name) {
            mouseClick(child(name));
        }
        function errorLabel(name) {
            // The error text shown under a field, or "" when none is visible.
            const f = child(name);
            return f.hasError ? f.errorText : "";
        }

        function test_layout() {
            compare(page.header.title, "REGISTER");
            compare(findChild(page.header, "backButton").visible, false);
            compare(Navigator.canGoBack, false);
            compare(Navigator.back(), false);
            compare(Navigator.stack, ["Register"]);
            compare(child("title").text, "Register");
            compare(child("subtitle").text, "It will be used to log in.");
            verify(child("progressBar").indeterminate);
            verify(child("progressBar").visible);
            // Always running: the line keeps moving.
            const lineAt = child("progressBar").time;
            tryVerify(() => child("progressBar").time !== lineAt);
            compare(child("nameField").label, "First Name / Nickname");
            compare(child("nameField").iconName, "person_add");
            compare(child("passwordField").label, "Password");
            compare(child("passwordField").iconName, "lock");
            compare(child("confirmField").label, "Confirm Password");
            compare(child("confirmField").iconName, "lock");
            compare(child("generatorButton").tooltip, "Password generator");
            compare(child("generatorButton").iconName, "apps");
            compare(child("saveButton").text, "Save");
            compare(child("saveButton").width, 150);
            compare(child("saveButton").height, 50);
            compare(child("generatorPanel").visible, false);
            compare(errorLabel("nameField"), "");
            compare(errorLabel("passwordField"), "");
        }

        function test_maximum_lengths_data() {
            return [
                { tag: "name", field: "nameField", max: 16 },
                { tag: "password", field: "passwordField", max: 32 },
                { tag: "confirmation", field: "confirmField", max: 32 }
            ];
        }
        function test_maximum_lengths(data) {
            typeInto(data.field, "abcdefghijklmnopqrstuvwxyz0123456789ABCD");
            compare(field(data.field).text.length, data.max);
            compare(field(data.field).text, "abcdefghijklmnopqrstuvwxyz0123456789ABCD".substring(0, data.max));
        }

        function test_save_shows_errors_data() {
            return [
                { tag: "empty form", name: "", password: "", confirm: "",
                  nameError: "Enter a name.", passwordError: "Enter a password." },
                { tag: "blank name, two characters", name: "   ", password: "ab", confirm: "ab",
                  nameError: "Enter a name.", passwordError: "Use 3 characters or more for your password." },
                { tag: "spaces-only password", name: "Ann", password: "    ", confirm: "",
                  nameError: "", passwordError: "Enter a password." },
                { tag: "mismatch", name: "Ann", password: "abcd", confirm: "abce",
                  nameError: "", passwordError: "Passwords dont match." },
                { tag: "other case", name: "Ann", password: "abcd", confirm: "aBcd",
                  nameError: "", passwordError: "Passwords dont match." }
            ];
        }
        function test_save_shows_errors(data) {
            typeInto("nameField", data.name);
            typeInto("passwordField", data.password);
            typeInto("confirmField", data.confirm);
            // Nothing is checked while typing.
            compare(errorLabel("nameField"), "");
            compare(errorLabel("passwordField"), "");
            press("saveButton");
            compare(errorLabel("nameField"), data.nameError);
            compare(errorLabel("passwordField"), data.passwordError);
            compare(errorLabel("confirmField"), "");
            // Trimmed texts are written back into the name and password fields.
            compare(field("nameField").text, data.name.trim());
            compare(field("passwordField").text, data.password.trim());
            compare(field("confirmField").text, data.confirm);
            verify(Drain.finish());
            compare(Navigator.stack, ["Register"]);
        }

        function test_errors_stay_until_next_save() {
            press("saveButton");
            compare(errorLabel("nameField"), "Enter a name.");
            typeInto("nameField", "Ann");
            compare(errorLabel("nameField"), "Enter a name.");
            press("saveButton");
            compare(errorLabel("nameField"), "");
            compare(errorLabel("passwordField"), "Enter a password.");
        }

        function test_show_hide_and_menus() {
            const password = child("passwordField");
            const confirm = child("confirmField");
            compare(password.field.echoMode, TextInput.Password);
            compare(confirm.field.echoMode, TextInput.Password);
            compare(password.field.passwordCharacter, "•");
            const toggle = findChild(password, "showHideButton");
            compare(toggle.tooltip, "Show/Hide password");
            compare(toggle.iconName, "visibility");

            typeInto("passwordField", "abc");
            for (const f of [password, confirm, child("nameField")]) {
                mouseClick(f.field, 60, f.field.height / 2, Qt.RightButton);
                tryCompare(f.menu, "opened", true);
                compare(f.menu.entries(), f === child("nameField") ? ["Copy", "Cut", "Paste", "Select all"]
                                                                    : ["Paste", "Select all"]);
                f.menu.close();
                tryCompare(f.menu, "visible", false);
            }

            mouseClick(toggle);
            compare(impulses.count, 1);
            compare(password.field.echoMode, TextInput.Normal);
            compare(confirm.field.echoMode, TextInput.Normal);
            compare(toggle.iconName, "visibility_off");
            mouseClick(confirm.field, 60, confirm.field.height / 2, Qt.RightButton);
            tryCompare(confirm.menu, "opened", true);
            compare(confirm.menu.entries(), ["Copy", "Cut", "Paste", "Select all"]);
            confirm.menu.close();
            tryCompare(confirm.menu, "visible", false);
        }

        function test_generator() {
            typeInto("passwordField", "x");
            const button = child("generatorButton");
            mouseClick(button);
            compare(impulses.count, 1);
            compare(child("generatorPanel").visible, true);
            compare(button.iconName, "close");
            compare(button.tooltip, "Password generator");
            // Opening moves the focus away and leaves the masking alone.
            verify(!field("passwordField").activeFocus);
            compare(field("passwordField").echoMode, TextInput.Password);

            const generate = findChild(child("generatorPanel"), "generateButton");
            tryVerify(() => generate.width > 0 && generate.height > 0);
            verify(Frames.rendered(page));
            mouseClick(generate);
            compare(impulses.count, 2);
            const generated = field("passwordField").text;
            compare(generated.length, 6);
            compare(field("confirmField").text, generated);
            compare(field("passwordField").echoMode, TextInput.Normal);
            compare(field("confirmField").echoMode, TextInput.Normal);

            mouseClick(button);
            compare(child("generatorPanel").visible, false);
            compare(button.iconName, "apps");
            compare(field("passwordField").text, generated);
        }

        function test_tap_on_empty_body_clears_focus() {
            typeInto("nameField", "A");
            const area = child("emptyArea");
            mouseClick(area, area.width / 2, area.height - 10);
            verify(!field("nameField").activeFocus);
            compare(impulses.count, 0);
        }

        function openMenuEntry(itemName) {
            mouseClick(child("overflowButton"));
            const menu = page.overflowMenu;
            tryCompare(menu, "opened", true);
            const item = menu.itemAt(itemName === "importItem" ? 0 : 1);
            compare(item.objectName, itemName);
            mouseClick(item);
            tryCompare(menu, "visible", false);
        }

        function test_menu_and_reset_dialog_cancel() {
            mouseClick(child("overflowButton"));
            const menu = page.overflowMenu;
            tryCompare(menu, "opened", true);
            compare(menu.count, 2);
            compare(menu.itemAt(0).text, "Import");
            compare(menu.itemAt(1).text, "RESET");
            compare(menu.itemAt(1).Material.foreground, Theme.danger);
            menu.close();
            tryCompare(menu, "visible", false);

            openMenuEntry("resetItem");
            compare(impulses.count, 1);
            const dialog = page.resetDialog;
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Reset");
            compare(dialog.contentItem.objectName, "resetBody");
            compare(dialog.contentItem.text,
                    "Use this option if you broke the app or even if you forget your password. This will permanently delete everything. This action cannot be undone.");
            compare(Navigator.stack, ["Register", "dialog:reset"]);
            const cancel = findChild(dialog.footer, "cancelButton");
            compare(cancel.text, "Cancel");
            compare(findChild(dialog.footer, "resetButton").text, "RESET");
            mouseClick(cancel);
            tryCompare(dialog, "visible", false);
            compare(impulses.count, 2);
            compare(Navigator.stack, ["Register"]);
        }

        function test_reset_dialog_tap_outside() {
            openMenuEntry("resetItem");
            const dialog = page.resetDialog;
            tryCompare(dialog, "opened", true);
            impulses.clear();
            mouseClick(root, 5, root.height - 5);
            tryCompare(dialog, "visible", false);
            compare(impulses.count, 0);
            compare(Navigator.stack, ["Register"]);
        }

        // Another program holds the vault beyond the timeout at start: the screen says why and
        // offers no registration until the owner can be read.
        function test_unreadable_vault_withholds_the_form() {
            vaultLock.hold(150);
            Messenger.clear();
            Navigator.setRoot(Screens.Register);
            tryVerify(() => stack.currentItem && stack.currentItem !== page);
            page = stack.currentItem;
            tryCompare(child("vaultErrorPanel"), "visible", true);
            compare(child("registerForm").visible, false);
            compare(child("vaultErrorText").text,
                    "The vault could not be read: the vault is locked by another program. Try again, or import a backup.");
            compare(Messenger.current, "Could not read the vault: the vault is locked by another program.");
            compare(Navigator.stack, ["Register"]);
            vaultLock.release();
            mouseClick(child("retryButton"));
            tryCompare(child("registerForm"), "visible", true);
            compare(child("vaultErrorPanel").visible, false);
            compare(Navigator.stack, ["Register"]);
            Messenger.clear();
        }

        function test_import_menu_entry() {
            // Stand in for the shell's file dialog host: see the request, then cancel it.
            FileDialogBridge.setHostReady(true);
            openRequests.clear();
            openMenuEntry("importItem");
            compare(impulses.count, 1);
            tryCompare(openRequests, "count", 1);
            compare(openRequests.signalArguments[0][1], "Import Database");
            FileDialogBridge.cancel(openRequests.signalArguments[0][0]);
            FileDialogBridge.setHostReady(false);
            verify(Drain.finish());
            compare(Navigator.stack, ["Register"]);
            verify(stack.currentItem === page);
        }

        // Last, alphabetically and in effect: registers the owner, then logs in with it.
        function test_zz_register_then_login() {
            typeInto("nameField", "  Ann ");
            typeInto("passwordField", " s3cret");
            typeInto("confirmField", "s3cret ");
            press("saveButton");
            tryCompare(Navigator, "stack", ["Login"]);
            tryVerify(() => stack.currentItem && stack.currentItem.objectName === "loginPage");
            compare(stack.depth, 1);
            const login = stack.currentItem;
            const input = findChild(login, "passwordField").field;
            tryCompare(login.loginState, "loaded", true);
            input.forceActiveFocus();
            for (const c of "s3cre")
                keyClick(c);
            compare(Navigator.stack, ["Login"]);
            keyClick("t");
            tryCompare(Navigator, "stack", ["Home"]);
            tryVerify(() => stack.currentItem && stack.currentItem.objectName === "homeStub");
        }
    }
}
