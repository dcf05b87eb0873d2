import QtQuick
import QtQuick.Controls
import QtTest
import Tessely
import TesselyTest

// The password generator panel: its texts, the rows and check boxes bound to the generator, the
// slider and its value label, Generate, the divider, and one haptic impulse per use.
Item {
    id: root
    width: 400
    height: 700

    Component {
        id: generatorComponent
        PasswordGenerator {}
    }
    Component {
        id: panelComponent
        PasswordGeneratorPanel {
            width: 400
        }
    }
    Component {
        id: fieldComponent
        TextField {
            width: 200
        }
    }

    SignalSpy {
        id: impulses
        target: Haptic
        signalName: "impulse"
    }

    TestCase {
        name: "GeneratorPanel"
        when: windowShown

        property var generator
        property var panel
        property int generated

        function make(haptic, divider) {
            generator = createTemporaryObject(generatorComponent, root);
            panel = createTemporaryObject(panelComponent, root, {
                generator: generator,
                hapticEnabled: haptic,
                showDivider: divider
            });
            generated = 0;
            panel.generateClicked.connect(function () { generated += 1; });
            verify(Frames.rendered(panel));
            impulses.clear();
        }

        function row(name) {
            return findChild(panel, name + "Row");
        }
        function checkBox(name) {
            return findChild(row(name), "checkBox");
        }
        function slider() {
            return findChild(panel, "lengthSlider");
        }
        function hasText(item, text) {
            if (item.text === text && item.visible)
                return true;
            const kids = item.children;
            for (let i = 0; i < kids.length; ++i) {
                if (hasText(kids[i], text))
                    return true;
            }
            if (item.contentItem && item.contentItem !== item && item.contentItem.parent !== item)
                return hasText(item.contentItem, text);
            return false;
        }

        function test_texts() {
            make(true, true);
            const texts = ["Uppercase", "Includes uppercase letters.", "Numbers", "Includes numbers.",
                           "Symbols", "Includes symbols. !(@}{#*[]>?}).", "Generate"];
            for (const t of texts)
                verify(hasText(panel, t), t);
            verify(!hasText(panel, "Lowercase"));
            // Top to bottom: the three rows, the slider, Generate, the divider.
            const order = [row("uppercase"), row("numbers"), row("symbols"), slider(),
                           findChild(panel, "generateButton"), findChild(panel, "divider")];
            for (let i = 1; i < order.length; ++i)
                verify(order[i].y > order[i - 1].y, "item " + i + " is below item " + (i - 1));
            // The check box stands at the row's end.
            const box = checkBox("uppercase");
            const rowItem = row("uppercase");
            const right = box.mapToItem(rowItem, box.width, 0).x;
            verify(rowItem.width - right < 40, "check box at the end");
        }

        function test_defaults() {
            make(true, true);
            verify(checkBox("uppercase").checked);
            verify(!checkBox("numbers").checked);
            verify(!checkBox("symbols").checked);
            compare(slider().value, 6);
            compare(slider().from, 3);
            compare(slider().to, 32);
            compare(slider().stepSize, 1);
            compare(slider().snapMode, Slider.SnapAlways);
            compare(panel.lengthLabel, "Length: 6");
        }

        function test_rows_data() {
            return [
                { tag: "uppercase row", name: "uppercase", prop: "includeUppercase", where: "row" },
                { tag: "uppercase box", name: "uppercase", prop: "includeUppercase", where: "box" },
                { tag: "numbers row", name: "numbers", prop: "includeNumbers", where: "row" },
                { tag: "numbers box", name: "numbers", prop: "includeNumbers", where: "box" },
                { tag: "symbols row", name: "symbols", prop: "includeSymbols", where: "row" },
                { tag: "symbols box", name: "symbols", prop: "includeSymbols", where: "box" }
            ];
        }
        function test_rows(data) {
            make(true, false);
            const before = generator[data.prop];
            const target = data.where === "row" ? row(data.name) : checkBox(data.name);
            const x = data.where === "row" ? 30 : target.width / 2;
            mouseClick(target, x, target.height / 2);
            compare(generator[data.prop], !before);
            compare(checkBox(data.name).checked, !before);
            compare(impulses.count, 1);
            mouseClick(target, x, target.height / 2);
            compare(generator[data.prop], before);
            compare(checkBox(data.name).checked, before);
            compare(impulses.count, 2);
            // The generator's value drives the box, also when it changes elsewhere.
            generator[data.prop] = !before;
            compare(checkBox(data.name).checked, !before);
            compare(generated, 0, "nothing is generated before Generate");
        }

        function test_sliderKeys() {
            make(true, false);
            const s = slider();
            s.forceActiveFocus();
            keyClick(Qt.Key_Right);
            compare(generator.passwordLength, 7);
            compare(panel.lengthLabel, "Length: 7");
            compare(impulses.count, 1);
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Left);
            compare(generator.passwordLength, 6);
            compare(impulses.count, 4, "every change of the value counts");
            generator.passwordLength = 20;
            compare(s.value, 20, "the slider follows the generator after use");
        }

        function test_sliderEnds() {
            make(true, false);
            const s = slider();
            mouseClick(s, s.width - 2, s.height / 2);
            compare(generator.passwordLength, 32);
            mouseClick(s, 2, s.height / 2);
            compare(generator.passwordLength, 3);
            compare(impulses.count, 2);
            // Dragging across the whole range reports whole values only, one impulse per change.
            impulses.clear();
            mousePress(s, 2, s.height / 2);
            for (let x = 2; x <= s.width - 2; x += 4) {
                mouseMove(s, x, s.height / 2);
                compare(generator.passwordLength, Math.round(generator.passwordLength));
            }
            mouseMove(s, s.width - 2, s.height / 2);
            const tip = findChild(s, "lengthToolTip");
            tryCompare(tip, "visible", true);
            compare(tip.text, "Length: 32");
            mouseRelease(s, s.width - 2, s.height / 2);
            tryCompare(tip, "visible", false);
            compare(generator.passwordLength, 32);
            compare(impulses.count, 29);
        }

        function test_generate() {
            make(true, true);
            const field = createTemporaryObject(fieldComponent, root, { y: 650 });
            field.forceActiveFocus();
            verify(field.activeFocus);
            const button = findChild(panel, "generateButton");
            compare(button.width, 150);
            compare(button.height, 50);
            mouseClick(button);
            compare(generated, 1);
            compare(impulses.count, 1);
            verify(!field.activeFocus, "keyboard focus removed");
            mouseClick(button);
            compare(generated, 2);
        }

        function test_noHaptics() {
            make(false, false);
            mouseClick(row("numbers"), 30, 10);
            mouseClick(checkBox("symbols"));
            slider().forceActiveFocus();
            keyClick(Qt.Key_Right);
            mouseClick(findChild(panel, "generateButton"));
            verify(generator.includeNumbers);
            verify(generator.includeSymbols);
            compare(generator.passwordLength, 7);
            compare(generated, 1);
            compare(impulses.count, 0);
        }

        function test_divider_data() {
            return [{ tag: "Register", show: true }, { tag: "Tiler", show: false }];
        }
        function test_divider(data) {
            make(true, data.show);
            compare(findChild(panel, "divider").visible, data.show);
        }
    }
}
