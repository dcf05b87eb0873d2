import QtQuick

Item {
    Panel {}
    Loader {
        source: "qrc:/Tessely/mid/room/Panel.qml"
    }
    Loader {
        source: Qt.resolvedUrl("../../low/controls/LowButton.qml")
    }
    Loader {
        source: ModuleTypes.url("LowButton")
    }
    Component.onCompleted: console.log(Gadget.kind)
}
