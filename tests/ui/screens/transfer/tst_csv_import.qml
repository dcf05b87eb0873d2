import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// Moving in from another password manager with the real screens: Home's drawer → Settings →
// "Import from CSV" → the desktop file dialog → the question with its counts → "Add" → the message,
// and Home lists the new tiles after the back arrow. Also "Cancel" adds nothing.
Item {
    id: root
    width: 600
    height: 800

    ScreenStack {
        id: stack
        animated: false
        anchors.fill: parent
    }

    FileDialogHost {
        id: host
    }

    Component {
        id: settingsProbe
        SettingsState {}
    }

    TestCase {
        id: test
        name: "CsvImport"
        when: windowShown

        readonly property string csv: "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\",\"Created\"\n"
            + "\"Passwords/Internet\",\"Example Mail\",\"ann@example.org\",\"pw1\",\"https://mail.example.org\",\"\",\"\",\"0\",\"\",\"\"\n"
            + "\"Passwords\",\"Router\",\"admin\",\"pw2\",\"\",\"two\nlines\",\"\",\"0\",\"\",\"\"\n"
            + "\"Passwords\",\"\",\"bob\",\"pw3\",\"https://shop.example.com/login\",\"\",\"\",\"0\",\"\",\"\"\n"
            + "\"Passwords\",\"Router\",\"admin\",\"pw2\",\"\",\"\",\"\",\"0\",\"\",\"\"\n"
            + "\"Passwords\",\"\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\"\n"

        function page() {
            return stack.currentItem;
        }
        function home() {
            return stack.get(0).home;
        }
        function settle() {
            tryVerify(() => page() && !stack.busy);
            const body = findChild(page(), page().objectName.replace("Page", "Body"));
            if (body)
                tryCompare(body, "opacity", 1);
            verify(Frames.rendered(page()));
        }
        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }
        // The names the cards show, top to bottom.
        function cardNames() {
            const view = findChild(stack.get(0), "cardList");
            verify(view !== null, "the list is shown");
            const names = [];
            for (let i = 0; i < view.count; ++i) {
                const card = findChild(view, "titleID_" + i);
                verify(card !== null, "card " + i + " is built");
                names.push(findChild(card, "tileName").text);
            }
            return names;
        }

        // Home over an empty vault, then Settings from the drawer, the CSV row clicked and the file
        // chosen in the file dialog by typing its path.
        function importFromSettings() {
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            const old = page();
            const probe = createTemporaryObject(settingsProbe, test);
            probe.confirmDeleteAccounts();
            tryVerify(() => page() !== old && stack.showing("homePage"));
            while (Messenger.showing)
                Messenger.dismiss();
            settle();

            home().drawerSettings();
            tryVerify(() => stack.showing("settingsPage"));
            settle();
            const path = TestFiles.write("exports/passwords.csv", csv);
            verify(path.length > 0);

            const rowLoader = findChild(page(), "row_action_importCsv");
            verify(rowLoader !== null && rowLoader.item !== null);
            const list = findChild(page(), "settingsList");
            list.contentY = Math.min(rowLoader.y, list.contentHeight - list.height);
            verify(Frames.rendered(page()));
            compare(findChild(rowLoader.item, "rowTitle").text, "Import from CSV");
            mouseClick(rowLoader.item);

            const fileDialog = findChild(host, "fileDialog");
            verify(fileDialog !== null);
            tryCompare(fileDialog, "opened", true);
            compare(fileDialog.title, "Import from CSV");
            compare(findChild(fileDialog.contentItem, "filterText").text, "CSV files (*.csv)");
            const field = findChild(fileDialog.contentItem, "folderField");
            field.field.forceActiveFocus();
            field.field.selectAll();
            typeText(path);
            keyClick(Qt.Key_Return);
            tryCompare(fileDialog, "visible", false);

            const question = page().csvImportDialog;
            tryCompare(question, "opened", true);
            compare(question.title, "Import from CSV");
            compare(question.contentItem.text,
                    "Add 3 tiles from \"passwords.csv\" (KeePassXC)? 2 rows are skipped: 1 empty, 1 repeated in the file.");
            return question;
        }

        function test_add_lists_the_tiles_on_home() {
            const question = importFromSettings();
            const add = findChild(question.footer, "addCsvButton");
            compare(add.text, "Add");
            mouseClick(add);
            tryCompare(question, "visible", false);
            tryCompare(Messenger, "current", "3 tiles added.");

            mouseClick(findChild(page().header, "backButton"));
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
            tryCompare(home(), "tilesLength", 3);
            settle();
            tryVerify(() => cardNames().length === 3);
            compare(cardNames(), ["Example Mail", "Router", "shop.example.com"]);
        }

        function test_cancel_adds_nothing() {
            const question = importFromSettings();
            const cancel = findChild(question.footer, "cancelCsvImportButton");
            compare(cancel.text, "Cancel");
            mouseClick(cancel);
            tryCompare(question, "visible", false);
            verify(Drain.finish());
            compare(Messenger.showing, false);
            mouseClick(findChild(page().header, "backButton"));
            tryVerify(() => stack.showing("homePage"));
            verify(Drain.finish());
            compare(home().tilesLength, 0);
        }
    }
}
