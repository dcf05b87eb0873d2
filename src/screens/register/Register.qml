import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The registration screen. Layout only: the texts, flags and every decision live in RegisterState;
// the fields write what is typed into it and show what it holds (also the trimmed texts written
// back by Save and the generated password).
Page {
    id: page

    objectName: "registerPage"
    // Screen readers name the screen by its title.
    Accessible.name: "REGISTER"
    property alias registerState: screenState
    readonly property alias resetDialog: resetPopup.item
    // Null until the menu first opens.
    readonly property alias overflowMenu: overflowPopup.item

    function openOverflowMenu() {
        overflowPopup.open();
    }

    // Keyboard focus leaves the fields (a tap on an empty part of the body, the generator toggle).
    function clearFocus() {
        focusSink.forceActiveFocus();
    }

    // Takes the keyboard focus when the fields give it up.
    Item {
        id: focusSink
        objectName: "focusSink"
    }

    RegisterState {
        id: screenState
        onResetRequested: resetPopup.open()
    }

    Component.onCompleted: screenState.initState()

    header: AppBar {
        title: "REGISTER"

        IconButtonTip {
            id: overflowButton
            objectName: "overflowButton"
            iconName: "more_vert"
            tooltip: "Show menu"
            onClicked: page.openOverflowMenu()
        }
    }

    FormPage {
        id: body
        objectName: "registerBody"
        anchors.fill: parent
        scrollName: "REGISTER"
        form: column
        bottomSpace: 32
        onEmptyAreaPressed: page.clearFocus()

        ColumnLayout {
            id: column
            width: body.width
            spacing: 16

            ProgressLine {
                objectName: "progressBar"
                indeterminate: true
                Layout.fillWidth: true
            }

            PageHeader {
                Layout.fillWidth: true
                iconName: "app_registration"
                title: "Register"
                subtitle: "It will be used to log in."
            }

            // In place of the form while the owner cannot be read.
            ColumnLayout {
                objectName: "vaultErrorPanel"
                visible: screenState.vaultError !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 20

                Label {
                    objectName: "vaultErrorText"
                    text: screenState.vaultError
                    color: Theme.danger
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Accessible.name: text
                }
                AppButton {
                    objectName: "retryButton"
                    text: "Try again"
                    font.capitalization: Font.MixedCase
                    flat: true
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 150
                    Layout.preferredHeight: 50
                    Accessible.name: text
                    onClicked: screenState.retry()
                }
            }

            ColumnLayout {
                objectName: "registerForm"
                visible: screenState.vaultError === ""
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 20

                AppTextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "First Name / Nickname"
                    iconName: "person_add"
                    maximumLength: screenState.nameMaximumLength
                    errorText: screenState.nameErrorText
                    text: screenState.nameText
                    onTextChanged: screenState.nameText = text
                }

                PasswordField {
                    id: passwordField
                    objectName: "passwordField"
                    Layout.fillWidth: true
                    label: "Password"
                    iconName: "lock"
                    maximumLength: screenState.passwordMaximumLength
                    errorText: screenState.passwordErrorText
                    hidden: screenState.passwordHidden
                    text: screenState.passwordText
                    onTextChanged: screenState.passwordText = text
                    onToggleHidden: screenState.toggleHidden()

                    IconButtonTip {
                        objectName: "generatorButton"
                        iconName: screenState.generatorIconName
                        tooltip: "Password generator"
                        onClicked: {
                            page.clearFocus();
                            screenState.toggleGenerator();
                        }
                    }
                }

                StrengthMeter {
                    objectName: "strengthMeter"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    password: screenState.passwordText
                }

                // Follows the password field's masking; it never shows an error.
                OutlinedField {
                    id: confirmField
                    objectName: "confirmField"
                    Layout.fillWidth: true
                    label: "Confirm Password"
                    iconName: "lock"
                    maximumLength: screenState.passwordMaximumLength
                    echoMode: screenState.passwordHidden ? TextInput.Password : TextInput.Normal
                    masked: screenState.passwordHidden
                    secret: true
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    text: screenState.confirmText
                    onTextChanged: screenState.confirmText = text
                }

                // Built while it is shown.
                Loader {
                    objectName: "generatorPanel"
                    active: screenState.generatorVisible
                    visible: active
                    Layout.fillWidth: true
                    Component.onCompleted: setSource(ModuleTypes.url("PasswordGeneratorPanel"), {
                            generator: screenState.generator,
                            showDivider: true
                        })
                    onLoaded: {
                        item.hapticEnabled = Qt.binding(() => screenState.useHaptic);
                        item.generateClicked.connect(screenState.generatePassword);
                    }
                }

                AppButton {
                    objectName: "saveButton"
                    text: "Save"
                    font.capitalization: Font.MixedCase
                    flat: true
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 150
                    Layout.preferredHeight: 50
                    Accessible.name: text
                    onClicked: screenState.submit()
                }
            }
        }
    }

    // Built the first time they open.
    LazyPopup {
        id: overflowPopup
        parentItem: overflowButton
        source: ModuleTypes.url("RegisterMenu")
        properties: ({
                objectName: "overflowMenu"
            })
    }

    Connections {
        target: overflowPopup.item
        function onImportChosen() {
            screenState.chooseImport();
        }
        function onResetChosen() {
            screenState.chooseReset();
        }
    }

    LazyPopup {
        id: resetPopup
        parentItem: page
        source: ModuleTypes.url("ResetDialog")
        properties: ({
                objectName: "resetDialog",
                wording: "register",
                hapticEnabled: Qt.binding(() => screenState.useHaptic)
            })
    }
}
