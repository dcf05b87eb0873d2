import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The strength meter under a password field: a thin bar filled in proportion to min(bits, 100)
// and beside it "Weak · 47 bits". Its line is always reserved, so nothing moves when it appears.
// One accessible node, "Password strength", whose description reads "Weak, 47 bits"; nothing of
// the password is shown or read out.
Item {
    id: meter

    // The text to rate; it is handed to the estimate and not kept there.
    property string password
    readonly property alias estimate: estimate

    implicitWidth: 200
    implicitHeight: 20

    StrengthEstimate {
        id: estimate
        password: meter.password
    }

    // The bar's colour: error for Bad and Poor, tertiary for Weak, primary for Good and Excellent.
    readonly property color barColor: estimate.band >= 4 ? Theme.primary : estimate.band === 3 ? Theme.tertiary : Theme.error

    Accessible.role: Accessible.StaticText
    Accessible.name: "Password strength"
    Accessible.description: estimate.description
    // Nothing to read while the field is empty.
    Accessible.ignored: !estimate.hasBand

    // Material 3's linear indicator: a 4 px track with rounded ends and the active part over it.
    Rectangle {
        id: track
        objectName: "strengthTrack"
        anchors.left: parent.left
        anchors.right: label.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: 4
        radius: 2
        color: Theme.surfaceContainerHighest
        visible: estimate.hasBand

        Rectangle {
            objectName: "strengthBar"
            width: Math.max(height, parent.width * estimate.fraction)
            height: parent.height
            radius: 2
            color: meter.barColor
        }
    }

    Label {
        id: label
        objectName: "strengthText"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        // The widest text ("Excellent · 999 bits") fits; the bar keeps its length as the text changes.
        width: Math.max(implicitWidth, fontMetrics.advanceWidth("Excellent · 000 bits"))
        horizontalAlignment: Text.AlignRight
        text: estimate.text
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
        textFormat: Text.PlainText
        Accessible.ignored: true

        FontMetrics {
            id: fontMetrics
            font: label.font
        }
    }
}
