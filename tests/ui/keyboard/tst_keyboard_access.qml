import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// Registration and login with the keyboard only, and Escape on the screens that cannot be left
// backwards (Register, Login, Home): real screens in a stack that mirrors the Navigator.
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

    // Deletes the vault the way the reset dialog does; a new Register screen takes the top place.
    ResetFlow {
        id: wipe
        wording: "register"
    }

    TestCase {
        id: test
        name: "KeyboardAccess"
        when: windowShown

        function focused() {
            return root.Window.activeFocusItem;
        }
        // The objectName of the focused item or of its nearest named ancestor (the text inside an
        // outlined field is named by the field).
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
        }

        // An empty vault with the Register form on top.
        function freshVault() {
            Navigator.setRoot(Screens.Register);
            wipe.confirm(false);
            tryCompare(wipe, "busy", false);
            tryVerify(() => stack.showing("registerPage"));
            compare(Navigator.stack, ["Register"]);
            settle();
        }
        // A vault with an owner whose password is `master`, the Login screen on top.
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

        function test_registerByKeyboard() {
            freshVault();
            // Reading order, then round again.
            const order = ["overflowButton", "nameField", "passwordField", "showHideButton", "generatorButton",
                           "confirmField", "saveButton"];
            const seen = [];
            for (let i = 0; i < order.length + 1; ++i)
                seen.push(tab(false));
            compare(seen, order.concat(["overflowButton"]));
            // Shift+Tab walks back the same way.
            const back = [];
            for (let i = 0; i < order.length; ++i)
                back.push(tab(true));
            compare(back, ["saveButton", "confirmField", "generatorButton", "showHideButton", "passwordField",
                           "nameField", "overflowButton"]);

            compare(tab(false), "nameField");
            typeText("Bob");
            compare(tab(false), "passwordField");
            typeText("abc1");
            tab(false);
            tab(false);
            compare(tab(false), "confirmField");
            typeText("abc2");
            compare(tab(false), "saveButton");
            verify(focused().visualFocus);
            // Enter presses Save: the form is checked and stays.
            keyClick(Qt.Key_Return);
            compare(child("passwordField").errorText, "Passwords dont match.");
            compare(Navigator.top, "Register");

            compare(tab(true), "confirmField");
            keyClick(Qt.Key_Backspace);
            typeText("1");
            compare(tab(false), "saveButton");
            // Space presses it too: the owner is stored and Login follows.
            keyClick(Qt.Key_Space);
            tryVerify(() => stack.showing("loginPage"));
            compare(Navigator.stack, ["Login"]);
            tryCompare(page().loginState, "loaded", true);
            settle();
            // The new password opens the vault: Login's field has the focus already.
            tryVerify(() => nameOf(focused()) === "passwordField");
            typeText("abc1");
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
            tryCompare(page().home, "ownerName", "Bob");
        }

        function test_loginByKeyboard() {
            loginShown();
            // The password field has the focus from the start; Tab goes round from it.
            tryVerify(() => nameOf(focused()) === "passwordField");
            const seen = [];
            for (let i = 0; i < 4; ++i)
                seen.push(tab(false));
            compare(seen, ["showHideButton", "resetButton", "passwordField", "showHideButton"]);
            compare(tab(false), "resetButton");
            compare(tab(false), "passwordField");
            verify(focused().activeFocus);
            // All but the last character: nothing happens.
            typeText(root.master.slice(0, -1));
            compare(Navigator.top, "Login");
            typeText(root.master.slice(-1));
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
        }

        function test_loginShowHideByKeyboard() {
            loginShown();
            tryVerify(() => nameOf(focused()) === "passwordField");
            const field = focused();
            typeText("xy");
            compare(field.echoMode, TextInput.Password);
            compare(tab(false), "showHideButton");
            keyClick(Qt.Key_Return);
            compare(field.echoMode, TextInput.Normal);
            keyClick(Qt.Key_Space);
            compare(field.echoMode, TextInput.Password);
            compare(field.text, "xy");
        }

        function test_escapeDoesNotGoBack_data() {
            return [
                { tag: "Register", screen: "Register" },
                { tag: "Login", screen: "Login" },
                { tag: "Home as the root", screen: "Home" },
                { tag: "Home over Settings' Home", screen: "Home over Home" }
            ];
        }
        function test_escapeDoesNotGoBack(data) {
            let typed = null;
            if (data.screen === "Register") {
                freshVault();
                compare(tab(false), "overflowButton");
                compare(tab(false), "nameField");
                typed = focused();
                typeText("Al");
            } else if (data.screen === "Login") {
                loginShown();
                tryVerify(() => nameOf(focused()) === "passwordField");
                typed = focused();
                typeText("Al");
            } else {
                Navigator.setRoot(Screens.Home);
                tryVerify(() => stack.showing("homePage"));
                if (data.screen === "Home over Home") {
                    // After "DELETE" in Settings a new Home stands over Settings' Home: back could
                    // close it, Escape must not.
                    page().home.drawerSettings();
                    tryVerify(() => stack.showing("settingsPage"));
                    Navigator.replace(Screens.Home);
                    tryVerify(() => stack.showing("homePage"));
                    verify(Navigator.canGoBack);
                }
                settle();
            }
            const stackBefore = Navigator.stack;
            const shown = page();
            keyClick(Qt.Key_Escape);
            verify(Drain.finish());
            compare(Navigator.stack, stackBefore);
            verify(page() === shown);
            if (typed !== null) {
                compare(typed.text, "Al");
                verify(typed.activeFocus);
            }
        }
    }
}
