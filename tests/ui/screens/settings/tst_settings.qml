import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// The real Settings screen pushed over a Home stand-in (which pushes it the way Home does), inside a
// stack that mirrors the Navigator: the rows in order, the check boxes and the stored preferences,
// the greyed haptic row, the link row, the change-name and delete dialogs, the reset dialog and the
// back arrow.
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
            property alias home: homeState
            HomeState {
                id: homeState
            }
        }
    }

    Component {
        id: freshState
        SettingsState {}
    }


    SignalSpy {
        id: impulses
        target: Haptic
        signalName: "impulse"
    }

    TestCase {
        id: test
        name: "Settings"
        when: windowShown

        property var page

        // Home with a fresh Settings screen pushed over it, no message showing.
        function init() {
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.currentItem && stack.currentItem.objectName === "homeStub");
            stack.currentItem.home.drawerSettings();
            tryVerify(() => stack.currentItem && stack.currentItem.objectName === "settingsPage");
            page = stack.currentItem;
            compare(Navigator.stack, ["Home", "Settings"]);
            tryCompare(findChild(page, "settingsBody"), "opacity", 1);
            verify(Frames.rendered(page));
            while (Messenger.showing)
                Messenger.dismiss();
            impulses.clear();
        }

        function row(kind, key) {
            const item = findChild(page, "row_" + kind + "_" + key);
            verify(item !== null, kind + " row " + key + " exists");
            verify(item.item !== null, kind + " row " + key + " is loaded");
            return item.item;
        }
        function click(item) {
            mouseClick(item, item.width / 2, item.height / 2);
        }
        // Scrolls the list so that a row is in view, then clicks its middle.
        function clickRow(item) {
            const list = findChild(page, "settingsList");
            const top = item.mapToItem(list.contentItem, 0, 0).y;
            if (top < list.contentY || top + item.height > list.contentY + list.height)
                list.contentY = Math.min(top, list.contentHeight - list.height);
            verify(Frames.rendered(page));
            mouseClick(item, item.width / 2, item.height / 2);
        }
        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }
        // The texts of every row as the screen shows them: "title / subtitle" or "<height>" for spaces.
        // (Rows scrolled wholly out of the list hide their content, so each is scrolled into view.)
        function shownRows() {
            const rows = page.rowRepeater;
            const list = findChild(page, "settingsList");
            const shown = [];
            for (let i = 0; i < rows.count; ++i) {
                const loader = rows.itemAt(i);
                list.contentY = Math.max(0, Math.min(loader.y, list.contentHeight - list.height));
                const item = loader.item;
                const title = findChild(item, "rowTitle");
                const subtitle = findChild(item, "rowSubtitle");
                if (title === null) {
                    shown.push("<" + item.height + ">");
                    continue;
                }
                verify(title.visible);
                shown.push(subtitle.visible ? title.text + " / " + subtitle.text : title.text);
            }
            list.contentY = 0;
            return shown;
        }
        function stored() {
            const probe = createTemporaryObject(freshState, test);
            let loaded = false;
            probe.settingsChanged.connect(() => loaded = true);
            probe.initState();
            tryVerify(() => loaded);
            return [probe.showTileIcon, probe.showFavoriteButton, probe.useHaptic];
        }

        function test_rows_in_order() {
            compare(page.header.title, "SETTINGS");
            verify(findChild(page.header, "backButton").visible);
            compare(shownRows(), [
                "General / List of general settings.",
                "Tile Icons / Displays or hides the icons from the tiles.",
                "Favorite Button / Displays or hides the favorite button.",
                "Android App",
                "<40>",
                "Device / How the app interacts with your device.",
                "Haptic Feedback / Use haptic feedback when interacting with the app.",
                "Theme / Light or dark colours; System follows the desktop's setting.",
                "<40>",
                "Data / Manage your data.",
                "Change Name",
                "Export Database / Exports the database so you can use it at the Desktop App or do a backup.",
                "Import Database / Make sure you import a database that is exported from this app. If not then the app will break.",
                "Password health / Names the weak passwords and those used in more than one place.",
                "Import from CSV / Adds the accounts of another password manager's or browser's CSV export.",
                "Import from KeePass / Adds the accounts of a KeePass file (KeePassXC, KeePass, KeePassDX, Strongbox).",
                "Export as CSV / Saves the accounts as a CSV file that other password managers can import.",
                "Export as KeePass / Saves the accounts as an encrypted KeePass file, for KeePassXC or a backup.",
                "Delete Data (Accounts) / Permanently delete the only accounts from the database.",
                "Reset / Permanently DELETE everything, this action cannot be undone. Make sure you do a backup.",
                "<50>"
            ]);
            // The section glyphs are as tall as the header's texts.
            const header = row("header", "general");
            const glyph = findChild(header, "rowGlyph");
            compare(glyph.name, "person");
            fuzzyCompare(glyph.height, findChild(header, "rowTitle").parent.height, 1);
        }

        // No width makes the rows' heights depend on themselves (a section glyph as tall as texts
        // that wrap beside it did at some widths): the engine reports no binding loop while the
        // window is narrowed from 700 to 360 px and widened again.
        function test_no_binding_loop_at_any_width() {
            failOnWarning(/Binding loop/);
            const widths = [];
            for (let w = 700; w >= 360; w -= 3)
                widths.push(w);
            for (let w = 361; w <= 700; w += 7)
                widths.push(w);
            for (const w of widths) {
                root.width = w;
                page.forceLayout !== undefined && page.forceLayout();
                verify(Frames.rendered(page));
            }
            root.width = 600;
        }

        function test_check_boxes_store_all_three() {
            const icons = row("check", "showTileIcon");
            const favorite = row("check", "showFavoriteButton");
            const iconsBox = findChild(icons, "checkBox");
            tryCompare(iconsBox, "checked", true);
            clickRow(icons);
            compare(iconsBox.checked, false);
            compare(impulses.count, 1);
            compare(stored(), [false, true, true]);
            // A click on the box itself flips it once, like the row.
            click(findChild(favorite, "checkBox"));
            compare(findChild(favorite, "checkBox").checked, false);
            compare(stored(), [false, false, true]);
            clickRow(icons);
            clickRow(favorite);
            compare(iconsBox.checked, true);
            compare(stored(), [true, true, true]);
        }

        function test_haptic_row_is_greyed_on_desktop() {
            const haptic = row("check", "useHaptic");
            verify(!haptic.enabled);
            const box = findChild(haptic, "checkBox");
            tryCompare(box, "checked", true);
            clickRow(haptic);
            click(box);
            compare(box.checked, true);
            compare(page.settings.useHaptic, true);
            compare(impulses.count, 0);
        }

        function test_link_row_copies_and_tells() {
            clickRow(row("link", "appLink"));
            tryCompare(Messenger, "current", "Link Copied to clipboard.");
            compare(impulses.count, 0);
        }

        function test_change_name_dialog() {
            const dialog = page.changeNameDialog;
            clickRow(row("action", "changeName"));
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Enter a new name");
            compare(Navigator.top, "dialog:changeName");
            const field = dialog.contentItem;
            compare(field.objectName, "nameField");
            compare(field.label, "Name");
            tryVerify(() => field.field.activeFocus, 1000, "the field has the focus at once");
            typeText("abcdefghijklmnopqrstu");
            compare(field.text, "abcdefghijklmnop");
            field.field.selectAll();
            typeText("   ");
            click(findChild(dialog.footer, "changeNameButton"));
            compare(field.errorText, "Enter a name.");
            compare(field.text, "");
            compare(dialog.opened, true);

            // Cancel keeps the error and the typed text for the next opening.
            mouseClick(field.field);
            typeText("Half");
            click(findChild(dialog.footer, "cancelNameButton"));
            tryCompare(dialog, "visible", false);
            compare(Navigator.stack, ["Home", "Settings"]);
            clickRow(row("action", "changeName"));
            tryCompare(dialog, "opened", true);
            compare(field.errorText, "Enter a name.");
            compare(field.text, "Half");

            mouseClick(field.field);
            field.field.selectAll();
            typeText("  Zed  ");
            click(findChild(dialog.footer, "changeNameButton"));
            tryCompare(dialog, "visible", false);
            tryCompare(Messenger, "current", "Successfully changed name.");
            compare(Navigator.stack, ["Home", "Settings"]);
            clickRow(row("action", "changeName"));
            tryCompare(dialog, "opened", true);
            compare(field.text, "");
            compare(field.errorText, "");
            click(findChild(dialog.footer, "cancelNameButton"));
            tryCompare(dialog, "visible", false);
        }

        function test_delete_accounts_dialog() {
            const dialog = page.deleteDialog;
            clickRow(row("action", "deleteAccounts"));
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Delete Accounts");
            compare(dialog.contentItem.text, "This will permanently delete the accounts. This action cannot be undone.");
            compare(Navigator.top, "dialog:deleteAccounts");
            click(findChild(dialog.footer, "cancelDeleteButton"));
            tryCompare(dialog, "visible", false);
            compare(Navigator.stack, ["Home", "Settings"]);

            clickRow(row("action", "deleteAccounts"));
            tryCompare(dialog, "opened", true);
            const confirm = findChild(dialog.footer, "confirmDeleteButton");
            compare(confirm.text, "DELETE");
            click(confirm);
            // Home takes the dialog's place; Settings and the Home beneath stay.
            tryCompare(Navigator, "stack", ["Home", "Settings", "Home"]);
            tryCompare(dialog, "visible", false);
            tryCompare(Messenger, "current", "All tiles deleted.");
            compare(impulses.count, 4); // row, Cancel, row, DELETE
            compare(stack.depth, 3);
        }

        // The vault export first says what the copy holds; Cancel writes nothing, Export goes on to
        // the save dialog (none here: it answers "cancelled", so no message follows).
        function test_export_says_what_it_writes() {
            const dialog = page.vaultExportDialog;
            clickRow(row("action", "exportDatabase"));
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Export Database");
            compare(dialog.contentItem.text, "The copy holds every password in plain text.");
            compare(Navigator.top, "dialog:vaultExport");
            click(findChild(dialog.footer, "cancelExportButton"));
            tryCompare(dialog, "visible", false);
            compare(Navigator.stack, ["Home", "Settings"]);

            clickRow(row("action", "exportDatabase"));
            tryCompare(dialog, "opened", true);
            const confirm = findChild(dialog.footer, "exportButton");
            compare(confirm.text, "Export");
            click(confirm);
            tryCompare(dialog, "visible", false);
            compare(Navigator.stack, ["Home", "Settings"]);
            verify(Drain.finish());
            compare(Messenger.showing, false);
            compare(impulses.count, 4); // row, Cancel, row, Export
        }

        // "Theme": each option applies to the whole app at once; the chosen one is filled and
        // reads as checked.
        function test_theme_row_switches_live() {
            const theme = row("choice", "theme");
            const system = findChild(theme, "choice_System");
            const light = findChild(theme, "choice_Light");
            const dark = findChild(theme, "choice_Dark");
            compare(Theme.choice, Theme.System);
            verify(system.checked);
            verify(!light.checked || !dark.checked);
            clickRow(theme);
            click(dark);
            compare(Theme.choice, Theme.Dark);
            verify(Theme.dark);
            verify(dark.checked);
            verify(!system.checked);
            // A click on the chosen one keeps it.
            click(dark);
            verify(dark.checked);
            compare(Theme.choice, Theme.Dark);
            // The page's own colours follow at once.
            compare(findChild(theme, "rowTitle").color, Theme.onSurface);
            click(light);
            compare(Theme.choice, Theme.Light);
            verify(!Theme.dark);
            verify(light.checked && !dark.checked && !system.checked);
            click(system);
            compare(Theme.choice, Theme.System);
            verify(system.checked && !light.checked);
            compare(impulses.count, 4);
        }

        function test_reset_row_opens_the_shared_dialog() {
            const dialog = page.resetDialog;
            clickRow(row("action", "reset"));
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "Reset");
            compare(findChild(dialog.contentItem.parent, "resetBody").text,
                    "Use this option if you broke the app or even if you forget your password. This will permanently delete everything. This action cannot be undone.");
            compare(Navigator.top, "dialog:reset");
            click(findChild(dialog.footer, "cancelButton"));
            tryCompare(dialog, "visible", false);
            compare(Navigator.stack, ["Home", "Settings"]);
        }

        function test_back_arrow_returns_home() {
            click(findChild(page.header, "backButton"));
            tryCompare(Navigator, "stack", ["Home"]);
            tryCompare(stack, "depth", 1);
        }
    }
}
