import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The header at the top of a screen's body (Register, Login), in one style for every screen that
// has one: a large icon in the primary colour, as tall as one line of the title and one of the
// subtitle, the title (22 px) over the subtitle (14 px, on-surface-variant), then a divider.
ColumnLayout {
    id: header

    property string iconName
    property string title
    property string subtitle
    // One line of each text (a subtitle that wraps at a narrow width leaves the icon as it is).
    readonly property real iconSize: Math.ceil(titleMetrics.height) + texts.spacing + Math.ceil(subtitleMetrics.height)

    spacing: 16

    FontMetrics {
        id: titleMetrics
        font: titleLabel.font
    }
    FontMetrics {
        id: subtitleMetrics
        font: subtitleLabel.font
    }

    RowLayout {
        objectName: "headerRow"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 16

        MaterialIcon {
            objectName: "headerIcon"
            name: header.iconName
            size: header.iconSize
            color: Theme.primary
            Layout.alignment: Qt.AlignTop
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 2
            Label {
                id: titleLabel
                objectName: "title"
                text: header.title
                font.pixelSize: 22
                color: Theme.onSurface
                Layout.fillWidth: true
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                id: subtitleLabel
                objectName: "subtitle"
                text: header.subtitle
                font.pixelSize: 14
                color: Theme.onSurfaceVariant
                Layout.fillWidth: true
                wrapMode: Text.Wrap
            }
        }
    }

    Rectangle {
        objectName: "divider"
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Theme.outlineVariant
    }
}
