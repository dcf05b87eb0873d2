import QtQuick
import Tessely

// A password field: masks with "•" while `hidden`, a show/hide button with the tooltip
// "Show/Hide password" that emits toggleHidden() (the screen's state owns `hidden`), then the extra
// trailing icon buttons given as children, and a context menu that offers only Paste and Select all while
// the text is masked.
OutlinedField {
    id: root

    property bool hidden: true
    default property alias extraButtons: extras.data

    signal toggleHidden

    echoMode: hidden ? TextInput.Password : TextInput.Normal
    masked: hidden
    secret: true
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase

    trailingItems: [
        IconButtonTip {
            objectName: "showHideButton"
            iconName: root.hidden ? "visibility" : "visibility_off"
            tooltip: "Show/Hide password"
            onClicked: root.toggleHidden()
        },
        Row {
            id: extras
        }
    ]
}
