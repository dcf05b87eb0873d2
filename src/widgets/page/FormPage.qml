import QtQuick
import QtQuick.Controls
import Tessely

// A screen body that fades in and scrolls a form: the form (set `form` to it, e.g. a ColumnLayout
// as wide as the page) over an empty area that reports presses and clicks, a scroll bar named for
// the screen, and the keyboard's focus kept in view while Tab moves through the form.
FadeIn {
    id: page

    // The form's item, declared inside this page; the page scrolls its implicit height.
    property Item form
    // Room left under the form.
    property real bottomSpace: 0
    // The scroll bar's accessible name (the screen's title).
    property string scrollName
    property alias flickableName: flick.objectName
    property alias emptyAreaName: emptyArea.objectName
    readonly property alias flickable: flick
    default property alias content: flick.flickableData

    // A press or a click on an empty part of the body.
    signal emptyAreaPressed
    signal emptyAreaClicked

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: (page.form ? page.form.implicitHeight : 0) + page.bottomSpace
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: AppScrollBar {
            Accessible.name: page.scrollName
        }

        KeepFocusVisible {
            flickable: flick
        }

        // Under the form.
        MouseArea {
            id: emptyArea
            objectName: "emptyArea"
            width: flick.contentWidth
            height: Math.max(flick.height, flick.contentHeight)
            onPressed: page.emptyAreaPressed()
            onClicked: page.emptyAreaClicked()
        }
    }
}
