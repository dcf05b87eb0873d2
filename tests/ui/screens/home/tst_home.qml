import QtQuick
import QtQuick.Controls
import QtTest
import Tessely

// Home.qml on an empty vault: the banner, the drawer's entries, the filter-off button and the
// delete-mode buttons.
Item {
    id: root
    width: 600
    height: 800

    Component {
        id: homeComponent
        Home {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "Home"
        when: windowShown

        property var page: null

        function find(name) {
            return findChild(page, name);
        }

        function init() {
            Navigator.setRoot(Screens.Home);
            page = createTemporaryObject(homeComponent, root);
            verify(page);
            // The first reload answers from the (empty) vault.
            tryCompare(page.home.flags, "bodyView", HomeFlags.Banner);
            tryCompare(findChild(page, "homeBody"), "opacity", 1);
        }

        function test_banner() {
            const text = find("emptyText");
            verify(text);
            compare(text.text, "There is nothing to show. ¯_(ツ)_/¯");
            const add = find("bannerAddButton");
            compare(add.text, "Add");
            // A filled button: on-primary text on the primary colour.
            compare(String(add.contentItem.color), String(Theme.onPrimary));
            compare(String(add.background.color), String(Theme.primary));
            compare(page.home.flags.title, "HOME");
            mouseClick(add);
            tryCompare(Navigator, "top", "Tiler");
            compare(Navigator.stack, ["Home", "Tiler"]);
        }

        function test_drawerOnEmptyVault() {
            mouseClick(find("menuButton"));
            const drawer = find("homeDrawer");
            tryCompare(drawer, "position", 1.0);
            compare(find("drawerAdd").visible, true);
            compare(find("drawerDelete").visible, false);
            compare(find("drawerHome").visible, true);
            compare(find("drawerCategories").visible, false);
            compare(find("drawerSettings").visible, true);
            compare(find("ownerName").text, "Stranger");
            // A named panel on its container colour, over the scrim.
            compare(drawer.background.parent.Accessible.name, "Navigation menu");
            compare(String(drawer.background.color), String(Theme.surfaceContainerLow));
            const scrim = findChild(root.Overlay.overlay, "scrim");
            verify(scrim, "the drawer dims with the scrim");
            compare(String(scrim.color), String(Theme.scrim));
            mouseClick(find("drawerSettings"));
            tryCompare(drawer, "visible", false);
            compare(Navigator.top, "Settings");
        }

        // The header keeps the panel's rounded outer corner at the top, also scrolled; the corner
        // at the window's edge stays square.
        function test_drawerHeaderCorner() {
            mouseClick(find("menuButton"));
            const drawer = find("homeDrawer");
            tryCompare(drawer, "position", 1.0);
            const header = String(Theme.primaryContainer);
            function near(c, hex) {
                const want = Qt.color(hex);
                return Math.abs(c.r - want.r) < 0.02 && Math.abs(c.g - want.g) < 0.02 && Math.abs(c.b - want.b) < 0.02;
            }
            const flick = find("drawerFlick");
            for (const scrolled of [0, 40]) {
                flick.contentY = scrolled;
                tryVerify(() => near(grabImage(root).pixel(drawer.width / 2, 1), header), 5000,
                          "the header's colour at the top");
                const image = grabImage(root);
                verify(near(image.pixel(1, 1), header), "square where the panel meets the window's edge");
                verify(!near(image.pixel(drawer.width - 2, 1), header), "the outer corner is rounded, scrolled " + scrolled);
                verify(near(image.pixel(drawer.width - 2, 20), header), "the header's outer edge below the corner");
            }
            flick.contentY = 0;
            drawer.close();
            tryCompare(drawer, "visible", false);
        }

        function test_filterOffButton() {
            const button = find("filterOffButton");
            compare(button.visible, false);
            page.home.chooseCategory("MAIL");
            compare(page.home.flags.title, "MAIL");
            compare(button.visible, true);
            compare(button.tooltip, "Turn off the filter ");
            compare(button.Accessible.name, "Turn off the filter");
            mouseClick(button);
            compare(page.home.flags.title, "HOME");
            compare(page.home.filterOn, false);
            compare(button.visible, false);
        }

        function test_deleteModeButtons() {
            const buttons = find("deleteButtons");
            compare(buttons.visible, false);
            page.home.drawerDelete();
            compare(buttons.visible, true);
            const confirm = find("confirmButton");
            const cancel = find("cancelButton");
            compare(confirm.text, "Confirm");
            compare(cancel.text, "Cancel");
            for (const button of [confirm, cancel]) {
                compare(String(button.contentItem.color), String(Theme.onPrimary));
                compare(String(button.background.color), String(Theme.primary));
            }
            const c = confirm.mapToItem(page, 0, 0);
            const k = cancel.mapToItem(page, 0, 0);
            compare(c.y, k.y);
            verify(c.x < k.x);
            mouseClick(cancel);
            compare(page.home.deleteMode, false);
            compare(buttons.visible, false);
        }
    }
}
