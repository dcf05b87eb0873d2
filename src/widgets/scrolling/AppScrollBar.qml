import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Tessely

// The scroll bar of every list: a rounded thumb in the outline colour (at least 3:1 against the
// surfaces it runs over in both schemes), wider and in the on-surface-variant colour while hovered
// or dragged, on a faint track while it can be dragged. It shows while the list moves, or always
// with `policy: ScrollBar.AlwaysOn`.
T.ScrollBar {
    id: bar

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    visible: policy !== T.ScrollBar.AlwaysOff

    readonly property bool wide: bar.interactive && (bar.hovered || bar.pressed)

    padding: 2
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height

    contentItem: Rectangle {
        objectName: "scrollThumb"
        implicitWidth: bar.wide ? 8 : 4
        implicitHeight: bar.wide ? 8 : 4
        radius: Math.min(width, height) / 2
        color: bar.wide ? Theme.onSurfaceVariant : Theme.outline
        opacity: 0

        Behavior on implicitWidth {
            NumberAnimation {
                duration: 100
            }
        }
    }

    background: Rectangle {
        implicitWidth: 12
        implicitHeight: 12
        radius: 6
        color: Theme.onSurface
        opacity: 0
        visible: bar.interactive
    }

    states: State {
        name: "active"
        when: bar.policy === T.ScrollBar.AlwaysOn || (bar.active && bar.size < 1.0)
        PropertyChanges {
            target: bar.contentItem
            opacity: 1
        }
        PropertyChanges {
            target: bar.background
            opacity: bar.wide ? 0.08 : 0
        }
    }
    transitions: Transition {
        from: "active"
        SequentialAnimation {
            PauseAnimation {
                duration: 1500
            }
            NumberAnimation {
                targets: [bar.contentItem, bar.background]
                property: "opacity"
                to: 0
            }
        }
    }
}
