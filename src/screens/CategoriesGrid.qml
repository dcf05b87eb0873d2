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
    model: home.categoryList
    cellWidth: width / 2
    cellHeight: 150 + 10
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: cell

        required property string modelData
        required property int index

        objectName: "categoryCell_" + index
        width: grid.cellWidth
        height: 150

        Rectangle {
            id: card
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            radius: 12
            color: Theme.surfaceContainerHigh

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
                    name: "category"
                    size: 32
                }
            }

            MouseArea {
                objectName: "categoryTap"
                anchors.fill: parent
                Accessible.role: Accessible.Button
                Accessible.name: cell.modelData
                onClicked: grid.home.chooseCategory(cell.modelData)
            }
        }
    }
}
