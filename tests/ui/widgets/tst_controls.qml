import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Tessely

// The shared controls: masking, context menus by state, maximum lengths, the show/hide button,
// dialogs closing on a tap outside, the app bar's back arrow, the fade and the icon glyphs.
Item {
    id: root
    width: 600
    height: 800

    Component {
        id: passwordComponent
        PasswordField {
            width: 400
            label: "Password"
            iconName: "lock"
        }
    }
    Component {
        id: textComponent
        AppTextField {
            width: 400
            label: "Name"
            iconName: "person"
        }
    }
    Component {
        id: dialogComponent
        AppDialog {
            name: "probe"
            title: "Probe"
            width: 300
            height: 200
            standardButtons: Dialog.Cancel
        }
    }
    Component {
        id: barComponent
        AppBar {
            width: 600
            title: "HOME"
        }
    }
    Component {
        id: fadeComponent
        FadeIn {
            width: 100
            height: 100
        }
    }
    Component {
        id: iconComponent
        MaterialIcon {}
    }
    Component {
        id: buttonComponent
        AppButton {
            text: "Save"
        }
    }
    Component {
        id: dangerButtonComponent
        AppButton {
            text: "DELETE"
            flat: true
            Material.foreground: Theme.danger
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    SignalSpy {
        id: poppedSpy
        target: Navigator
        signalName: "screenPopped"
    }

    TestCase {
        id: testCase
        name: "Controls"
        when: windowShown

        function init() {
            Navigator.setRoot(Screens.Home);
        }

        function openMenu(control) {
            mouseClick(control.field, 60, control.field.height / 2, Qt.RightButton);
            tryCompare(control.menu, "opened", true);
            return control.menu;
        }

        function closeMenu(menu) {
            menu.close();
            tryCompare(menu, "visible", false);
        }

        function test_password_masking_data() {
            return [
                { tag: "hidden", hidden: true, shown: "•••••" },
                { tag: "shown", hidden: false, shown: "s3cr3" },
            ];
        }
        function test_password_masking(data) {
            const field = createTemporaryObject(passwordComponent, root, { hidden: data.hidden, text: "s3cr3" });
            compare(field.field.displayText, data.shown);
            compare(field.field.passwordCharacter, "•");
        }

        function test_menu_entries_data() {
            return [
                { tag: "password hidden", component: passwordComponent, hidden: true, entries: ["Paste", "Select all"] },
                { tag: "password shown", component: passwordComponent, hidden: false, entries: ["Copy", "Cut", "Paste", "Select all"] },
                { tag: "text field", component: textComponent, entries: ["Copy", "Cut", "Paste", "Select all"] },
            ];
        }
        function test_menu_entries(data) {
            const props = { text: "abc" };
            if (data.hidden !== undefined)
                props.hidden = data.hidden;
            const field = createTemporaryObject(data.component, root, props);
            const menu = openMenu(field);
            compare(menu.entries(), data.entries);
            closeMenu(menu);
        }

        function test_menu_from_keyboard_data() {
            return [
                { tag: "menu key", key: Qt.Key_Menu, modifiers: Qt.NoModifier },
                { tag: "shift+f10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier },
            ];
        }
        function test_menu_from_keyboard(data) {
            const field = createTemporaryObject(passwordComponent, root, { hidden: true, text: "abc" });
            field.field.forceActiveFocus();
            keyClick(data.key, data.modifiers);
            tryCompare(field.menu, "opened", true);
            compare(field.menu.entries(), ["Paste", "Select all"]);
            closeMenu(field.menu);
        }

        function test_menu_follows_hidden_state() {
            const field = createTemporaryObject(passwordComponent, root, { hidden: true, text: "abc" });
            field.hidden = false;
            let menu = openMenu(field);
            compare(menu.entries().length, 4);
            closeMenu(menu);
            field.hidden = true;
            menu = openMenu(field);
            compare(menu.entries(), ["Paste", "Select all"]);
            closeMenu(menu);
        }

        function triggerEntry(menu, text) {
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i);
                if (item.text === text && item.visible) {
                    verify(item.enabled, text + " is enabled");
                    item.triggered();
                    return;
                }
            }
            fail("no entry " + text);
        }

        function test_menu_actions_copy_and_paste() {
            const source = createTemporaryObject(textComponent, root, { text: "hello" });
            let menu = openMenu(source);
            triggerEntry(menu, "Select all");
            closeMenu(menu);
            compare(source.field.selectedText, "hello");
            menu = openMenu(source);
            triggerEntry(menu, "Copy");
            closeMenu(menu);

            const target = createTemporaryObject(passwordComponent, root, { y: 200, hidden: true });
            menu = openMenu(target);
            triggerEntry(menu, "Paste");
            closeMenu(menu);
            compare(target.text, "hello");
        }

        function test_maximum_length_refuses_extra_data() {
            return [
                { tag: "password", component: passwordComponent },
                { tag: "text", component: textComponent },
            ];
        }
        function test_maximum_length_refuses_extra(data) {
            const holder = createTemporaryQmlObject("import QtQml; QtObject { property string value }", root);
            const field = createTemporaryObject(data.component, root,
                                                { maximumLength: 5, text: Qt.binding(() => holder.value) });
            field.textEdited.connect(() => holder.value = field.text);
            mouseClick(field.field, 60, field.field.height / 2);
            tryCompare(field.field, "activeFocus", true);
            for (const c of "abcdefgh")
                keyClick(c);
            compare(field.text, "abcde");
            compare(holder.value, "abcde");
            // A refusal leaves the field bound to what it shows.
            holder.value = "new";
            compare(field.text, "new");
        }

        // A text set from outside (a value read from the vault) is shown whole, however long; the
        // limit only refuses what is typed or pasted, in characters as the owner sees them.
        function test_maximum_length_keeps_set_text_data() {
            return [
                { tag: "password", component: passwordComponent },
                { tag: "text", component: textComponent },
            ];
        }
        function test_maximum_length_keeps_set_text(data) {
            const field = createTemporaryObject(data.component, root, { maximumLength: 5, text: "abcdefgh" });
            compare(field.text, "abcdefgh");
            const loaded = "🔑".repeat(40000);
            field.text = loaded;
            compare(field.text, loaded);
            field.text = "abcdefgh";
            mouseClick(field.field, 60, field.field.height / 2);
            tryCompare(field.field, "activeFocus", true);
            field.field.cursorPosition = field.field.length;
            keyClick("x");
            compare(field.text, "abcdefgh");
            keyClick(Qt.Key_Backspace);
            compare(field.text, "abcdefg");
            // Pasted in the middle of a short text: only what fits, whole characters, the cursor after it.
            field.text = "ab";
            field.field.cursorPosition = 1;
            field.field.insert(1, "😀e\u0301🇫🇷x");
            compare(field.text, "a😀e\u0301🇫🇷b");
            compare(field.field.cursorPosition, 1 + 2 + 2 + 4);
        }

        // Material 3 buttons take their colours from the theme: text buttons the primary colour (or
        // the colour an instance gives, the red of destructive choices), filled buttons on-primary on
        // primary, disabled ones onSurface at 38 %.
        function test_button_colours_data() {
            return [
                { tag: "text", component: buttonComponent, props: { flat: true }, text: "primary", fill: "" },
                { tag: "plain", component: buttonComponent, props: {}, text: "primary", fill: "" },
                { tag: "danger", component: dangerButtonComponent, props: {}, text: "danger", fill: "" },
                { tag: "filled", component: buttonComponent, props: { highlighted: true }, text: "onPrimary", fill: "primary" },
                { tag: "filled, disabled", component: buttonComponent, props: { highlighted: true, enabled: false },
                  text: "disabledContent", fill: "disabledContainer" },
                { tag: "text, disabled", component: buttonComponent, props: { flat: true, enabled: false },
                  text: "disabledContent", fill: "" }
            ];
        }
        function test_button_colours(data) {
            const button = createTemporaryObject(data.component, root, data.props);
            compare(String(button.contentItem.color), String(Theme[data.text]));
            if (data.fill.length > 0)
                compare(String(button.background.color), String(Theme[data.fill]));
            else
                compare(button.background.color.a, 0);
        }

        // Tooltips are Material 3's plain ones, whatever text colour the window sets: the
        // inverse-on-surface colour on the inverse surface. They are built when first shown.
        function test_tooltip_colours() {
            const field = createTemporaryObject(passwordComponent, root, { hidden: true });
            const button = findChild(field, "showHideButton");
            compare(button.tip, null);
            // (The offscreen platform turns hover effects off.)
            button.hoverEnabled = true;
            mouseMove(button, button.width / 2, button.height / 2);
            tryVerify(() => button.tip !== null && button.tip.opened, 3000);
            compare(button.tip.text, "Show/Hide password");
            compare(String(button.tip.contentItem.color), String(Theme.inverseOnSurface));
            compare(String(button.tip.background.color), String(Theme.inverseSurface));
            mouseMove(root, 5, 790);
            tryCompare(button.tip, "visible", false);
        }

        // Dialogs are Material 3's: 28 px corners on the high surface container, a headline title,
        // the scrim behind them.
        function test_dialog_look() {
            const dialog = createTemporaryObject(dialogComponent, root);
            dialog.open();
            tryCompare(dialog, "opened", true);
            compare(dialog.background.radius, 28);
            compare(String(dialog.background.color), String(Theme.surfaceContainerHigh));
            compare(String(dialog.Material.background), String(Theme.surfaceContainerHigh));
            compare(dialog.header.text, "Probe");
            compare(dialog.header.font.pixelSize, 24);
            compare(String(dialog.header.color), String(Theme.onSurface));
            const scrim = findChild(root.Overlay.overlay, "scrim");
            verify(scrim, "the dialog dims with the scrim");
            compare(String(scrim.color), String(Theme.scrim));
            dialog.close();
            tryCompare(dialog, "visible", false);
        }

        function test_show_hide_button() {
            const field = createTemporaryObject(passwordComponent, root, { hidden: true });
            const spy = createTemporaryObject(spyComponent, root, { target: field, signalName: "toggleHidden" });
            const button = findChild(field, "showHideButton");
            verify(button);
            compare(button.tooltip, "Show/Hide password");
            compare(button.Accessible.name, "Show/Hide password");
            compare(button.iconName, "visibility");
            mouseClick(button);
            compare(spy.count, 1);
            // The field does not decide: the screen's state owns `hidden`.
            compare(field.hidden, true);
            field.hidden = false;
            compare(button.iconName, "visibility_off");
        }

        function test_error_text_data() {
            return [
                { tag: "none", error: "", visibleError: false },
                { tag: "shown", error: "Please enter your name", visibleError: true },
            ];
        }
        function test_error_text(data) {
            const field = createTemporaryObject(textComponent, root, { errorText: data.error });
            const plainHeight = field.field.height;
            compare(field.hasError, data.visibleError);
            compare(field.implicitHeight > plainHeight, data.visibleError);
            compare(field.field.Accessible.name, "Name");
        }

        function test_dialog_dismissed_outside_data() {
            return [
                { tag: "tap outside", how: "tap" },
                { tag: "escape", how: "escape" },
            ];
        }
        function test_dialog_dismissed_outside(data) {
            const dialog = createTemporaryObject(dialogComponent, root);
            const outside = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "dismissedOutside" });
            const rejected = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "rejected" });
            let dismissingWhenRejected = false;
            dialog.rejected.connect(() => dismissingWhenRejected = dialog.dismissing);
            dialog.open();
            tryCompare(dialog, "opened", true);
            compare(Navigator.top, "dialog:probe");
            if (data.how === "tap")
                mouseClick(root, 10, 10);
            else
                keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            // Like the cancelling button, but told apart.
            compare(rejected.count, 1);
            verify(dismissingWhenRejected);
            compare(outside.count, 1);
            verify(!dialog.dismissing);
            compare(Navigator.stack, ["Home"]);
        }

        function test_dialog_cancel_button_click_is_not_outside() {
            const dialog = createTemporaryObject(dialogComponent, root);
            const outside = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "dismissedOutside" });
            const rejected = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "rejected" });
            dialog.open();
            tryCompare(dialog, "opened", true);
            // A press inside the dialog first, then the cancelling button.
            mouseClick(dialog.contentItem);
            let dismissingWhenRejected = true;
            dialog.rejected.connect(() => dismissingWhenRejected = dialog.dismissing);
            mouseClick(dialog.standardButton(Dialog.Cancel));
            tryCompare(dialog, "visible", false);
            compare(rejected.count, 1);
            verify(!dismissingWhenRejected);
            compare(outside.count, 0);
            compare(Navigator.stack, ["Home"]);
        }

        function test_dialog_closed_by_button_is_not_outside() {
            const dialog = createTemporaryObject(dialogComponent, root);
            const outside = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "dismissedOutside" });
            const rejected = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "rejected" });
            dialog.open();
            tryCompare(dialog, "opened", true);
            dialog.reject();
            // The entry leaves the stack when closing starts, not after the exit transition.
            compare(Navigator.stack, ["Home"]);
            tryCompare(dialog, "visible", false);
            compare(rejected.count, 1);
            compare(outside.count, 0);
            compare(Navigator.stack, ["Home"]);
        }

        function test_dialog_replaced_by_navigator_closes_silently() {
            const dialog = createTemporaryObject(dialogComponent, root);
            const outside = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "dismissedOutside" });
            const rejected = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "rejected" });
            const accepted = createTemporaryObject(spyComponent, root, { target: dialog, signalName: "accepted" });
            dialog.open();
            tryCompare(dialog, "opened", true);
            Navigator.replace(Screens.Register);
            tryCompare(dialog, "visible", false);
            compare(outside.count + rejected.count + accepted.count, 0);
            compare(Navigator.stack, ["Home", "Register"]);
        }

        function test_app_bar_back_data() {
            return [
                { tag: "with back", showBack: true },
                { tag: "no back", showBack: false },
            ];
        }
        function test_app_bar_back(data) {
            Navigator.setRoot(Screens.Home);
            Navigator.replace(Screens.Home);
            const bar = createTemporaryObject(barComponent, root, { showBack: data.showBack });
            const back = findChild(bar, "backButton");
            compare(back.visible, data.showBack);
            compare(back.Accessible.name, "Back");
            compare(findChild(bar, "menuButton").visible, false);
        }

        function test_app_bar_back_calls_navigator() {
            Navigator.setRoot(Screens.Home);
            poppedSpy.clear();
            // Settings pushed over Home: its back arrow closes it.
            Navigator.openDialog("x");
            Navigator.replace(Screens.Settings);
            compare(Navigator.stack, ["Home", "Settings"]);
            const bar = createTemporaryObject(barComponent, root, { showBack: true, title: "SETTINGS" });
            mouseClick(findChild(bar, "backButton"));
            compare(Navigator.stack, ["Home"]);
            compare(poppedSpy.count, 1);
        }

        function test_app_bar_menu() {
            const bar = createTemporaryObject(barComponent, root, { showMenu: true });
            const spy = createTemporaryObject(spyComponent, root, { target: bar, signalName: "menuClicked" });
            const menu = findChild(bar, "menuButton");
            verify(menu.visible);
            mouseClick(menu);
            compare(spy.count, 1);
        }

        function test_fade_in() {
            const fade = createTemporaryObject(fadeComponent, root);
            verify(fade.running);
            verify(fade.opacity < 1);
            compare(fade.duration, 300);
            tryCompare(fade, "opacity", 1, 2000);
            verify(!fade.running);
            fade.restart();
            verify(fade.running);
            verify(fade.opacity < 1);
        }

        function test_icon_ligatures_data() {
            return [
                { tag: "lock", name: "lock" },
                { tag: "visibility_off", name: "visibility_off" },
                { tag: "app_registration", name: "app_registration" },
            ];
        }
        function test_icon_ligatures(data) {
            // A ligature draws one square glyph, not the letters of its name.
            const icon = createTemporaryObject(iconComponent, root, { name: data.name, size: 24 });
            compare(icon.font.family, "Material Icons");
            fuzzyCompare(icon.contentWidth, 24, 2);
        }
    }
}
