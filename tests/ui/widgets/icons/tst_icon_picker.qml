import QtQuick
import QtQuick.Controls
import QtTest
import Tessely

// The icon picker's dialog driven through IconPicker.pick(): what it shows, and the answer of each
// way of closing it.
Item {
    id: root
    width: 600
    height: 800

    IconPickerDialog {
        id: dialog
    }

    Component {
        id: tileIconComponent
        TileIcon {}
    }

    SignalSpy {
        id: picked
        target: IconPicker
        signalName: "picked"
    }
    SignalSpy {
        id: impulses
        target: Haptic
        signalName: "impulse"
    }

    TestCase {
        name: "IconPicker"
        when: windowShown

        function init() {
            Navigator.setRoot(Screens.Tiler);
            picked.clear();
            impulses.clear();
        }

        function cleanup() {
            if (dialog.opened || dialog.visible) {
                dialog.close();
                tryCompare(dialog, "visible", false);
            }
            tryCompare(IconPicker, "pending", false);
        }

        function grid() {
            return findChild(dialog.contentItem, "iconGrid");
        }

        function openPicker() {
            IconPicker.pick();
            verify(IconPicker.pending);
            tryCompare(dialog, "opened", true);
            compare(Navigator.top, "dialog:iconPicker");
        }

        function cellButton(index) {
            const g = grid();
            g.positionViewAtIndex(index, GridView.Contain);
            const item = g.itemAtIndex(index);
            verify(item !== null, "cell " + index + " exists");
            return findChild(item, "iconCell" + index);
        }

        function answer() {
            tryCompare(picked, "count", 1);
            return picked.signalArguments[0][0];
        }

        function expectClosed() {
            tryCompare(dialog, "visible", false);
            compare(Navigator.top, "Tiler");
            verify(!IconPicker.pending);
        }

        function test_layout() {
            openPicker();
            compare(dialog.title, "Pick an Icon");
            const box = findChild(dialog.contentItem, "iconBox");
            compare(box.width, 320);
            compare(box.height, 400);
            // The scroll bar has a gutter of its own beside the box: it covers no glyph.
            const bar = findChild(dialog.contentItem, "iconScrollBar");
            verify(bar.x >= box.width, "bar at " + bar.x);
            const g = grid();
            compare(g.count, 62);
            compare(g.columns, 5);
            // Five square cells with 10 px between them fill the 320 px row exactly.
            compare(g.cellSize * 5 + 10 * 4, 320);
            verify(g.cellSize <= 60);
            compare(g.cellWidth - g.cellSize, 10);
            compare(g.cellHeight, g.cellWidth);
            verify(g.contentHeight > 400, "the grid scrolls");
            // List order, row by row.
            const fifth = cellButton(4);
            const sixth = cellButton(5);
            compare(fifth.parent.y, cellButton(0).parent.y);
            compare(sixth.parent.x, cellButton(0).parent.x);
            verify(sixth.parent.y > fifth.parent.y);
            // The icon button sits 10 px in from the cell's edges, centred, glyph size 30.
            const first = cellButton(0);
            compare(first.x, 10);
            compare(first.y, 10);
            compare(first.width, g.cellSize - 20);
            compare(first.height, g.cellSize - 20);
            compare(first.contentItem.font.pixelSize, 30);
            compare(first.contentItem.text, IconPicker.glyphFor(58513));
            compare(first.Accessible.name, "person");
            const closeButton = findChild(dialog.footer, "closeButton");
            compare(closeButton.text, "Close");
            compare(closeButton.width, 150);
            compare(closeButton.height, 50);
            compare(closeButton.y, 20);
            compare(dialog.footer.height - closeButton.y - closeButton.height, 20);
            dialog.close();
            compare(answer(), 58513);
        }

        // In the smallest window the dialog keeps inside it, with room at the edges; the grid keeps
        // its width and scrolls in the height that is left.
        function test_fitsTheSmallestWindow() {
            root.width = 400;
            root.height = 500;
            try {
                openPicker();
                verify(dialog.x >= 16, "x " + dialog.x);
                verify(dialog.y >= 16, "y " + dialog.y);
                verify(dialog.x + dialog.width <= 400 - 16, "right edge " + (dialog.x + dialog.width));
                verify(dialog.y + dialog.height <= 500 - 16, "bottom edge " + (dialog.y + dialog.height));
                const box = findChild(dialog.contentItem, "iconBox");
                compare(box.width, 320);
                verify(box.height > 100 && box.height < 400, "box height " + box.height);
                compare(grid().columns, 5);
                verify(grid().contentHeight > box.height, "the grid scrolls");
                const closeButton = findChild(dialog.footer, "closeButton");
                compare(closeButton.height, 50);
                dialog.close();
                compare(answer(), 58513);
            } finally {
                root.width = 600;
                root.height = 800;
            }
        }

        function test_cells_data() {
            return [
                { tag: "first", index: 0, code: 58513 },
                { tag: "26th", index: 25, code: 57408 },
                { tag: "32nd", index: 31, code: 57408 },
                { tag: "wifi password", index: 17, code: 984489 },
                { tag: "last", index: 61, code: 984254 }
            ];
        }
        function test_cells(data) {
            openPicker();
            const button = cellButton(data.index);
            compare(button.contentItem.text, IconPicker.glyphFor(data.code));
            mouseClick(button);
            compare(answer(), data.code);
            expectClosed();
            compare(impulses.count, 0);
        }

        // A stored code draws through the table: offered codes their glyph (also above FFFF), others
        // the neutral one, never an empty text.
        function test_tileIcon_data() {
            return [
                { tag: "default", code: undefined, expected: 58513 },
                { tag: "apple", code: 984254, expected: 984254 },
                { tag: "account balance", code: 57408, expected: 57408 },
                { tag: "unknown", code: 12345, expected: 12345 }
            ];
        }
        function test_tileIcon(data) {
            const icon = createTemporaryObject(tileIconComponent, root,
                                               data.code === undefined ? {} : { iconCode: data.code });
            compare(icon.text, IconPicker.glyphFor(data.expected));
            verify(icon.text.length > 0);
            compare(icon.font.family, Theme.iconFontFamily);
            verify(icon.contentWidth > 0);
            icon.size = 48;
            compare(icon.font.pixelSize, 48);
        }

        function test_closedWithoutChoice_data() {
            return [
                { tag: "Close button", how: "close" },
                { tag: "tap outside", how: "outside" },
                { tag: "Escape", how: "escape" },
                { tag: "replaced by a screen", how: "replaced" }
            ];
        }
        function test_closedWithoutChoice(data) {
            // An earlier pick does not carry over.
            openPicker();
            mouseClick(cellButton(61));
            compare(answer(), 984254);
            expectClosed();
            picked.clear();

            openPicker();
            if (data.how === "close") {
                mouseClick(findChild(dialog.footer, "closeButton"));
            } else if (data.how === "outside") {
                mouseClick(root, 5, 5);
            } else if (data.how === "escape") {
                keyClick(Qt.Key_Escape);
            } else {
                Navigator.replace(Screens.Home);
            }
            compare(answer(), 58513);
            tryCompare(dialog, "visible", false);
            verify(!IconPicker.pending);
            compare(Navigator.top, data.how === "replaced" ? "Home" : "Tiler");
            compare(impulses.count, 0);
        }
    }
}
