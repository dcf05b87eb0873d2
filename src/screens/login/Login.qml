import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The login screen. Layout only: every change of the field's text goes to LoginState, which opens
// Home on a match; there is no login button and no failure message.
Page {
    id: page

    objectName: "loginPage"
    // Screen readers name the screen by its title.
    Accessible.name: "LOGIN"
    property alias loginState: screenState
    // Shown by the lock: the password unlocks the vault beneath instead of opening Home.
    property bool unlocking: false
    readonly property alias resetDialog: resetPopup.item

    function clearFocus() {
        focusSink.forceActiveFocus();
    }
    // The lock screen: the owner types at once.
    function focusPassword() {
        passwordField.forceActiveFocus();
    }

    // Takes the keyboard focus when the fields give it up.
    Item {
        id: focusSink
        objectName: "focusSink"
    }

    LoginState {
        id: screenState
        unlocking: page.unlocking
        onResetRequested: resetPopup.open()
    }

    Component.onCompleted: {
        screenState.initState();
        // Typing goes to the password at once (the lock screen focuses it itself).
        if (screenState.focusesPassword && !unlocking)
            page.focusPassword();
    }

    header: AppBar {
        title: "LOGIN"

        AppButton {
            objectName: "resetButton"
            text: "RESET"
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: Theme.danger
            Accessible.name: text
            onClicked: screenState.chooseReset()
        }
    }

    FormPage {
        id: body
        objectName: "loginBody"
        anchors.fill: parent
        scrollName: "LOGIN"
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
                iconName: "login"
                title: "Login"
                subtitle: "Access the app with your password or fingerprint."
            }

            PasswordField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                label: "Password"
                iconName: "lock"
                maximumLength: screenState.passwordMaximumLength
                hidden: screenState.passwordHidden
                onToggleHidden: screenState.toggleHidden()
                onTextChanged: screenState.fastLogin(text)

                // Phone builds only (absent elsewhere); it has no tooltip.
                Loader {
                    active: screenState.fingerprintAvailable
                    sourceComponent: IconButtonTip {
                        objectName: "fingerprintButton"
                        iconName: "fingerprint"
                        Accessible.name: "Fingerprint"
                        // Reaches the state by its id from a Loader's component, as the
                        // engine allows; Qt 6.4 gives the linter no way to know it (see
                        // IconButtonTip).
                        onClicked: screenState.chooseFingerprint() // qmllint disable unqualified
                    }
                }
            }
        }
    }

    // Built the first time it opens.
    LazyPopup {
        id: resetPopup
        parentItem: page
        source: ModuleTypes.url("ResetDialog")
        properties: ({
                objectName: "resetDialog",
                wording: "login",
                hapticEnabled: Qt.binding(() => screenState.useHaptic)
            })
    }
}
