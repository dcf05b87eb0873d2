import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The editor's form, top to bottom: the icon row, the five fields, the generator panel under the
// password field, the one-time code row under the notes, and 50 px of empty space at the end.
ColumnLayout {
    id: form

    required property TilerState editor

    // The field a Save with errors points at, by its objectName.
    function errorField(name) {
        return name === "nameField" ? nameBox : usernameBox;
    }

    spacing: 16

    ListRow {
        id: iconRow
        objectName: "iconRow"
        Layout.fillWidth: true
        Accessible.name: "Icon"
        Accessible.description: "Make it yours"
        // Reached by Tab (a click does not take the focus); Space or Enter opens the picker.
        focusPolicy: Qt.TabFocus
        onClicked: form.editor.openIconPicker()
        EnterKey.onPressed: iconRow.clicked()

        // Ids make this content built at once instead of deferred (the linter's note), as meant: it
        // replaces the style's content, which is then never built.
        contentItem: RowLayout { // qmllint disable deferred-property-id
            spacing: 16
            TileIcon {
                objectName: "selectedIcon"
                // Qt 6.4's linter knows no 64-bit integer type (qint64); the engine reads it as a
                // number.
                iconCode: form.editor.iconCode // qmllint disable type
                // Screen readers read the chosen icon by its name.
                Accessible.ignored: Accessible.name.length === 0
                Accessible.role: Accessible.Graphic
                Accessible.name: IconPicker.nameFor(iconCode)
                // As tall as the row's text.
                size: labels.implicitHeight
            }
            ColumnLayout {
                id: labels
                Layout.fillWidth: true
                spacing: 2
                // The texts of the screens' page headers (PageHeader): a 22 px title over a 14 px
                // subtitle, the icon as tall as both.
                Label {
                    Layout.fillWidth: true
                    text: "Icon"
                    font.pixelSize: 22
                    color: Theme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: "Make it yours"
                    font.pixelSize: 14
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    Rectangle {
        objectName: "iconDivider"
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        Layout.topMargin: -16
        color: form.Material.dividerColor
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 16

        AppTextField {
            id: nameBox
            objectName: "nameField"
            Layout.fillWidth: true
            label: "Name"
            iconName: "title"
            maximumLength: form.editor.nameMaxLength
            limitHelp: form.editor.nameLimitText
            errorText: form.editor.nameError
            text: form.editor.nameText
            onTextChanged: form.editor.nameText = text
        }
        AppTextField {
            id: usernameBox
            objectName: "usernameField"
            Layout.fillWidth: true
            label: "Username"
            iconName: "login"
            maximumLength: form.editor.usernameMaxLength
            limitHelp: form.editor.usernameLimitText
            errorText: form.editor.usernameError
            text: form.editor.usernameText
            onTextChanged: form.editor.usernameText = text
        }
        PasswordField {
            objectName: "passwordField"
            Layout.fillWidth: true
            label: "Password"
            iconName: "lock"
            maximumLength: form.editor.passwordMaxLength
            limitHelp: form.editor.passwordLimitText
            hidden: form.editor.passwordHidden
            text: form.editor.passwordText
            onTextChanged: form.editor.passwordText = text
            onToggleHidden: form.editor.toggleHidden()

            IconButtonTip {
                objectName: "generatorToggle"
                iconName: form.editor.generatorIconName
                tooltip: form.editor.generatorTooltip
                onClicked: form.editor.toggleGenerator()
            }
        }
        StrengthMeter {
            objectName: "strengthMeter"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            password: form.editor.passwordText
        }
        PasswordGeneratorPanel {
            objectName: "generatorPanel"
            Layout.fillWidth: true
            visible: form.editor.generatorVisible
            generator: form.editor.generator
            hapticEnabled: true
            showDivider: false
            onGenerateClicked: form.editor.generatePassword()
        }
        AppTextField {
            objectName: "categoryField"
            Layout.fillWidth: true
            label: "Category"
            iconName: "category"
            maximumLength: form.editor.categoryMaxLength
            limitHelp: form.editor.categoryLimitText
            text: form.editor.categoryText
            onTextChanged: form.editor.categoryText = text
        }
        TilerNotesField {
            objectName: "notesField"
            Layout.fillWidth: true
            label: "Notes"
            iconName: "note"
            maximumLength: form.editor.notesMaxLength
            lines: form.editor.notesLines
            readOnly: form.editor.notesKept
            text: form.editor.notesShown
            onEdited: text => form.editor.notesText = text
        }
        Label {
            objectName: "notesKeptLine"
            visible: form.editor.notesKept
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: -12
            text: form.editor.notesKeptText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
        OneTimeCodeRow {
            objectName: "oneTimeCodeRow"
            Layout.fillWidth: true
            Layout.topMargin: -4
            code: form.editor.oneTimeCode
        }
    }

    Item {
        objectName: "endSpace"
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        Layout.topMargin: -16
    }
}
