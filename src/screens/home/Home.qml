import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The vault browser. Layout only: what to show and every control use belong to HomeState.
Page {
    id: page

    objectName: "homePage"
    // Screen readers name the screen by its title.
    Accessible.name: homeState.flags.title
    property alias home: homeState

    HomeState {
        id: homeState
        onFadeRequested: body.restart()
        onDrawerCloseRequested: drawer.close()
        onCardFocusRequested: id => page.focusCard(id)
    }

    // The keyboard focus goes to the card of tile `id` in the list shown (when it is there).
    function focusCard(id) {
        const list = view.item;
        if (!list || !(list instanceof ListView))
            return;
        const row = list.model.rowOfId(id);
        if (row < 0)
            return;
        list.positionViewAtIndex(row, ListView.Contain);
        const card = list.itemAtIndex(row);
        if (card)
            card.forceActiveFocus(Qt.OtherFocusReason);
    }

    // HomeState starts itself (initState) the moment it is created.

    // Home's keys act only while Home is the top screen and nothing covers it.
    readonly property bool onTop: visible && Navigator.topScreen === Screens.Home && !drawer.visible

    // Ctrl+N does what the drawer's "Add" does.
    Shortcut {
        objectName: "addShortcut"
        // The linter of Qt 6.4 cannot look up QtQuick's StandardKey (the keys of the QKeySequence
        // value type) by name; the engine can.
        sequence: StandardKey.New // qmllint disable unqualified
        enabled: page.onTop
        onActivated: homeState.drawerAdd()
    }

    // Ctrl+F, or a letter or digit typed while Home has the focus (it becomes the first character
    // of the query), opens the finder.
    Shortcut {
        objectName: "findShortcut"
        sequence: StandardKey.Find // qmllint disable unqualified
        enabled: page.onTop
        onActivated: page.openFinder("")
    }
    Keys.onPressed: event => {
        if (!page.onTop || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return;
        if (homeState.finder.startsQuery(event.text)) {
            page.openFinder(event.text);
            event.accepted = true;
        }
    }

    function openFinder(text) {
        const dialog = finderPopup.get();
        if (dialog)
            dialog.start(text);
    }

    LazyPopup {
        id: finderPopup
        parentItem: page
        source: ModuleTypes.url("FindDialog")
        properties: ({
                home: homeState
            })
    }

    // Confirm's question in delete mode, built the first time it is asked.
    LazyPopup {
        id: deletePopup
        parentItem: page
        source: ModuleTypes.url("HomeDeleteDialog")
        properties: ({
                home: homeState
            })
    }
    Connections {
        target: homeState
        function onDeleteQuestionChanged() {
            // Once built, the dialog follows the state by itself.
            if (homeState.deleteQuestionOpen)
                deletePopup.get();
        }
    }

    header: AppBar {
        title: homeState.flags.title
        showMenu: true
        onMenuClicked: drawer.open()

        IconButtonTip {
            objectName: "filterOffButton"
            visible: homeState.filterOn
            iconName: "filter_alt_off"
            tooltip: "Turn off the filter "
            onClicked: homeState.turnOffFilter()
        }
    }

    HomeDrawer {
        id: drawer
        home: homeState
    }

    FadeIn {
        id: body
        objectName: "homeBody"
        anchors.fill: parent

        Loader {
            id: view
            objectName: "bodyLoader"
            anchors.fill: parent
            sourceComponent: {
                switch (homeState.flags.bodyView) {
                case HomeFlags.Banner:
                    return banner;
                case HomeFlags.Categories:
                    return categories;
                case HomeFlags.Filtered:
                    return filteredList;
                default:
                    return fullList;
                }
            }
        }
    }

    Row {
        id: deleteButtons
        objectName: "deleteButtons"
        visible: homeState.deleteMode
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 16
        z: 2

        AppButton {
            objectName: "confirmButton"
            text: "Confirm"
            Accessible.name: text
            highlighted: true
            floating: true
            onClicked: homeState.confirmDelete()
        }
        AppButton {
            objectName: "cancelButton"
            text: "Cancel"
            Accessible.name: text
            highlighted: true
            floating: true
            onClicked: homeState.cancelDeleteMode()
        }
    }

    // These components, built by a Loader or as a list's footer, reach ids of this file, as the
    // engine allows. Qt 6.4's linter accepts that only under `pragma ComponentBehavior: Bound`, and
    // under that pragma Qt 6.4 refuses to build them outside their creation context (a Loader or a
    // list's footer always does), so the access stays unqualified here.
    // qmllint disable unqualified

    // The end of a list keeps room for the floating buttons of delete mode, so the last card can
    // be scrolled out from under them.
    Component {
        id: listEnd
        Item {
            objectName: "listEnd"
            width: ListView.view ? ListView.view.width : 0
            height: homeState.deleteMode ? deleteButtons.height + deleteButtons.anchors.bottomMargin + 8 : 0
        }
    }

    Component {
        id: banner
        Item {
            objectName: "emptyBanner"
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 420)
                spacing: 16
                Label {
                    objectName: "emptyText"
                    text: "There is nothing to show. ¯_(ツ)_/¯"
                    font.pixelSize: 18
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                AppButton {
                    objectName: "bannerAddButton"
                    Accessible.name: text
                    text: "Add"
                    highlighted: true
                    Layout.alignment: Qt.AlignHCenter
                    onClicked: homeState.bannerAdd()
                }
            }
        }
    }

    Component {
        id: categories
        CategoriesGrid {
            home: homeState
        }
    }

    Component {
        id: filteredList
        ListView {
            objectName: "filteredList"
            model: homeState.filteredTiles
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar {
                Accessible.name: homeState.flags.title
            }
            footer: listEnd
            delegate: TileCard {
                home: homeState
                list: homeState.filteredTiles
            }
        }
    }

    Component {
        id: fullList
        ListView {
            id: cardListView
            objectName: "cardList"
            model: homeState.cardList
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // A held card must not scroll the list under the finger.
            interactive: !homeState.order.dragging
            ScrollBar.vertical: AppScrollBar {
                Accessible.name: homeState.flags.title
            }
            moveDisplaced: Transition {
                NumberAnimation {
                    properties: "y"
                    duration: 120
                }
            }
            footer: listEnd
            delegate: TileCard {
                home: homeState
                list: homeState.cardList
                reorderable: true
                dragLayer: cardListView
            }
        }
    }
    // qmllint enable unqualified
}
