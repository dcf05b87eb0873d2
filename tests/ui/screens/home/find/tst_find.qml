import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// The finder and the card's copy actions on the real Home: typing opens "Find", Enter opens the
// highlighted tile in the editor, Ctrl+C/Ctrl+B copy; a card's menu and keys copy, the password
// marked secret on the system clipboard.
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
        name: "Find"
        when: windowShown

        function page() {
            return stack.currentItem;
        }
        function home() {
            return stack.get(0).home;
        }
        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }
        function settle() {
            tryVerify(() => page() && !stack.busy);
            const body = findChild(page(), page().objectName.replace("Page", "Body"));
            if (body)
                tryCompare(body, "opacity", 1);
            verify(Frames.rendered(page()));
        }
        function dismissMessages() {
            while (Messenger.showing)
                Messenger.dismiss();
        }
        // Home over a vault of these tiles ([name, username, password, category]), loaded once.
        function homeWith(tiles) {
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            const old = page();
            const probe = createTemporaryObject(settingsProbe, test);
            probe.confirmDeleteAccounts();
            tryVerify(() => page() !== old && stack.showing("homePage"));
            for (const [name, username, password, category] of tiles) {
                const before = home().tilesLength;
                home().drawerAdd();
                tryVerify(() => stack.showing("tilerPage"));
                const editor = page().editor;
                editor.nameText = name;
                editor.usernameText = username;
                editor.passwordText = password;
                editor.categoryText = category;
                editor.confirm();
                tryVerify(() => stack.showing("homePage"));
                tryCompare(home(), "tilesLength", before + 1);
            }
            const count = home().tilesLength;
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            tryCompare(home().cardList, "count", count);
            settle();
            verify(Drain.finish());
            dismissMessages();
            Messenger.clear();
            page().forceActiveFocus();
        }
        function findDialog() {
            return findChild(page(), "findDialog");
        }
        function vault() {
            return [["Mail", "ann@example.org", "mail-pw", "mail"], ["GitHub", "ann-dev", "gh-secret", "code"],
                    ["Bank", "ann", "bank-pw", "money"], ["Digital Ocean", "ops", "do-pw", "code"]];
        }

        function test_typeGitThenEnterOpensTheTile() {
            homeWith(vault());
            typeText("git");
            const dialog = findDialog();
            verify(dialog !== null);
            tryCompare(dialog, "opened", true);
            compare(Navigator.top, "dialog:find");
            const field = findChild(dialog, "findField");
            compare(field.text, "git");
            compare(field.field.Accessible.name, "Find a tile");
            const list = findChild(dialog, "findResults");
            tryCompare(list, "count", 2);
            compare(list.currentIndex, 0);
            // The rows as drawn: name starts with the query first.
            tryVerify(() => list.itemAtIndex(1) !== null);
            compare(findChild(list.itemAtIndex(0), "findRowName").text, "GitHub");
            compare(findChild(list.itemAtIndex(0), "findRowUsername").text, "ann-dev");
            compare(findChild(list.itemAtIndex(0), "findRowCategory").text, "CODE");
            compare(findChild(list.itemAtIndex(1), "findRowName").text, "Digital Ocean");

            keyClick(Qt.Key_Return);
            tryVerify(() => stack.showing("tilerPage"));
            compare(Navigator.stack, ["Home", "Tiler"]);
            tryCompare(page().editor, "nameText", "GitHub");
            compare(page().editor.usernameText, "ann-dev");
            tryCompare(dialog, "visible", false);
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("homePage"));
        }

        function test_keysInTheFinder() {
            homeWith(vault());
            keyClick(Qt.Key_F, Qt.ControlModifier);
            const dialog = findDialog();
            tryCompare(dialog, "opened", true);
            const list = findChild(dialog, "findResults");
            // An empty query lists every tile in list order.
            tryCompare(list, "count", 4);
            typeText("ann");
            tryCompare(list, "count", 3);
            keyClick(Qt.Key_Down);
            compare(list.currentIndex, 1);
            keyClick(Qt.Key_Tab);
            compare(list.currentIndex, 2);
            keyClick(Qt.Key_Up);
            compare(list.currentIndex, 1);
            // Ctrl+B: the highlighted tile's user name, plain, and the dialog closes.
            keyClick(Qt.Key_B, Qt.ControlModifier);
            tryCompare(dialog, "visible", false);
            compare(Navigator.top, "Home");
            compare(ClipboardProbe.text(), "ann-dev");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "");
            compare(Messenger.current, "User name copied.");
            dismissMessages();

            // Again: a letter starts the query; Ctrl+C copies the password, marked secret.
            keyClick(Qt.Key_B);
            tryCompare(dialog, "opened", true);
            compare(findChild(dialog, "findField").text, "b");
            // "Bank" starts with it, "GitHub" holds it.
            tryCompare(list, "count", 2);
            compare(list.currentIndex, 0);
            keyClick(Qt.Key_C, Qt.ControlModifier);
            tryCompare(dialog, "visible", false);
            // The password is read from the vault for the copy.
            tryVerify(() => ClipboardProbe.text() === "bank-pw");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "secret");
            compare(Messenger.current, "Password copied. Cleared in 20 s.");
            dismissMessages();
            ClipboardService.clearSecretNow();
            compare(ClipboardProbe.text(), "");

            // Esc closes it and leaves Home as it was.
            keyClick(Qt.Key_M);
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(Navigator.stack, ["Home"]);
            compare(home().flags.title, "HOME");
            compare(home().cardList.count, 4);
        }

        // The dialog keeps its place and size while the number of results changes (one row, none,
        // all), so a key redraws the rows, not the dialog.
        function test_theDialogKeepsItsSizeWhileResultsChange() {
            homeWith(vault());
            keyClick(Qt.Key_F, Qt.ControlModifier);
            const dialog = findDialog();
            tryCompare(dialog, "opened", true);
            const list = findChild(dialog, "findResults");
            tryCompare(list, "count", 4);
            const box = [dialog.x, dialog.y, dialog.width, dialog.height, list.height];
            verify(list.height >= 4 * 56);
            for (const [text, count] of [["ocean", 1], ["zzz", 0], ["", 4], ["a", 4], ["ann", 3]]) {
                const field = findChild(dialog, "findField");
                field.text = text;
                tryCompare(list, "count", count);
                compare(findChild(dialog, "findNothing").visible, count === 0);
                compare([dialog.x, dialog.y, dialog.width, dialog.height, list.height], box, text);
            }
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
        }

        function test_clickOnARowOpensIt() {
            homeWith(vault());
            keyClick(Qt.Key_O);
            const dialog = findDialog();
            tryCompare(dialog, "opened", true);
            typeText("cean");
            const list = findChild(dialog, "findResults");
            tryCompare(list, "count", 1);
            tryVerify(() => list.itemAtIndex(0) !== null);
            mouseClick(list.itemAtIndex(0));
            tryVerify(() => stack.showing("tilerPage"));
            tryCompare(page().editor, "nameText", "Digital Ocean");
            // Esc reaches the editor once the closing finder is gone.
            tryCompare(dialog, "visible", false);
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("homePage"));
        }

        function test_cardCopyKeysAndMenu() {
            homeWith(vault());
            const view = findChild(page(), "cardList");
            const card = view.itemAtIndex(1);
            card.forceActiveFocus();
            keyClick(Qt.Key_C, Qt.ControlModifier);
            // The password is read from the vault for the copy.
            tryVerify(() => ClipboardProbe.text() === "gh-secret");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "secret");
            compare(Messenger.current, "Password copied. Cleared in 20 s.");
            dismissMessages();
            keyClick(Qt.Key_B, Qt.ControlModifier);
            compare(ClipboardProbe.text(), "ann-dev");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "");
            dismissMessages();

            // The menu from the keyboard, then by a right click.
            keyClick(Qt.Key_F10, Qt.ShiftModifier);
            const menu = findChild(card, "cardMenu");
            verify(menu !== null);
            tryCompare(menu, "opened", true);
            compare([menu.itemAt(0).text, menu.itemAt(1).text, menu.itemAt(2).text],
                    ["Open", "Copy user name", "Copy password"]);
            mouseClick(menu.itemAt(2));
            tryCompare(menu, "visible", false);
            // The password is read from the vault for the copy.
            tryVerify(() => ClipboardProbe.text() === "gh-secret");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "secret");
            dismissMessages();
            const firstCard = view.itemAtIndex(0);
            mouseClick(firstCard, 20, 20, Qt.RightButton);
            const firstMenu = findChild(firstCard, "cardMenu");
            verify(firstMenu !== null);
            tryCompare(firstMenu, "opened", true);
            compare(Navigator.stack, ["Home"]);
            mouseClick(firstMenu.itemAt(0));
            tryVerify(() => stack.showing("tilerPage"));
            tryCompare(page().editor, "nameText", "Mail");
            tryCompare(firstMenu, "visible", false);
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("homePage"));
            settle();

            // No menu in delete mode.
            home().drawerDelete();
            tryCompare(home(), "deleteMode", true);
            const first = findChild(page(), "cardList").itemAtIndex(0);
            mouseClick(first, 20, 20, Qt.RightButton);
            first.forceActiveFocus();
            keyClick(Qt.Key_Menu);
            verify(Drain.finish());
            compare(home().deleteMode, true);
            const menuNow = findChild(first, "cardMenu");
            verify(menuNow === null || !menuNow.visible);
            // A right click does not tick the card either.
            compare(home().cardList.data(home().cardList.index(0, 0), TileListModel.SelectedRole), false);
            home().cancelDeleteMode();
        }
    }
}
