import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The outlined text field that AppTextField and PasswordField are made of: a floating label on
// the outline, an optional leading icon, trailing buttons, an error text under the field and our
// own right-click menu. Typing or pasting beyond maximumLength characters (as the owner sees them)
// is refused; a longer text set from outside, such as a value read from the vault, is kept whole.
// There is no character counter.
FocusScope {
    id: root

    property string label
    property string iconName
    property string errorText
    // In characters as the owner sees them; negative for no limit.
    property int maximumLength: -1
    property alias text: field.text
    property alias readOnly: field.readOnly
    property alias inputMethodHints: field.inputMethodHints
    property alias echoMode: field.echoMode
    property alias field: field
    // Our right-click menu; null until it is first opened.
    readonly property alias menu: contextMenu.item
    // Entries of the right-click menu: only Paste and Select all while masked.
    property bool masked: false
    // A password: Copy and Cut (menu and keys) put it on the clipboard marked secret, the
    // clipboard forgets it after a while, and it never reaches the primary selection.
    property bool secret: false
    // Items that see the field's keys before the field does (Keys.forwardTo).
    property list<Item> keysForwardTo
    property alias trailingItems: trailing.data

    signal accepted
    signal textEdited

    readonly property bool hasError: errorText.length > 0
    // At the limit the field says so: a counter ("32/32") and this helper text ("User names are at
    // most 32 characters."); a paste that was cut says that instead until the next edit.
    property string limitHelp
    property string cutText: ""
    readonly property int characterCount: maximumLength >= 0 ? TextLimit.count(field.text) : 0
    readonly property bool atLimit: maximumLength >= 0 && characterCount >= maximumLength
    readonly property string helperText: hasError ? errorText : cutText.length > 0 ? cutText
                                         : atLimit ? limitHelp : ""
    readonly property bool hasHelper: helperText.length > 0 || atLimit
    // Opens the right-click menu at a point of the text field.
    function openMenu(x, y) {
        contextMenu.get().openAt(x, y);
    }
    readonly property bool raised: field.activeFocus || field.length > 0 || field.preeditText.length > 0

    implicitWidth: 280
    implicitHeight: field.height + (hasHelper ? Math.max(error.implicitHeight, counter.implicitHeight) + 4 : 0)

    TextField {
        id: field

        focus: true
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        topPadding: 16
        bottomPadding: 16
        leftPadding: root.iconName.length > 0 ? 48 : 16
        rightPadding: trailing.width + 12
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 16
        placeholderText: ""
        persistentSelection: true
        selectByMouse: true
        SecretText.secret: root.secret
        passwordCharacter: "•"
        color: Theme.bodyText
        selectionColor: Theme.primary
        selectedTextColor: Theme.onPrimary
        // The field's own limit counts UTF-16 units and cuts text set from outside: it stays off,
        // and typed edits are fitted to root.maximumLength instead.
        maximumLength: 2147483647
        onAccepted: root.accepted()
        // The text before the latest change, to tell what an edit inserted.
        property string priorText: ""
        property string currentText: ""
        onTextChanged: {
            priorText = currentText;
            currentText = text;
        }
        onTextEdited: {
            // Whichever of the two signals came first, the text before the edit is known.
            if (root.maximumLength >= 0) {
                const before = currentText === text ? priorText : currentText;
                // More than one character arriving at once is a paste (or a drop).
                const inserted = TextLimit.count(text) - TextLimit.count(before);
                const refused = TextLimit.refuseExcess(field, before, root.maximumLength);
                root.cutText = refused && inserted > 1 ? TextLimit.pasteCut(root.maximumLength) : "";
            }
            root.textEdited();
        }

        background: FieldOutline {
            focused: field.activeFocus
            error: root.hasError
        }

        Accessible.name: root.label
        Accessible.description: root.helperText
        // Qt 6.4 reads an empty name from a field whose attached passwordEdit flag is set, which
        // TextField sets while masked. The item still reports itself as a password field (from its
        // echo mode), so the flag is kept off and the label stays the name.
        Accessible.passwordEdit: false
        Accessible.onPasswordEditChanged: {
            if (field.Accessible.passwordEdit)
                field.Accessible.passwordEdit = false;
        }

        // Qt 6.4's linter takes a list property (QQmlListProperty) for a different type from the
        // list that Keys.forwardTo holds; the engine copies one into the other.
        Keys.forwardTo: root.keysForwardTo // qmllint disable type
        // The menu from the keyboard: the Menu key or Shift+F10. A shown secret's Copy and Cut
        // keys go through the clipboard service (a masked field copies nothing anyway).
        Keys.onPressed: event => {
            // The linter of Qt 6.4 cannot look up QtQuick's StandardKey by name; the engine can.
            const copying = event.matches(StandardKey.Copy); // qmllint disable type
            const cutting = event.matches(StandardKey.Cut); // qmllint disable type
            if (root.secret && !root.masked && (copying || cutting)) {
                if (field.selectedText.length > 0) {
                    ClipboardService.copySecret(field.selectedText);
                    if (cutting && !field.readOnly)
                        field.remove(field.selectionStart, field.selectionEnd);
                }
                event.accepted = true;
            } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                root.openMenu(field.cursorRectangle.x, field.cursorRectangle.y + field.cursorRectangle.height);
                event.accepted = true;
            }
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            cursorShape: Qt.IBeamCursor
            onPressed: mouse => {
                field.forceActiveFocus();
                root.openMenu(mouse.x, mouse.y);
            }
        }
    }

    FieldLabel {
        anchors.left: parent.left
        anchors.right: parent.right
        height: field.height
        label: root.label
        iconName: root.iconName
        raised: root.raised
        hasError: root.hasError
        focused: field.activeFocus
        textLeft: field.leftPadding
    }

    Row {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: 4
        y: (field.height - height) / 2
        spacing: 0
    }

    Label {
        id: error
        objectName: "helperText"

        visible: root.helperText.length > 0
        text: root.helperText
        anchors.top: field.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: counter.visible ? counter.left : parent.right
        anchors.rightMargin: counter.visible ? 8 : 0
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: root.hasError ? Theme.error : Theme.onSurfaceVariant
    }

    Label {
        id: counter
        objectName: "limitCounter"

        visible: root.atLimit
        text: root.maximumLength >= 0 ? TextLimit.counter(root.characterCount, root.maximumLength) : ""
        anchors.top: field.bottom
        anchors.topMargin: 4
        anchors.right: parent.right
        anchors.rightMargin: 16
        font.pixelSize: 12
        color: root.hasError ? Theme.error : Theme.onSurfaceVariant
    }

    LazyPopup {
        id: contextMenu
        parentItem: root
        source: ModuleTypes.url("TextContextMenu")
        properties: ({
                target: field,
                masked: Qt.binding(() => root.masked),
                secret: Qt.binding(() => root.secret)
            })
    }
}
