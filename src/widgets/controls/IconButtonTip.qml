import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// An icon-only button with a tooltip; the tooltip is also its accessible name.
ToolButton {
    id: button

    property string iconName
    property string tooltip
    property color iconColor: Material.foreground
    property real iconSize: 24

    implicitWidth: 40
    implicitHeight: 40
    padding: 8
    focusPolicy: Qt.TabFocus
    // Enter/Return press it like Space (Qt's buttons take only Space).
    EnterKey.onPressed: button.clicked()
    // A screen reader's press clicks it (Qt 6.4 does not), never while it is disabled or out of the window (beneath the lock).
    Accessible.onPressAction: {
        if (button.enabled && button.Window.window)
            button.clicked();
    }
    contentItem: MaterialIcon {
        name: button.iconName
        size: button.iconSize
        color: button.enabled ? button.iconColor : Theme.disabledContent
    }
    // Hover, focus and press show on a disc the size of the button, in the icon's colour.
    background: ControlFeedback {
        control: button
        implicitWidth: 40
        implicitHeight: 40
        radius: Math.min(width, height) / 2
        color: button.iconColor
    }

    // The tooltip shows on hover and on press-and-hold. It is built the first time it shows.
    readonly property bool tipShown: tooltip.length > 0 && (hovered || pressed && pressAndHoldTriggered)
    property bool tipUsed: false
    onTipShownChanged: {
        if (tipShown)
            tipUsed = true;
    }
    readonly property alias tip: tipLoader.item

    Loader {
        id: tipLoader
        active: button.tipUsed
        // The tooltip reaches the button by its id, as the engine allows. Qt 6.4's linter accepts
        // that only under `pragma ComponentBehavior: Bound`, and under that pragma Qt 6.4's Loader
        // refuses to build the component, so the access stays unqualified.
        // qmllint disable unqualified
        sourceComponent: AppToolTip {
            parent: button
            text: button.tooltip
            delay: 500
            visible: button.tipShown
        }
        // qmllint enable unqualified
    }

    property bool pressAndHoldTriggered: false
    onPressAndHold: pressAndHoldTriggered = true
    onReleased: pressAndHoldTriggered = false
    onCanceled: pressAndHoldTriggered = false

    Accessible.role: Accessible.Button
    // Read without the blanks a tooltip may end in (the filter-off button's "Turn off the filter ").
    Accessible.name: tooltip.trim()
    Accessible.description: tooltip.trim()
}
