import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Tessely
import TesselyTest

// The real Login screen inside a stack that mirrors the Navigator as the shell does. The owner is
// made through the real Register screen, which then hands over to Login as at every start.
Item {
    id: root
    width: 600
    height: 800

    readonly property string master: "Pa ss1"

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


    TextInput {
        id: clipSource
        visible: false
    }

    SignalSpy {
        id: impulses
        target: Haptic
        signalName: "impulse"
    }

    TestCase {
        id: test
        name: "Login"
        when: windowShown

        property var page

        function currentIs(objectName) {
            return stack.currentItem !== null && stack.currentItem.objectName === objectName;
        }

        // Whether the vault has an owner (the first test makes it through the Register form).
        property bool ownerMade: false

        // Start as the app does: Register first, which hands over to Login once there is an owner.
        function init() {
            Navigator.setRoot(Screens.Register);
            if (!ownerMade) {
                tryVerify(() => currentIs("registerPage"));
                const form = stack.currentItem.registerState;
                form.nameText = "Ann";
                form.passwordText = root.master;
                form.confirmText = root.master;
                form.submit();
                ownerMade = true;
            }
            tryVerify(() => currentIs("loginPage"));
            compare(Navigator.stack, ["Login"]);
            page = stack.currentItem;
            tryCompare(page.loginState, "loaded", true);
            tryCompare(findChild(page, "loginBody"), "opacity", 1);
            verify(Frames.rendered(page));
            impulses.clear();
        }

        // On the desktop the password field has the keyboard focus when Login appears: typing goes
        // there at once, and the first Tab leaves it for the next control.
        function test_passwordFocusedOnShow() {
            tryVerify(() => input().activeFocus);
            keyClick(Qt.Key_X);
            compare(input().text, "x");
        }

        function child(name) {
            const item = findChild(page, name);
            verify(item !== null, name + " exists");
            return item;
        }
        function input() {
            return child("passwordField").field;
        }
        function type(text) {
            input().forceActiveFocus();
            verify(input().activeFocus);
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function test_layout() {
            compare(page.header.title, "LOGIN");
            compare(findChild(page.header, "backButton").visible, false);
            compare(Navigator.back(), false);
            compare(Navigator.stack, ["Login"]);
            const reset = findChild(page.header, "resetButton");
            compare(reset.text, "RESET");
            compare(reset.Material.foreground, Theme.danger);
            compare(child("title").text, "Login");
            compare(child("subtitle").text, "Access the app with your password or fingerprint.");
            verify(child("progressBar").indeterminate);
            // Always running: the line keeps moving.
            const lineAt = child("progressBar").time;
            tryVerify(() => child("progressBar").time !== lineAt);
            compare(child("passwordField").label, "Password");
            compare(child("passwordField").iconName, "lock");
            compare(child("passwordField").maximumLength, 32);
            compare(input().echoMode, TextInput.Password);
            // Desktop build: no fingerprint button at all.
            compare(findChild(page, "fingerprintButton"), null);
        }

        function test_typing_logs_in_data() {
            return [
                { tag: "prefix", typed: "Pa ss", home: false },
                { tag: "leading space", typed: " Pa ss1", home: false },
                { tag: "other case", typed: "pa ss1", home: false },
                { tag: "inner space left out", typed: "Pass1", home: false },
                { tag: "exact", typed: "Pa ss1", home: true }
            ];
        }
        function test_typing_logs_in(data) {
            type(data.typed.substring(0, data.typed.length - 1));
            compare(Navigator.stack, ["Login"]);
            keyClick(data.typed[data.typed.length - 1]);
            if (data.home) {
                tryCompare(Navigator, "stack", ["Home"]);
                tryVerify(() => currentIs("homeStub"));
                compare(stack.depth, 1);
            } else {
                verify(Drain.finish());
                compare(Navigator.stack, ["Login"]);
                // No message, no counter: the text stays as typed.
                compare(input().text, data.typed);
                compare(Messenger.showing, false);
            }
            compare(impulses.count, 0);
        }

        function test_paste_data() {
            return [
                { tag: "whole password", text: "Pa ss1", home: true },
                { tag: "trailing space", text: "Pa ss1 ", home: false },
                { tag: "padded", text: " Pa ss1 ", home: false }
            ];
        }
        function test_paste(data) {
            // Through the clipboard and the field's paste shortcut, as one change of the text.
            clipSource.text = data.text;
            clipSource.selectAll();
            clipSource.copy();
            input().forceActiveFocus();
            keySequence(StandardKey.Paste);
            if (data.home) {
                tryCompare(Navigator, "stack", ["Home"]);
                tryVerify(() => currentIs("homeStub"));
            } else {
                compare(input().text, data.text);
                verify(Drain.finish());
                compare(Navigator.stack, ["Login"]);
            }
        }

        function test_over_long_input_is_refused() {
            type("0123456789012345678901234567890123456789");
            compare(input().text, "01234567890123456789012345678901");
            compare(Navigator.stack, ["Login"]);
        }

        function test_show_hide() {
            const toggle = findChild(child("passwordField"), "showHideButton");
            compare(toggle.tooltip, "Show/Hide password");
            type("Pa");
            mouseClick(input(), 60, input().height / 2, Qt.RightButton);
            const menu = child("passwordField").menu;
            tryCompare(menu, "opened", true);
            compare(menu.entries(), ["Paste", "Select all"]);
            menu.close();
            tryCompare(menu, "visible", false);

            mouseClick(toggle);
            compare(impulses.count, 1);
            compare(input().echoMode, TextInput.Normal);
            mouseClick(input(), 60, input().height / 2, Qt.RightButton);
            tryCompare(menu, "opened", true);
            compare(menu.entries(), ["Copy", "Cut", "Paste", "Select all"]);
            menu.close();
            tryCompare(menu, "visible", false);

            // Showing the text does not change what matches.
            type(" ss1");
            tryCompare(Navigator, "stack", ["Home"]);
        }

        function test_tap_on_empty_body_clears_focus() {
            type("P");
            const area = child("emptyArea");
            mouseClick(area, area.width / 2, area.height - 10);
            verify(!input().activeFocus);
            compare(impulses.count, 0);
        }

        function openResetDialog() {
            mouseClick(findChild(page.header, "resetButton"));
            compare(impulses.count, 1);
            tryCompare(page.resetDialog, "opened", true);
            compare(Navigator.stack, ["Login", "dialog:reset"]);
            return page.resetDialog;
        }

        function test_reset_dialog_cancel() {
            const dialog = openResetDialog();
            compare(dialog.title, "Reset");
            compare(dialog.contentItem.text,
                    "Use this option if you broke the app or if you forgot your password. This will permanently delete everything and this action cannot be undone.");
            mouseClick(findChild(dialog.footer, "cancelButton"));
            tryCompare(dialog, "visible", false);
            compare(impulses.count, 2);
            compare(Navigator.stack, ["Login"]);
            // The vault is still there: the password still opens it.
            type(root.master);
            tryCompare(Navigator, "stack", ["Home"]);
        }

        function test_zz_reset_confirmed() {
            const dialog = openResetDialog();
            const loginPage = page;
            mouseClick(findChild(dialog.footer, "resetButton"));
            compare(impulses.count, 2);
            // The dialog entry is replaced by Register; Login stays beneath, unchanged.
            tryCompare(Navigator, "stack", ["Login", "Register"]);
            tryVerify(() => currentIs("registerPage"));
            tryCompare(dialog, "visible", false);
            compare(stack.depth, 2);
            verify(stack.get(0) === loginPage);
            compare(Messenger.showing, false);
            // Register shows the empty form and cannot be left backwards.
            const form = stack.currentItem;
            verify(Drain.finish());
            verify(currentIs("registerPage"));
            compare(findChild(form.header, "backButton").visible, false);
            compare(Navigator.back(), false);
            compare(form.registerState.nameText, "");
        }
    }
}
