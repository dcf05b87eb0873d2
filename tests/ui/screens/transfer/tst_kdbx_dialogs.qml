import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// Moving in from KeePassXC and out to it with the real screens: Settings → "Import from KeePass" →
// the file dialog → "Password of this file" → the question → "Add"; and "Export as KeePass" → the
// save dialog → "Password of the KeePass file" with its two fields and their error → the message.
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
        name: "KdbxDialogs"
        when: windowShown

        function page() {
            return stack.currentItem;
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

        // Settings over Home on an empty vault.
        function settingsShown() {
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            const old = page();
            const probe = createTemporaryObject(settingsProbe, test);
            probe.confirmDeleteAccounts();
            tryVerify(() => page() !== old && stack.showing("homePage"));
            while (Messenger.showing)
                Messenger.dismiss();
            settle();
            stack.get(0).home.drawerSettings();
            tryVerify(() => stack.showing("settingsPage"));
            settle();
        }
        function clickRow(key, title) {
            const rowLoader = findChild(page(), "row_action_" + key);
            verify(rowLoader !== null && rowLoader.item !== null);
            const list = findChild(page(), "settingsList");
            list.contentY = Math.min(rowLoader.y, list.contentHeight - list.height);
            verify(Frames.rendered(page()));
            compare(findChild(rowLoader.item, "rowTitle").text, title);
            mouseClick(rowLoader.item);
        }
        function answerFileDialog(title, filter, path) {
            const fileDialog = findChild(host, "fileDialog");
            verify(fileDialog !== null);
            tryCompare(fileDialog, "opened", true);
            compare(fileDialog.title, title);
            if (filter.length > 0)
                compare(findChild(fileDialog.contentItem, "filterText").text, filter);
            const field = findChild(fileDialog.contentItem, "folderField");
            field.field.forceActiveFocus();
            field.field.selectAll();
            typeText(path);
            keyClick(Qt.Key_Return);
            tryCompare(fileDialog, "visible", false);
        }

        function test_import_adds_the_entries() {
            settingsShown();
            const path = TestFiles.kdbxFixture("kxc-41-aeskdf.kdbx");
            verify(path.length > 0);
            clickRow("importKdbx", "Import from KeePass");
            answerFileDialog("Import from KeePass", "KeePass files (*.kdbx)", path);

            const dialog = page().kdbxPasswordDialog;
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Password of this file");
            const field = findChild(dialog.contentItem, "kdbxPasswordField");
            tryVerify(() => field.field.activeFocus);
            compare(field.echoMode, TextInput.Password);
            compare(findChild(dialog.contentItem, "kdbxKeyFileButton").text, "Key file");
            // A wrong password: told, and the dialog stays with what was typed.
            typeText("nope");
            mouseClick(findChild(dialog.footer, "openKdbxButton"));
            tryCompare(Messenger, "current", "The password is wrong, or the file is damaged. Nothing was imported.\n"
                       + "A file locked with a hardware key cannot be opened here.");
            verify(dialog.opened);
            compare(field.text, "nope");
            Messenger.dismiss();

            field.field.forceActiveFocus();
            field.field.selectAll();
            typeText("pw41");
            keyClick(Qt.Key_Return);
            const question = page().csvImportDialog;
            tryCompare(question, "opened", true);
            compare(dialog.visible, false);
            compare(question.title, "Import from KeePass");
            compare(question.contentItem.text, "Add 4 tiles from \"kxc-41-aeskdf.kdbx\" (KeePass)?");
            mouseClick(findChild(question.footer, "addCsvButton"));
            tryCompare(Messenger, "current", "4 tiles added.");
        }

        // Escape closes the password dialog as Cancel does, and what was typed is gone.
        function test_escape_forgets_the_password() {
            settingsShown();
            clickRow("importKdbx", "Import from KeePass");
            answerFileDialog("Import from KeePass", "KeePass files (*.kdbx)", TestFiles.kdbxFixture("kxc-31.kdbx"));
            const dialog = page().kdbxPasswordDialog;
            tryCompare(dialog, "opened", true);
            const field = findChild(dialog.contentItem, "kdbxPasswordField");
            tryVerify(() => field.field.activeFocus);
            typeText("secret");
            compare(page().settings.kdbxPassword, "secret");
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(page().settings.kdbxPassword, "");
            compare(field.text, "");
            verify(!page().csvImportDialog.visible);
        }

        function test_export_asks_twice_and_saves() {
            settingsShown();
            const folder = TestFiles.tree("out", ["keep.txt"]);
            clickRow("exportKdbx", "Export as KeePass");
            const fileDialog = findChild(host, "fileDialog");
            tryCompare(fileDialog, "opened", true);
            compare(fileDialog.title, "Export as KeePass");
            const name = findChild(fileDialog.contentItem, "fileNameField");
            compare(name.text, "Tessely.kdbx");
            const field = findChild(fileDialog.contentItem, "folderField");
            field.field.forceActiveFocus();
            field.field.selectAll();
            typeText(folder);
            keyClick(Qt.Key_Return);
            tryCompare(fileDialog.chooser, "folder", folder);
            name.field.forceActiveFocus();
            name.field.selectAll();
            typeText("mine");
            keyClick(Qt.Key_Return);
            tryCompare(fileDialog, "visible", false);

            const dialog = page().kdbxExportDialog;
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Password of the KeePass file");
            const first = findChild(dialog.contentItem, "exportPasswordField");
            const second = findChild(dialog.contentItem, "exportRepeatField");
            compare(first.label, "Password");
            compare(second.label, "Repeat password");
            tryVerify(() => first.field.activeFocus);
            const meter = findChild(dialog.contentItem, "exportStrengthMeter");
            verify(meter !== null);
            verify(!meter.estimate.hasBand); // nothing to rate yet
            typeText("abc");
            // The meter rates what the first field holds.
            compare(meter.password, "abc");
            tryVerify(() => meter.estimate.hasBand);
            keyClick(Qt.Key_Return); // on to the second field
            tryVerify(() => second.field.activeFocus);
            typeText("abd");
            mouseClick(findChild(dialog.footer, "exportKdbxButton"));
            compare(second.errorText, "The passwords do not match.");
            verify(dialog.opened);
            second.field.forceActiveFocus();
            second.field.selectAll();
            typeText("abc");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false);
            tryCompare(Messenger, "current", "KeePass file saved.", 20000);
            compare(first.text, "");
        }
    }
}
