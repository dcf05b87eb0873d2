import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// Home with the keyboard only: Ctrl+N and the editor's Tab order, Ctrl+S, the shortcuts of the top
// screen only, the cards (with their hearts and check boxes) in list order also past the visible
// rows, delete mode, the categories grid and the drawer. Real screens in a stack that mirrors the
// Navigator.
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
        name: "KeyboardHome"
        when: windowShown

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
        function home() {
            return stack.get(0).home;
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
        function cardValue(row, role) {
            const list = home().cardList;
            return list.data(list.index(row, 0), role);
        }
        function cardView() {
            const view = findChild(stack.get(0), "cardList");
            verify(view !== null, "the full list is shown");
            return view;
        }
        // Whether `item` lies fully inside the visible part of `view`.
        function inView(item, view) {
            const box = item.mapToItem(view, 0, 0);
            return box.y >= -0.5 && box.y + item.height <= view.height + 0.5;
        }

        // Home over an empty vault (every tile deleted as Settings' "DELETE" does).
        function emptyHome() {
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            const old = page();
            const probe = createTemporaryObject(settingsProbe, test);
            probe.confirmDeleteAccounts();
            tryVerify(() => page() !== old && stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
            while (Messenger.showing)
                Messenger.dismiss();
            settle();
        }
        // Adds tiles through the editor as "Add" does; each entry is [name, username, category].
        function addTiles(tiles) {
            for (const [name, username, category] of tiles) {
                const before = home().tilesLength;
                home().drawerAdd();
                tryVerify(() => stack.showing("tilerPage"));
                const editor = page().editor;
                editor.nameText = name;
                editor.usernameText = username;
                editor.categoryText = category;
                editor.confirm();
                tryVerify(() => stack.showing("homePage"));
                tryCompare(home(), "tilesLength", before + 1);
            }
            // A fresh Home loads once: no reload of the adds above can land while keys are tested.
            const count = home().tilesLength;
            Navigator.setRoot(Screens.Home);
            tryVerify(() => stack.showing("homePage"));
            tryCompare(home(), "tilesLength", count);
            tryCompare(home().cardList, "count", count);
            settle();
        }
        function openDrawerByKeyboard() {
            while (nameOf(focused()) !== "menuButton")
                tab(false);
            keyClick(Qt.Key_Return);
            const drawer = findChild(stack.get(0), "homeDrawer");
            tryCompare(drawer, "position", 1.0);
            return drawer;
        }

        // Back from the editor (opened by the mouse or from the finder), the keyboard acts on the
        // card that was opened: Ctrl+C copies its password. Without a focused card it copies nothing.
        function test_copyActsOnTheOpenedCard_data() {
            return [{ tag: "opened by the mouse", find: false }, { tag: "opened from the finder", find: true }];
        }
        function test_copyActsOnTheOpenedCard(data) {
            emptyHome();
            for (const name of ["Alpha", "Beta", "Gamma"]) {
                const before = home().tilesLength;
                home().drawerAdd();
                tryVerify(() => stack.showing("tilerPage"));
                const editor = page().editor;
                editor.nameText = name;
                editor.usernameText = name.toLowerCase() + "-user";
                editor.passwordText = "pw-" + name;
                editor.confirm();
                tryVerify(() => stack.showing("homePage"));
                tryCompare(home(), "tilesLength", before + 1);
            }
            tryCompare(home().cardList, "count", 3);
            settle();
            // The keyboard is on the first card.
            while (nameOf(focused()) !== "titleID_0")
                tab(false);
            if (data.find) {
                keyClick(Qt.Key_F, Qt.ControlModifier);
                typeText("gamma");
                tryCompare(home().finder, "count", 1);
                keyClick(Qt.Key_Return);
            } else {
                mouseClick(findChild(cardView(), "titleID_2"));
            }
            tryVerify(() => stack.showing("tilerPage"));
            settle();
            compare(page().editor.nameText, "Gamma");
            Navigator.back();
            tryVerify(() => stack.showing("homePage"));
            tryVerify(() => nameOf(focused()) === "titleID_2");
            ClipboardProbe.setText("");
            keyClick(Qt.Key_C, Qt.ControlModifier);
            // The password is read from the vault for the copy.
            tryVerify(() => ClipboardProbe.text() === "pw-Gamma");
            while (Messenger.showing)
                Messenger.dismiss();
            // Away from the cards, Ctrl+C copies nothing.
            while (nameOf(focused()) !== "menuButton")
                tab(false);
            ClipboardProbe.setText("");
            keyClick(Qt.Key_C, Qt.ControlModifier);
            verify(Drain.finish());
            compare(ClipboardProbe.text(), "");
        }

        function test_addTileByKeyboard() {
            emptyHome();
            keyClick(Qt.Key_N, Qt.ControlModifier);
            tryVerify(() => stack.showing("tilerPage"));
            compare(Navigator.stack, ["Home", "Tiler"]);
            compare(page().header.title, "CREATE");
            settle();
            // The editor's Tab order, top to bottom, left to right, then round again.
            const order = ["backButton", "confirmButton", "iconRow", "nameField", "usernameField", "passwordField",
                           "showHideButton", "generatorToggle", "categoryField", "notesField"];
            const seen = [];
            for (let i = 0; i < order.length + 1; ++i) {
                seen.push(tab(false));
                verify(focused().visualFocus || focused().activeFocus && focused().focusReason === Qt.TabFocusReason,
                       seen[i] + " shows its focus");
            }
            compare(seen, order.concat(["backButton"]));

            tab(false);
            compare(tab(false), "iconRow");
            compare(tab(false), "nameField");
            typeText("Mail");
            compare(tab(false), "usernameField");
            typeText("ab");
            compare(tab(false), "passwordField");
            typeText("pw1");
            tab(false);
            tab(false);
            compare(tab(false), "categoryField");
            typeText("mail");
            compare(tab(false), "notesField");
            typeText("n1");
            // Ctrl+S checks the form like the Add button: the user name is too short.
            keyClick(Qt.Key_S, Qt.ControlModifier);
            compare(child("usernameField").errorText, "Use 3 characters or more for your username.");
            compare(Navigator.top, "Tiler");
            compare(home().tilesLength, 0);

            // The field in error has the focus now.
            compare(nameOf(focused()), "usernameField");
            keyClick(Qt.Key_End);
            typeText("c");
            // Two presses at once store one tile (the button's guard holds for the key too).
            keyClick(Qt.Key_S, Qt.ControlModifier);
            keyClick(Qt.Key_S, Qt.ControlModifier);
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
            tryCompare(home(), "tilesLength", 1);
            verify(Drain.finish());
            compare(home().tilesLength, 1);
            tryCompare(home().cardList, "count", 1);
            compare(cardValue(0, TileListModel.NameRole), "Mail");
            compare(cardValue(0, TileListModel.UsernameRole), "abc");
            compare(cardValue(0, TileListModel.CategoryRole), "MAIL");
        }

        function test_shortcutsBelongToTopScreen() {
            emptyHome();
            addTiles([["One", "user1", ""]]);
            // Ctrl+S means nothing on Home.
            keyClick(Qt.Key_S, Qt.ControlModifier);
            verify(Drain.finish());
            compare(Navigator.stack, ["Home"]);

            // Ctrl+N while the editor is on top is not Home's.
            keyClick(Qt.Key_N, Qt.ControlModifier);
            tryVerify(() => stack.showing("tilerPage"));
            keyClick(Qt.Key_N, Qt.ControlModifier);
            verify(Drain.finish());
            compare(Navigator.stack, ["Home", "Tiler"]);
            // Ctrl+S while a dialog covers the editor is not the editor's.
            page().editor.openIconPicker();
            tryCompare(Navigator, "top", "dialog:iconPicker");
            keyClick(Qt.Key_S, Qt.ControlModifier);
            verify(Drain.finish());
            compare(page().editor.nameError, "");
            compare(Navigator.top, "dialog:iconPicker");
            keyClick(Qt.Key_Escape);
            tryCompare(Navigator, "top", "Tiler");
            tryCompare(child("iconPickerDialog"), "visible", false);
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
            settle();

            // Nor while the drawer is open; Escape closes the drawer and goes nowhere.
            const drawer = openDrawerByKeyboard();
            keyClick(Qt.Key_N, Qt.ControlModifier);
            verify(Drain.finish());
            verify(Drain.animations());
            compare(Navigator.stack, ["Home"]);
            verify(drawer.opened);
            keyClick(Qt.Key_Escape);
            tryCompare(drawer, "visible", false);
            compare(Navigator.stack, ["Home"]);

            // In delete mode Ctrl+N leaves it, as the drawer's "Add" does.
            home().drawerDelete();
            compare(home().deleteMode, true);
            keyClick(Qt.Key_N, Qt.ControlModifier);
            tryVerify(() => stack.showing("tilerPage"));
            compare(home().deleteMode, false);
            compare(page().header.title, "CREATE");
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("homePage"));
        }

        function test_cardsInListOrder() {
            emptyHome();
            const tiles = [];
            for (let i = 0; i < 30; ++i)
                tiles.push(["T" + (i < 10 ? "0" : "") + i, "user" + i, ""]);
            addTiles(tiles);
            const view = cardView();
            // More cards than the view keeps made: scrolling makes and drops cards.
            verify(view.contentHeight > 2 * view.height, "many more cards than rows in view");
            while (nameOf(focused()) !== "menuButton")
                tab(false);
            // Down the list: each card, then its heart, in list order; the focused one is in view
            // and framed.
            for (let i = 0; i < 30; ++i) {
                tab(false);
                const card = view.itemAtIndex(i);
                verify(card !== null && focused() === card, "card " + i + " has the focus");
                verify(inView(card, view), "card " + i + " is in view");
                verify(findChild(card, "focusFrame").visible);
                tab(false);
                verify(focused() === findChild(card, "favoriteButton"), "heart " + i + " has the focus");
                verify(focused().visualFocus);
                verify(!findChild(card, "focusFrame").visible);
            }
            // ... and back up again.
            for (let i = 29; i >= 0; --i) {
                const card = view.itemAtIndex(i);
                verify(card !== null && focused() === findChild(card, "favoriteButton"), "heart " + i);
                tab(true);
                verify(focused() === card, "card " + i);
                verify(inView(card, view), "card " + i + " is in view");
                tab(true);
            }
            compare(nameOf(focused()), "menuButton");

            // Space on a heart marks the favorite; Enter on a card opens it in the editor.
            tab(false);
            tab(false);
            compare(nameOf(focused()), "favoriteButton");
            keyClick(Qt.Key_Space);
            tryCompare(home().cardList, "count", 30);
            tryVerify(() => cardValue(0, TileListModel.FavoriteRole) === true);
            tab(false);
            tab(false);
            tab(false);
            verify(focused() === view.itemAtIndex(2));
            keyClick(Qt.Key_Return);
            tryVerify(() => stack.showing("tilerPage"));
            tryCompare(page().editor, "editMode", true);
            compare(page().editor.nameText, "T02");
            keyClick(Qt.Key_Escape);
            tryVerify(() => stack.showing("homePage"));
            compare(Navigator.stack, ["Home"]);
        }

        function test_deleteModeByKeyboard() {
            emptyHome();
            addTiles([["A", "user1", ""], ["B", "user2", ""], ["C", "user3", ""]]);
            const drawer = openDrawerByKeyboard();
            compare(tab(false), "drawerAdd");
            compare(tab(false), "drawerDelete");
            keyClick(Qt.Key_Return);
            tryCompare(drawer, "visible", false);
            compare(home().deleteMode, true);
            settle();
            const view = cardView();
            while (nameOf(focused()) !== "menuButton")
                tab(false);
            const seen = [];
            for (let i = 0; i < 8; ++i)
                seen.push(tab(false));
            compare(seen, ["titleID_0", "selectBox", "titleID_1", "selectBox", "titleID_2", "selectBox",
                           "confirmButton", "cancelButton"]);
            // Space on the first card and Enter on the last check box mark them.
            while (focused() !== view.itemAtIndex(0))
                tab(false);
            keyClick(Qt.Key_Space);
            tryVerify(() => cardValue(0, TileListModel.SelectedRole) === true);
            while (focused() !== findChild(view.itemAtIndex(2), "selectBox"))
                tab(false);
            keyClick(Qt.Key_Return);
            tryVerify(() => cardValue(2, TileListModel.SelectedRole) === true);
            compare(cardValue(1, TileListModel.SelectedRole), false);
            compare(tab(false), "confirmButton");
            // Confirm asks first; Escape answers "No": the mode and its ticks stay.
            keyClick(Qt.Key_Return);
            tryCompare(Navigator, "top", "dialog:deleteTiles");
            keyClick(Qt.Key_Escape);
            tryCompare(Navigator, "top", "Home");
            compare(home().deleteMode, true);
            tryCompare(home(), "deleteQuestionOpen", false);
            compare(cardValue(0, TileListModel.SelectedRole), true);
            tryVerify(() => nameOf(focused()) === "confirmButton", 5000, "the focus is back on Confirm");
            keyClick(Qt.Key_Return);
            tryCompare(Navigator, "top", "dialog:deleteTiles");
            compare(home().deleteQuestion, "Delete 2 tiles?");
            compare(tab(false), "noButton");
            compare(tab(false), "yesButton");
            keyClick(Qt.Key_Return);
            tryCompare(home(), "tilesLength", 1);
            compare(home().deleteMode, false);
            tryCompare(home().cardList, "count", 1);
            compare(cardValue(0, TileListModel.NameRole), "B");
        }

        // Escape in the very turn the delete question is asked answers "No", while the dialog is
        // still opening: the first time (the dialog is built then) and once it has been built.
        function test_escapeAsDeleteQuestionOpens() {
            emptyHome();
            addTiles([["A", "user1", ""], ["B", "user2", ""]]);
            home().drawerDelete();
            tryCompare(home(), "deleteMode", true);
            home().tapCheckBox(home().cardList, 1);
            tryVerify(() => cardValue(1, TileListModel.SelectedRole) === true);
            compare(findChild(page(), "deleteTilesDialog"), null);
            for (const round of ["built now", "built before"]) {
                // Escape goes in from the state's own signal that asks the question.
                let dialog = null;
                let wasOpening = false;
                const pressEscape = () => {
                    if (!home().deleteQuestionOpen || dialog !== null)
                        return;
                    dialog = findChild(page(), "deleteTilesDialog");
                    wasOpening = dialog !== null && dialog.visible && !dialog.opened;
                    keyClick(Qt.Key_Escape);
                };
                home().deleteQuestionChanged.connect(pressEscape);
                home().confirmDelete();
                tryVerify(() => dialog !== null, 5000, round + ": the question was asked");
                home().deleteQuestionChanged.disconnect(pressEscape);
                verify(wasOpening, round + ": Escape came while it was opening");
                verify(Drain.animations());
                compare(dialog.visible, false, round + ": closed");
                compare(Navigator.stack, ["Home"], round);
                compare(home().deleteQuestionOpen, false, round);
                compare(home().deleteMode, true, round);
                compare(cardValue(1, TileListModel.SelectedRole), true, round);
                compare(home().tilesLength, 2, round);
            }
        }

        function test_categoriesByKeyboard() {
            emptyHome();
            addTiles([["A", "user1", "bank"], ["B", "user2", "mail"], ["C", "user3", "bank"]]);
            tryCompare(home(), "categoryList", ["BANK", "MAIL"]);
            const drawer = openDrawerByKeyboard();
            const entries = [];
            for (let i = 0; i < 7; ++i)
                entries.push(tab(false));
            compare(entries, ["drawerAdd", "drawerDelete", "drawerHome", "drawerCategories", "drawerSettings",
                              "drawerPasswordHealth", "drawerAdd"]);
            tab(true);
            tab(true);
            tab(true);
            compare(nameOf(focused()), "drawerCategories");
            keyClick(Qt.Key_Space);
            tryCompare(drawer, "visible", false);
            compare(home().flags.bodyView, HomeFlags.Categories);
            settle();
            while (nameOf(focused()) !== "menuButton")
                tab(false);
            const grid = findChild(stack.get(0), "categoriesGrid");
            tab(false);
            const first = findChild(grid.itemAtIndex(0), "categoryTap");
            verify(focused() === first, "the first cell has the focus");
            compare(first.parent.border.width, 2); // its frame shows
            tab(false);
            verify(focused() === findChild(grid.itemAtIndex(1), "categoryTap"), "then the second");
            compare(first.parent.border.width, 0);
            compare(focused().parent.border.width, 2);
            keyClick(Qt.Key_Return);
            compare(home().filterOn, true);
            compare(home().flags.title, "MAIL");
            tryCompare(home().filteredTiles, "count", 1);
            settle();
            while (nameOf(focused()) !== "menuButton")
                tab(false);
            compare(tab(false), "filterOffButton");
            compare(tab(false), "titleID_0");
            tab(true);
            keyClick(Qt.Key_Return);
            compare(home().filterOn, false);
            compare(home().flags.title, "HOME");
        }

        function test_drawerByKeyboard() {
            emptyHome();
            while (nameOf(focused()) !== "menuButton")
                tab(false);
            keyClick(Qt.Key_Space);
            const drawer = findChild(stack.get(0), "homeDrawer");
            tryCompare(drawer, "position", 1.0);
            // On an empty vault: Add, Home, Settings and Password health, round again.
            const seen = [];
            for (let i = 0; i < 5; ++i) {
                seen.push(tab(false));
                verify(focused().visualFocus, seen[i] + " shows its focus");
            }
            compare(seen, ["drawerAdd", "drawerHome", "drawerSettings", "drawerPasswordHealth", "drawerAdd"]);
            keyClick(Qt.Key_Escape);
            tryCompare(drawer, "visible", false);
            compare(Navigator.stack, ["Home"]);

            openDrawerByKeyboard();
            tab(true);
            compare(nameOf(focused()), "drawerPasswordHealth");
            tab(true);
            compare(nameOf(focused()), "drawerSettings");
            keyClick(Qt.Key_Return);
            tryVerify(() => stack.showing("settingsPage"));
            compare(Navigator.stack, ["Home", "Settings"]);
            tryCompare(drawer, "visible", false);
        }
    }
}
