import QtQuick

// A screen body that fades in from transparent to opaque over 300 ms, linearly, when created.
// The animation belongs to this item and goes with it when the screen is removed.
Item {
    id: root

    readonly property int duration: 300
    readonly property alias running: fade.running

    function restart() {
        fade.restart();
    }

    opacity: 0

    NumberAnimation {
        id: fade
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: root.duration
        easing.type: Easing.Linear
    }

    Component.onCompleted: fade.start()
    Component.onDestruction: fade.stop()
}
