import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// The strength meter under the editor's password field, and the password health screen reached
// from Home's drawer and from Settings: its rows open their tiles in the editor, and a fixed
// password leaves the report. Real screens in a stack that mirrors the Navigator.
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
    DatabaseGate {
        id: gate
    }
    Component {
        id: estimateComponent
        StrengthEstimate {}
    }

    TestCase {
        id: test
        name: "PasswordHealth"
        when: windowShown

        readonly property string strong: "qG7#vL9!xP2@mZ5$"
        readonly property string strong2: "Vw8%nR3^tY6&uJ1*"
        readonly property string strong3: "zK4!bN7@cM2#xQ9$"

        function page() {
            return stack.currentItem;
        }
        function home() {
            return stack.get(0).home;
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
        }
        function emptyHome() {
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            const old = page();
            const probe = createTemporaryObject(settingsProbe, test);
            probe.confirmDeleteAccounts();
            tryVerify(() => page() !== old && stack.showing("homePage"));
            while (Messenger.showing)
                Messenger.dismiss();
            settle();
        }
        // Adds tiles through the editor; each entry is [name, password].
        function addTiles(tiles) {
            for (const [name, password] of tiles) {
                const before = home().tilesLength;
                home().drawerAdd();
                tryVerify(() => stack.showing("tilerPage"));
                const editor = page().editor;
                editor.nameText = name;
                editor.usernameText = name.toLowerCase() + "@example.org";
                editor.passwordText = password;
                editor.confirm();
                tryVerify(() => stack.showing("homePage"));
                tryCompare(home(), "tilesLength", before + 1);
            }
            while (Messenger.showing)
                Messenger.dismiss();
            settle();
        }
        function rowNames() {
            const list = child("healthList");
            const names = [];
            for (let i = 0; i < list.count; ++i)
                names.push(findChild(list, "healthRow_" + i).text);
            return names;
        }
        function reportShown() {
            tryVerify(() => stack.showing("passwordHealthPage"));
            settle();
            tryCompare(page().health, "busy", false);
            tryVerify(() => page().health.summary !== "");
        }
        // Every accessible text under `item`.
        function accessibleTexts(item, out) {
            if (item.Accessible) {
                out.push(String(item.Accessible.name));
                out.push(String(item.Accessible.description));
            }
            if (item.text !== undefined)
                out.push(String(item.text));
            for (let i = 0; i < item.children.length; ++i)
                accessibleTexts(item.children[i], out);
            return out;
        }

        function cleanup() {
            if (gate.holding)
                gate.release();
        }

        function test_meterInEditor() {
            emptyHome();
            home().drawerAdd();
            tryVerify(() => stack.showing("tilerPage"));
            settle();
            const meter = child("strengthMeter");
            const below = child("categoryField");
            const belowY = below.mapToItem(page(), 0, 0).y;
            const height = meter.height;
            verify(height > 0, "the meter's line is reserved");
            compare(meter.Accessible.name, "Password strength");
            compare(meter.Accessible.description, "");
            compare(findChild(meter, "strengthText").text, "");
            compare(findChild(meter, "strengthTrack").visible, false);

            const input = child("passwordField").field;
            input.forceActiveFocus();
            verify(input.activeFocus);
            const typed = "Tr0ub4dor&3";
            for (let i = 0; i < typed.length; ++i)
                keyClick(typed[i]);
            compare(page().editor.passwordText, typed);
            compare(meter.Accessible.description, "Weak, 47 bits");
            compare(findChild(meter, "strengthText").text, "Weak · 47 bits");
            compare(findChild(meter, "strengthTrack").visible, true);
            compare(String(findChild(meter, "strengthBar").color), String(Theme.tertiary));
            // Nothing moved when the meter appeared.
            compare(meter.height, height);
            compare(below.mapToItem(page(), 0, 0).y, belowY);

            for (let i = 0; i < 5; ++i)
                keyClick("Q");
            keyClick("!");
            keyClick("9");
            verify(meter.Accessible.description !== "Weak, 47 bits", "the meter follows each key");
            keyClick(Qt.Key_A, Qt.ControlModifier);
            keyClick(Qt.Key_Backspace);
            compare(page().editor.passwordText, "");
            compare(meter.Accessible.description, "");
            keyClick("a");
            compare(meter.Accessible.description, "Poor, 2 bits");
            compare(String(findChild(meter, "strengthBar").color), String(Theme.error));
            // The meter tells nothing of the password.
            for (const text of accessibleTexts(meter, []))
                verify(text.indexOf(typed) < 0 && text !== "a", text);
            Navigator.setRoot(Screens.Home);
        }

        function test_meterOnRegister() {
            Navigator.setRoot(Screens.Register);
            tryVerify(() => stack.showing("registerPage"));
            settle();
            const meter = child("strengthMeter");
            const confirm = child("confirmField");
            const confirmY = confirm.mapToItem(page(), 0, 0).y;
            compare(meter.Accessible.description, "");
            const input = child("passwordField").field;
            input.forceActiveFocus();
            verify(input.activeFocus);
            const typed = "hunter2";
            for (let i = 0; i < typed.length; ++i)
                keyClick(typed[i]);
            compare(meter.Accessible.name, "Password strength");
            compare(meter.Accessible.description, "Poor, 11 bits");
            compare(findChild(meter, "strengthText").text, "Poor · 11 bits");
            compare(confirm.mapToItem(page(), 0, 0).y, confirmY);
            // A generated password is rated as it lands in the field.
            page().registerState.generatePassword();
            verify(page().registerState.passwordText !== typed);
            const expected = createTemporaryObject(estimateComponent, test, {
                password: page().registerState.passwordText
            });
            verify(expected.hasBand);
            compare(meter.Accessible.description, expected.description);
            compare(findChild(meter, "strengthText").text, expected.text);
            Navigator.setRoot(Screens.Home);
        }

        function test_reportFromDrawerAndFixingARow() {
            emptyHome();
            addTiles([["Bank", "hunter2"], ["Mail", strong], ["Fine", strong2], ["Shop", strong], ["Empty", ""]]);
            mouseClick(findChild(stack.get(0), "menuButton"));
            const drawer = findChild(stack.get(0), "homeDrawer");
            tryCompare(drawer, "position", 1.0);
            const entry = findChild(stack.get(0), "drawerPasswordHealth");
            compare(entry.visible, true);
            compare(entry.text, "Password health");
            mouseClick(entry);
            reportShown();
            compare(Navigator.stack, ["Home", "PasswordHealth"]);
            compare(child("healthSummary").text, "3 of 4 passwords need attention.");
            tryCompare(child("healthList"), "count", 3);
            compare(rowNames(), ["Mail", "Shop", "Bank"]);
            const bankRow = findChild(child("healthList"), "healthRow_2");
            compare(findChild(bankRow, "rowReasons").text, "Very weak password");
            compare(findChild(bankRow, "rowUsername").text, "bank@example.org");
            compare(findChild(findChild(child("healthList"), "healthRow_0"), "rowReasons").text,
                    "Also used in 1 other tile: Shop");
            // No password in what the screen shows or reads out.
            for (const text of accessibleTexts(page(), [])) {
                for (const password of ["hunter2", strong, strong2])
                    verify(text.indexOf(password) < 0, text);
            }

            // The row opens its tile in the editor; a better password leaves the report.
            mouseClick(bankRow);
            tryVerify(() => stack.showing("tilerPage"));
            compare(Navigator.stack, ["Home", "PasswordHealth", "Tiler"]);
            const editor = page().editor;
            tryCompare(editor, "nameText", "Bank");
            compare(editor.passwordText, "hunter2");
            editor.passwordText = strong3;
            editor.confirm();
            reportShown();
            compare(Navigator.stack, ["Home", "PasswordHealth"]);
            tryCompare(child("healthList"), "count", 2);
            compare(rowNames(), ["Mail", "Shop"]);
            compare(child("healthSummary").text, "2 of 4 passwords need attention.");

            // The back arrow returns to Home.
            mouseClick(child("backButton"));
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
        }

        // While the check runs, the screen shows its progress line and keeps the summary's place.
        function test_progressWhileChecking() {
            emptyHome();
            addTiles([["Forum", "hunter2"]]);
            gate.hold();
            home().drawerPasswordHealth();
            tryVerify(() => stack.showing("passwordHealthPage"));
            settle();
            compare(page().health.busy, true);
            compare(child("healthProgress").visible, true);
            compare(child("healthSummary").text, "");
            verify(child("healthSummary").height > 0);
            const listY = child("healthList").y;
            gate.release();
            tryCompare(page().health, "busy", false);
            compare(child("healthProgress").visible, false);
            compare(child("healthSummary").text, "The only password needs attention.");
            compare(child("healthList").y, listY);
            compare(rowNames(), ["Forum"]);
            Navigator.back();
            tryVerify(() => stack.showing("homePage"));
        }

        // Back from the editor, the report is where it was scrolled to.
        function test_scrollKeptAfterEditing() {
            emptyHome();
            const tiles = [];
            for (let i = 0; i < 24; ++i)
                tiles.push(["Weak" + (i < 10 ? "0" : "") + i, "hunter" + i]);
            addTiles(tiles);
            home().drawerPasswordHealth();
            reportShown();
            const list = child("healthList");
            tryCompare(list, "count", 24);
            list.contentY = list.contentHeight - list.height;
            verify(list.contentY > 200);
            const scrolled = list.contentY;
            verify(Frames.rendered(page()));
            const row = findChild(list, "healthRow_20");
            verify(row !== null);
            mouseClick(row);
            tryVerify(() => stack.showing("tilerPage"));
            tryCompare(page().editor, "nameText", "Weak20");
            page().editor.passwordText = strong3;
            page().editor.confirm();
            reportShown();
            tryCompare(child("healthList"), "count", 23);
            tryVerify(() => Math.abs(child("healthList").contentY - (child("healthList").contentHeight - child("healthList").height)) < 1
                      && child("healthList").contentY > 200);
            verify(Math.abs(child("healthList").contentY - scrolled) < 100);
            Navigator.back();
            tryVerify(() => stack.showing("homePage"));
        }

        function test_reportFromSettings() {
            emptyHome();
            addTiles([["Solo", strong]]);
            home().drawerSettings();
            tryVerify(() => stack.showing("settingsPage"));
            settle();
            const row = child("row_action_passwordHealth").item;
            compare(row.title, "Password health");
            // Scrolled into view, then clicked in its middle.
            const list = child("settingsList");
            const top = row.mapToItem(list.contentItem, 0, 0).y;
            if (top < list.contentY || top + row.height > list.contentY + list.height)
                list.contentY = Math.min(top, list.contentHeight - list.height);
            verify(Frames.rendered(page()));
            mouseClick(row, row.width / 2, row.height / 2);
            reportShown();
            compare(Navigator.stack, ["Home", "Settings", "PasswordHealth"]);
            compare(child("healthSummary").text, "The only password looks fine.");
            compare(child("healthList").count, 0);
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("settingsPage"));
            compare(Navigator.stack, ["Home", "Settings"]);
        }
    }
}
