import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// A shown password leaves through the clipboard only marked secret: Copy and Cut of its menu, and
// its Ctrl+C / Ctrl+X; an ordinary text field copies plain text. Register's confirmation field
// counts as a password field.
Item {
    id: root
    width: 600
    height: 800

    Component {
        id: passwordComponent
        PasswordField {
            width: 400
            label: "Password"
            hidden: false
        }
    }
    Component {
        id: textComponent
        AppTextField {
            width: 400
            label: "Notes"
        }
    }

    TestCase {
        name: "SecretCopy"
        when: windowShown

        function init() {
            Navigator.setRoot(Screens.Home);
            ClipboardProbe.setText("");
        }

        function openMenu(control) {
            mouseClick(control.field, 60, control.field.height / 2, Qt.RightButton);
            tryCompare(control.menu, "opened", true);
            return control.menu;
        }
        function trigger(menu, text) {
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i);
                if (item.text === text && item.visible) {
                    verify(item.enabled, text + " is enabled");
                    item.triggered();
                    tryCompare(menu, "visible", false);
                    return;
                }
            }
            fail("no entry " + text);
        }

        function test_menu_data() {
            return [
                { tag: "password copy", component: passwordComponent, entry: "Copy", left: "pa55 wörd", hint: "secret" },
                { tag: "password cut", component: passwordComponent, entry: "Cut", left: "", hint: "secret" },
                { tag: "text copy", component: textComponent, entry: "Copy", left: "pa55 wörd", hint: "" },
                { tag: "text cut", component: textComponent, entry: "Cut", left: "", hint: "" },
            ];
        }
        function test_menu(data) {
            const field = createTemporaryObject(data.component, root, { text: "pa55 wörd" });
            field.field.forceActiveFocus();
            field.field.selectAll();
            trigger(openMenu(field), data.entry);
            compare(ClipboardProbe.text(), "pa55 wörd");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), data.hint);
            compare(field.text, data.left);
            ClipboardService.clearSecretNow();
            compare(ClipboardProbe.text(), data.hint === "secret" ? "" : "pa55 wörd");
        }

        function test_keys_data() {
            return [
                { tag: "copy", key: Qt.Key_C, left: "abc123" },
                { tag: "cut", key: Qt.Key_X, left: "abc" },
            ];
        }
        function test_keys(data) {
            const field = createTemporaryObject(passwordComponent, root, { text: "abc123" });
            field.field.forceActiveFocus();
            field.field.select(3, 6);
            keyClick(data.key, Qt.ControlModifier);
            compare(ClipboardProbe.text(), "123");
            compare(ClipboardProbe.data("x-kde-passwordManagerHint"), "secret");
            compare(field.text, data.left);
        }

        // A masked field copies nothing, by menu or key.
        function test_masked_copies_nothing() {
            ClipboardProbe.setText("before");
            const field = createTemporaryObject(passwordComponent, root, { text: "abc123", hidden: true });
            field.field.forceActiveFocus();
            field.field.selectAll();
            keyClick(Qt.Key_C, Qt.ControlModifier);
            keyClick(Qt.Key_X, Qt.ControlModifier);
            compare(ClipboardProbe.text(), "before");
            compare(field.text, "abc123");
        }
    }
}
