import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// The lock over the real screens: Ctrl+L in the editor with unsaved text, Login over everything,
// the password brings the editor back as it was; an open dialog is hidden and comes back; nothing
// beneath reacts to keys while locked; no lock before Login; a reset from the lock screen.
Item {
    id: root
    width: 600
    height: 800

    readonly property string master: "Pa ss1"

    ScreenStack {
        id: stack
        animated: false
        anchors.fill: parent
        focus: true
    }

    SnackBar {
        id: bar
    }

    LockLayer {
        id: lockLayer
        vault: stack
        messages: bar
    }

    TestCase {
        id: test
        name: "Lock"
        when: windowShown

        function cleanup() {
            if (LockState.locked)
                LockState.unlock();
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
        function tabTo(test, limit) {
            for (let i = 0; i < (limit || 40); ++i) {
                if (focused() && test(focused()))
                    return focused();
                keyClick(Qt.Key_Tab);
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
            tryVerify(() => page() && !stack.busy);
            const body = findChild(page(), page().objectName.replace("Page", "Body"));
            if (body)
                tryCompare(body, "opacity", 1);
            while (Messenger.showing)
                Messenger.dismiss();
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
                    tryCompare(home.cardList, "count", 1);
                }
                home.tapCard(home.cardList, 0);
                tryVerify(() => stack.showing("tilerPage"));
                tryCompare(page().editor, "editMode", true);
            } else {
                home.drawerAdd();
                tryVerify(() => stack.showing("tilerPage"));
            }
            settle();
            return home;
        }
        // The Login screen of the lock, once it is up.
        function lockScreen() {
            tryCompare(LockState, "locked", true);
            let login = null;
            tryVerify(() => (login = findChild(lockLayer.messageArea, "loginPage")) !== null);
            tryCompare(login.loginState, "loaded", true);
            return login;
        }
        function lockWithKeys() {
            keyClick(Qt.Key_L, Qt.ControlModifier);
            return lockScreen();
        }
        function unlockWithPassword(login) {
            const field = findChild(login, "passwordField");
            tryVerify(() => field.field.activeFocus, 5000,
                      "the lock screen's password field takes the keys at once");
            typeText(root.master.slice(0, -1));
            verify(LockState.locked, "an unfinished password does not unlock");
            typeText(root.master.slice(-1));
            tryCompare(LockState, "locked", false);
        }

        function test_unsavedEditorInputSurvivesTheLock() {
            tilerShown(false);
            const field = tabTo(item => nameOf(item) === "nameField");
            typeText("Draft");
            const stackBefore = Navigator.stack;
            const editor = page();

            const login = lockWithKeys();
            verify(!stack.visible, "the screens beneath are hidden");
            compare(login.unlocking, true);
            compare(findChild(login, "resetButton").text, "RESET");
            compare(Navigator.stack, stackBefore);

            unlockWithPassword(login);
            verify(stack.visible);
            verify(page() === editor, "the same editor, not a new one");
            compare(Navigator.stack, stackBefore);
            compare(child("nameField").text, "Draft");
            compare(page().editor.nameText, "Draft");
            tryVerify(() => field.activeFocus, 5000, "the focus is back in the field");
            typeText("s");
            compare(child("nameField").text, "Drafts");
            // The lock screen is gone with its password.
            tryVerify(() => findChild(lockLayer.messageArea, "loginPage") === null);

            // The next lock brings a fresh lock screen of the same kind.
            const again = lockWithKeys();
            verify(again !== login);
            compare(again.unlocking, true);
            compare(findChild(again, "resetButton").text, "RESET");
            unlockWithPassword(again);
            compare(child("nameField").text, "Drafts");
        }

        function test_keysBeneathTheLockDoNothing() {
            const home = tilerShown(false);
            tabTo(item => nameOf(item) === "nameField");
            typeText("Draft");
            const tilesBefore = home.tilesLength;
            const login = lockWithKeys();
            keyClick(Qt.Key_S, Qt.ControlModifier);
            keyClick(Qt.Key_Escape);
            keyClick(Qt.Key_Left, Qt.AltModifier);
            keyClick(Qt.Key_L, Qt.ControlModifier);
            compare(Navigator.stack, ["Home", "Tiler"]);
            verify(LockState.locked);
            unlockWithPassword(login);
            verify(stack.showing("tilerPage"));
            compare(child("nameField").text, "Draft");
            compare(home.tilesLength, tilesBefore);
        }

        function test_openDialogIsHiddenAndComesBack() {
            tilerShown(true);
            tabTo(item => item.objectName === "iconRow");
            keyClick(Qt.Key_Return);
            tryCompare(Navigator, "top", "dialog:iconPicker");
            const dialog = child("iconPickerDialog");
            tryCompare(dialog, "opened", true);
            const panel = dialog.background.parent;

            // Ctrl+L reaches the lock over the open dialog.
            const login = lockWithKeys();
            verify(!panel.visible, "the dialog shows nothing beneath the lock");
            compare(Navigator.top, "dialog:iconPicker");

            unlockWithPassword(login);
            verify(panel.visible);
            verify(dialog.visible);
            compare(Navigator.top, "dialog:iconPicker");
            // The dialog works as before: Escape closes it like Cancel.
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(Navigator.stack, ["Home", "Tiler"]);
        }

        function test_lockScreenDialogOverHiddenDialog() {
            tilerShown(true);
            tabTo(item => item.objectName === "iconRow");
            keyClick(Qt.Key_Return);
            const picker = child("iconPickerDialog");
            tryCompare(picker, "opened", true);
            const login = lockWithKeys();
            mouseClick(findChild(login, "resetButton"));
            let dialog = null;
            tryVerify(() => (dialog = login.resetDialog) !== null && dialog.opened);
            compare(Navigator.top, "dialog:reset");
            // Escape closes the lock screen's dialog, not the one hidden beneath.
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(Navigator.top, "dialog:iconPicker");
            verify(LockState.locked);
            unlockWithPassword(login);
            verify(picker.visible);
            compare(Navigator.top, "dialog:iconPicker");
        }

        function test_messagesShowOverTheLockScreen() {
            homeShown();
            lockWithKeys();
            compare(bar.parent, lockLayer.messageArea);
            Messenger.show("No biometrics enrolled on this device");
            tryCompare(bar, "visible", true);
            verify(bar.parent.visible);
            Messenger.dismiss();
            LockState.unlock();
            compare(bar.parent, root);
        }

        function test_noLockBeforeLogin() {
            loginShown();
            verify(!LockState.armed);
            keyClick(Qt.Key_L, Qt.ControlModifier);
            verify(!LockState.locked);
            verify(!LockState.pending);
            verify(stack.visible);
        }

        function test_resetFromTheLockScreen() {
            homeShown();
            const login = lockWithKeys();
            mouseClick(findChild(login, "resetButton"));
            let dialog = null;
            tryVerify(() => (dialog = login.resetDialog) !== null && dialog.opened);
            compare(dialog.flow.bodyText,
                    "Use this option if you broke the app or if you forgot your password. This will permanently delete everything and this action cannot be undone.");
            mouseClick(findChild(dialog.footer, "resetButton"));
            tryCompare(LockState, "locked", false);
            tryVerify(() => stack.showing("registerPage"));
            compare(Navigator.stack, ["Register"]);
            verify(stack.visible);
        }
    }
}
