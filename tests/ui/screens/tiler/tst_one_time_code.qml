import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// One-time codes and web addresses on the real Home and editor: a card's menu offers and copies the
// code of the moment (test clock), Ctrl+T copies it from the finder, and the editor's row shows it,
// follows the clock and goes when the line is removed.
Item {
    id: root
    width: 600
    height: 800

    ScreenStack {
        id: stack
        animated: false
        anchors.fill: parent
    }

    Component {
        id: settingsProbe
        SettingsState {}
    }

    TestCase {
        id: test
        name: "OneTimeCode"
        when: windowShown

        // RFC 6238's SHA-1 key, 8 digits: at 1234567903 s the code is 89005924 with 17 s left.
        readonly property string rfcLine: "TOTP: otpauth://totp/RFC?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&digits=8"
        readonly property real moment: 1234567903

        function page() {
            return stack.currentItem;
        }
        function home() {
            return stack.get(0).home;
        }
        function dismissMessages() {
            while (Messenger.showing)
                Messenger.dismiss();
        }
        // Home over a vault of these tiles ([name, notes]).
        function homeWith(tiles) {
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            const old = page();
            const probe = createTemporaryObject(settingsProbe, test);
            probe.confirmDeleteAccounts();
            tryVerify(() => page() !== old && stack.showing("homePage"));
            for (const [name, notes] of tiles) {
                const before = home().tilesLength;
                home().drawerAdd();
                tryVerify(() => stack.showing("tilerPage"));
                const editor = page().editor;
                editor.nameText = name;
                editor.usernameText = "someone";
                editor.passwordText = "pw-" + name;
                editor.notesText = notes;
                editor.confirm();
                tryVerify(() => stack.showing("homePage"));
                tryCompare(home(), "tilesLength", before + 1);
            }
            const count = home().tilesLength;
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            tryCompare(home().cardList, "count", count);
            tryCompare(findChild(page(), "homeBody"), "opacity", 1);
            verify(Drain.finish());
            dismissMessages();
            Messenger.clear();
            page().forceActiveFocus();
        }
        function vault() {
            return [["Shop", "my notes\nURL: https://shop.example/login\n" + rfcLine], ["Plain", "nothing here"]];
        }
        function openMenu(card) {
            mouseClick(card, 20, 20, Qt.RightButton);
            const menu = findChild(card, "cardMenu");
            verify(menu !== null);
            tryCompare(menu, "opened", true);
            return menu;
        }
        function shownEntries(menu) {
            const texts = [];
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).visible)
                    texts.push(menu.itemAt(i).text);
            return texts;
        }

        function init() {
            TestClock.stopAt(moment);
            ClipboardProbe.setText("");
        }
        function cleanupTestCase() {
            TestClock.release();
        }

        function test_cardMenuCopiesTheCode() {
            homeWith(vault());
            const view = findChild(page(), "cardList");
            const menu = openMenu(view.itemAtIndex(0));
            compare(shownEntries(menu), ["Open", "Copy user name", "Copy password", "Copy one-time code",
                                         "Open web address", "Copy web address"]);
            const entry = findChild(menu, "cardMenuCopyOneTimeCode");
            mouseClick(entry);
            tryCompare(menu, "visible", false);
            compare(ClipboardProbe.text(), "89005924");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "secret");
            compare(Messenger.current, "One-time code copied. Valid for 17 s.");
            dismissMessages();

            // The address, copied as plain text.
            const again = openMenu(view.itemAtIndex(0));
            mouseClick(findChild(again, "cardMenuCopyWebAddress"));
            tryCompare(again, "visible", false);
            compare(ClipboardProbe.text(), "https://shop.example/login");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "");
            dismissMessages();

            // A tile without the lines offers neither, and its hidden entries take no room.
            const plain = openMenu(view.itemAtIndex(1));
            compare(shownEntries(plain), ["Open", "Copy user name", "Copy password"]);
            const hidden = findChild(plain, "cardMenuCopyOneTimeCode");
            compare(hidden.height, 0);
            compare(hidden.enabled, false);
            // The keyboard passes over them too.
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Down);
            compare(plain.currentIndex, 2);
            plain.close();
            tryCompare(plain, "visible", false);

            // Ctrl+T on the focused card, four seconds before the step ends: the next code.
            TestClock.stopAt(moment + 13);
            const card = view.itemAtIndex(0);
            card.forceActiveFocus();
            keyClick(Qt.Key_T, Qt.ControlModifier);
            compare(ClipboardProbe.text(), "38590587");
            compare(Messenger.current,
                    "The code was about to change: the next one-time code copied. Valid for 34 s.");
            dismissMessages();
            ClipboardService.clearSecretNow();
            compare(ClipboardProbe.text(), "");
        }

        function test_ctrlTInTheFinder() {
            homeWith(vault());
            keyClick(Qt.Key_S);
            const dialog = findChild(page(), "findDialog");
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_H);
            keyClick(Qt.Key_O);
            const list = findChild(dialog, "findResults");
            tryCompare(list, "count", 1);
            keyClick(Qt.Key_T, Qt.ControlModifier);
            tryCompare(dialog, "visible", false);
            compare(Navigator.top, "Home");
            compare(ClipboardProbe.text(), "89005924");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "secret");
            compare(Messenger.current, "One-time code copied. Valid for 17 s.");
            dismissMessages();
            ClipboardService.clearSecretNow();
        }

        function test_editorRow() {
            homeWith(vault());
            const view = findChild(page(), "cardList");
            mouseClick(view.itemAtIndex(0));
            tryVerify(() => stack.showing("tilerPage"));
            const editor = page().editor;
            tryCompare(editor, "nameText", "Shop");
            const row = findChild(page(), "oneTimeCodeRow");
            tryCompare(row, "visible", true);
            compare(findChild(row, "codeText").text, "8900 5924");
            compare(findChild(row, "codeSeconds").text, "17 s");
            compare(row.Accessible.name, "One-time code");
            compare(row.Accessible.description, "89005924, 17 seconds left");
            verify(editor.oneTimeCode.shown);

            // It follows the clock, once a second, and shows the next code when the step ends.
            TestClock.advance(1);
            tryCompare(findChild(row, "codeSeconds"), "text", "16 s");
            TestClock.advance(16);
            tryCompare(findChild(row, "codeText"), "text", "3859 0587");
            compare(findChild(row, "codeSeconds").text, "30 s");

            // An unreadable line says why; removing the line removes the row and its timer.
            editor.notesText = "my notes\nTOTP: not base32!";
            tryCompare(findChild(row, "codeUnreadable"), "visible", true);
            compare(findChild(row, "codeUnreadable").text,
                    "This one-time code line cannot be read: the secret is not Base32.");
            compare(findChild(row, "codeText").visible, false);
            editor.notesText = "my notes";
            tryCompare(row, "visible", false);
            compare(editor.oneTimeCode.shown, false);
            // The notes were changed: leaving asks first, and DISCARD leaves them as stored.
            keyClick(Qt.Key_Escape);
            const question = findChild(page(), "discardDialog");
            tryCompare(question, "opened", true);
            mouseClick(findChild(question.footer, "discardButton"));
            tryVerify(() => stack.showing("homePage"));
        }
    }
}
