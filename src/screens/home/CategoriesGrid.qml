pragma ComponentBehavior: Bound
// Bound: the delegate below reaches ids of this file. Qt 6.4 builds bound delegates of views and
// Repeaters, but refuses a bound component in a Loader or a list's header or footer: keep those
// out of this file.

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The categories view: two columns whatever the width, cells 150 high, rows 10 apart, columns
// touching; each cell a card (margins 10 left and right, 5 above and below) with the category's
// text, shrunk to fit, and a category icon at its right. A tap chooses the category.
GridView {
    id: grid

    required property HomeState home

    objectName: "categoriesGrid"
    model: home.categoryCells
    cellWidth: width / 2
    cellHeight: 150 + 10
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: AppScrollBar {
        Accessible.name: grid.home.flags.title
    }

    delegate: Item {
        id: cell

        required property string modelData
        required property int index

        objectName: "categoryCell_" + index
        width: grid.cellWidth
        height: 150

        // Tab follows the order of the items in the grid's content, which is the order the view
        // made them in: keep them in list order (reading order, row by row).
        function keepTabOrder() {
            FocusOrder.keepInListOrder(cell, grid.itemAtIndex(index - 1), grid.itemAtIndex(index + 1));
        }
        Component.onCompleted: keepTabOrder()
        onParentChanged: keepTabOrder()
        onIndexChanged: keepTabOrder()

        Rectangle {
            id: card
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            radius: 12
            color: Theme.surfaceContainerHigh
            // The keyboard focus frame.
            border.width: tap.activeFocus ? 2 : 0
            border.color: Theme.primary

            StateLayer {
                objectName: "cellFeedback"
                anchors.fill: parent
                radius: parent.radius
                color: Theme.onSurface
                hovered: tap.containsMouse
                focused: tap.activeFocus
                pressed: tap.pressed
                pressPoint: Qt.point(tap.mouseX, tap.mouseY)
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8

                Label {
                    objectName: "categoryText"
                    text: cell.modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    font.pixelSize: 28
                    font.weight: Font.Medium
                    minimumPixelSize: 6
                    fontSizeMode: Text.Fit
                    wrapMode: Text.NoWrap
                    verticalAlignment: Text.AlignVCenter
                }
                MaterialIcon {
                    objectName: "categoryIcon"
                    name: "category"
                    size: 32
                }
            }

            MouseArea {
                id: tap
                objectName: "categoryTap"
                anchors.fill: parent
                hoverEnabled: true
                // Keyboard: Tab reaches the cell; Enter/Return or Space chooses it.
                activeFocusOnTab: true
                EnterKey.space: true
                EnterKey.onPressed: grid.home.chooseCategoryAt(cell.index)
                onActiveFocusChanged: {
                    if (activeFocus)
                        grid.positionViewAtIndex(cell.index, GridView.Contain);
                }
                Accessible.role: Accessible.Button
                Accessible.name: cell.modelData
                Accessible.onPressAction: {
                    if (cell.enabled && cell.Window.window)
                        grid.home.chooseCategoryAt(cell.index);
                }
                onClicked: grid.home.chooseCategoryAt(cell.index)
            }
        }
    }
}
