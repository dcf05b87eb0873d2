import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The Settings screen. Layout only: the rows, their texts and order come from SettingsState, every
// tap goes back to it, and each dialog is open while the state's `dialog` names it.
Page {
    id: page

    objectName: "settingsPage"
    // Screen readers name the screen by its title.
    Accessible.name: "SETTINGS"
    property alias settings: screenState
    readonly property alias rowRepeater: rows
    readonly property alias changeNameDialog: changeNameDialog
    readonly property alias deleteDialog: deleteDialog
    readonly property alias resetDialog: resetDialog
    readonly property alias csvImportDialog: csvImportDialog
    readonly property alias csvExportDialog: csvExportDialog
    readonly property alias kdbxPasswordDialog: kdbxPasswordDialog
    readonly property alias kdbxExportDialog: kdbxExportDialog
    readonly property alias vaultExportDialog: vaultExportDialog

    SettingsState {
        id: screenState
    }

    Component.onCompleted: screenState.initState()

    // Escape is the back arrow while Settings is the top screen (no dialog open over it).
    Shortcut {
        objectName: "backShortcut"
        sequence: "Esc"
        enabled: page.visible && Navigator.topScreen === Screens.Settings
        onActivated: Navigator.back()
    }

    header: AppBar {
        title: "SETTINGS"
        showBack: true
    }

    FadeIn {
        id: body
        objectName: "settingsBody"
        anchors.fill: parent

        Flickable {
            id: flick
            objectName: "settingsList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: AppScrollBar {
                Accessible.name: "SETTINGS"
            }

            KeepFocusVisible {
                flickable: flick
            }

            Column {
                id: column
                width: flick.width

                Repeater {
                    id: rows
                    model: screenState.rows

                    // The rows reach ids of this file; why that access stays unqualified is told
                    // at the row components below.
                    // qmllint disable unqualified
                    delegate: Loader {
                        id: rowLoader
                        required property int kind
                        required property int entry
                        required property string rowName
                        required property string key
                        required property string title
                        required property string subtitle
                        required property string glyph
                        required property int gap
                        required property bool editable
                        required property bool checked
                        required property var options
                        // A row wholly scrolled out of the list shows nothing anyway; hiding its
                        // content (the loader keeps its place) keeps it out of what screen
                        // readers are told is showing.
                        readonly property bool inView: y + height > flick.contentY
                                                       && y < flick.contentY + flick.height

                        objectName: rowName
                        width: column.width
                        Binding {
                            target: rowLoader.item
                            property: "visible"
                            value: rowLoader.inView
                        }
                        sourceComponent: {
                            switch (kind) {
                            case SettingsRowModel.Header:
                                return headerRow;
                            case SettingsRowModel.Check:
                                return checkRow;
                            case SettingsRowModel.Space:
                                return spaceRow;
                            case SettingsRowModel.Choice:
                                return choiceRow;
                            default:
                                return actionRow;
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }

    // These components, built by the rows' Loaders, reach ids of this file, as the engine allows.
    // Qt 6.4's linter accepts that only under `pragma ComponentBehavior: Bound`, and under that
    // pragma Qt 6.4 refuses to build them outside their creation context (a Loader always does), so
    // the access stays unqualified here.
    // qmllint disable unqualified

    // A section header: a glyph as tall as the texts (one line of each: a subtitle that wraps at a
    // narrow width does not change the glyph, whose width would change the wrapping again), the
    // title and subtitle, then a divider.
    Component {
        id: headerRow

        Column {
            id: heading

            // The row loader: the row's roles.
            readonly property var row: parent ? parent : ({})
            readonly property string title: row.title
            readonly property string subtitle: row.subtitle

            width: parent ? parent.width : 0
            Accessible.role: Accessible.Heading
            Accessible.name: title

            RowLayout {
                width: parent.width
                spacing: 16

                MaterialIcon {
                    objectName: "rowGlyph"
                    name: heading.row.glyph
                    size: texts.oneLineHeight
                    color: Theme.primary
                    Layout.leftMargin: 16
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                }
                RowTexts {
                    id: texts
                    title: heading.title
                    subtitle: heading.subtitle
                    titleSize: 18
                    Layout.fillWidth: true
                    Layout.rightMargin: 16
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.outlineVariant
            }
        }
    }

    // A check-box row: a tap anywhere on it (box included) goes to the state, which flips the value.
    Component {
        id: checkRow

        ListRow {
            id: item

            // The row loader: the row's roles.
            readonly property var row: parent ? parent : ({})
            readonly property string title: row.title
            readonly property string subtitle: row.subtitle
            readonly property bool boxChecked: row.checked

            width: parent ? parent.width : 0
            enabled: row.editable
            // The row is the check box for the keyboard: Tab reaches it (a click does not take the
            // focus), Space or Enter flips it.
            focusPolicy: Qt.TabFocus
            onClicked: screenState.activate(row.entry)
            EnterKey.onPressed: item.clicked()
            Accessible.role: Accessible.CheckBox
            Accessible.name: title
            Accessible.checkable: true
            Accessible.checked: boxChecked

            contentItem: RowLayout {
                spacing: 16

                RowTexts {
                    title: item.title
                    subtitle: item.subtitle
                    dimmed: !item.enabled
                    Layout.fillWidth: true
                }
                AppCheckBox {
                    objectName: "checkBox"
                    checked: item.boxChecked
                    // The state decides; the box never flips itself. (A box that is not checkable
                    // would reach screen readers as a plain button.)
                    nextCheckState: function () {
                        return checkState;
                    }
                    enabled: item.enabled
                    opacity: enabled ? 1 : 0.38
                    focusPolicy: Qt.NoFocus
                    Accessible.name: item.title
                    onClicked: screenState.activate(item.row.entry)
                }
            }
        }
    }

    // The link row and the data rows.
    Component {
        id: actionRow

        ListRow {
            id: item

            // The row loader: the row's roles.
            readonly property var row: parent ? parent : ({})
            readonly property string title: row.title
            readonly property string subtitle: row.subtitle

            width: parent ? parent.width : 0
            // Reached by Tab (a click does not take the focus); Space or Enter chooses it.
            focusPolicy: Qt.TabFocus
            onClicked: screenState.activate(row.entry)
            EnterKey.onPressed: item.clicked()
            Accessible.role: Accessible.Button
            Accessible.name: title
            Accessible.description: subtitle

            contentItem: RowTexts {
                title: item.title
                subtitle: item.subtitle
            }
        }
    }

    // A row of options (the theme): the texts, and under them one radio button per option. The
    // state decides which is chosen (a click only asks it); each is reached by Tab.
    Component {
        id: choiceRow

        Column {
            id: item

            // The row loader: the row's roles.
            readonly property var row: parent ? parent : ({})
            readonly property string title: row.title
            readonly property string subtitle: row.subtitle
            readonly property var options: row.options

            width: parent ? parent.width : 0
            topPadding: 8
            bottomPadding: 8
            leftPadding: 16
            rightPadding: 16
            spacing: 4
            Accessible.role: Accessible.Grouping
            Accessible.name: title

            RowTexts {
                width: item.width - item.leftPadding - item.rightPadding
                title: item.title
                subtitle: item.subtitle
            }
            Row {
                objectName: "choiceOptions"
                spacing: 8

                Repeater {
                    model: item.options

                    RadioButton {
                        id: option

                        required property string modelData
                        required property int index

                        objectName: "choice_" + modelData
                        text: modelData
                        focusPolicy: Qt.TabFocus
                        font.pixelSize: 14
                        Material.accent: Theme.primary
                        Material.foreground: Theme.onSurface
                        Accessible.name: text
                        // The state's choice, also right after a click has ticked the box itself.
                        Binding on checked {
                            value: screenState.themeChoice === option.index
                        }
                        EnterKey.onPressed: option.clicked()
                        onClicked: screenState.chooseTheme(index)

                        // Drawn here instead of by the style, whose ripple lands in the wrong
                        // place under the software scene graph: the ring, the dot when chosen,
                        // and the hover, focus and press feedback around them.
                        indicator: Item {
                            x: option.leftPadding
                            y: (option.height - height) / 2
                            implicitWidth: 28
                            implicitHeight: 28

                            ControlFeedback {
                                control: option
                                anchors.fill: parent
                                radius: width / 2
                                color: Theme.primary
                            }
                            Rectangle {
                                objectName: "choiceRing"
                                anchors.centerIn: parent
                                width: 18
                                height: 18
                                radius: 9
                                color: "transparent"
                                border.width: 2
                                border.color: option.checked ? Theme.primary : Theme.onSurfaceVariant
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 8
                                    height: 8
                                    radius: 4
                                    visible: option.checked
                                    color: Theme.primary
                                }
                            }
                        }
                        contentItem: Text {
                            objectName: "choiceText"
                            leftPadding: option.indicator.width + option.spacing
                            text: option.text
                            font: option.font
                            color: Theme.onSurface
                            verticalAlignment: Text.AlignVCenter
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    Component {
        id: spaceRow

        Item {
            // The row loader: the row's roles.
            readonly property var row: parent ? parent : ({})
            readonly property string title: ""
            readonly property string subtitle: ""

            width: parent ? parent.width : 0
            height: row.gap
        }
    }
    // qmllint enable unqualified

    // While a KeePass file's key is derived (about a second), over the list and any dialog.
    ProgressLine {
        objectName: "kdbxProgress"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 2
        visible: screenState.kdbxBusy
        indeterminate: true
    }

    AppDialog {
        id: kdbxPasswordDialog
        requested: screenState.dialog === SettingsState.KdbxPasswordDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.KdbxPasswordDialog)

        objectName: "kdbxPasswordDialog"
        name: "kdbxPassword"
        title: "Password of this file"
        width: Math.min(page.width - 48, 420)
        initialFocus: kdbxPasswordField.field
        onClosed: screenState.kdbxPasswordDialogClosed()

        // Ids make this content built at once instead of deferred (the linter's note), as meant.
        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            spacing: 8

            PasswordField {
                id: kdbxPasswordField
                objectName: "kdbxPasswordField"
                Layout.fillWidth: true
                label: "Password"
                iconName: "lock"
                hidden: screenState.kdbxPasswordHidden
                text: screenState.kdbxPassword
                onToggleHidden: screenState.toggleKdbxPasswordHidden()
                onTextEdited: screenState.kdbxPassword = kdbxPasswordField.text
                onAccepted: screenState.confirmKdbxPassword()
            }
            RowLayout {
                Layout.fillWidth: true
                AppButton {
                    objectName: "kdbxKeyFileButton"
                    text: "Key file"
                    flat: true
                    Accessible.name: text
                    onClicked: screenState.chooseKdbxKeyFile()
                }
                Label {
                    objectName: "kdbxKeyFileName"
                    Layout.fillWidth: true
                    text: screenState.kdbxKeyFileName
                    elide: Text.ElideMiddle
                    color: Theme.onSurfaceVariant
                }
                IconButtonTip {
                    objectName: "kdbxClearKeyFileButton"
                    visible: screenState.kdbxKeyFileName.length > 0
                    iconName: "close"
                    tooltip: "No key file"
                    onClicked: screenState.clearKdbxKeyFile()
                }
            }
        }

        footer: AppDialogButtons {
            alignment: Qt.AlignRight
            AppButton {
                objectName: "cancelKdbxPasswordButton"
                text: "Cancel"
                flat: true
                Accessible.name: text
                onClicked: screenState.cancelKdbxPassword()
            }
            AppButton {
                objectName: "openKdbxButton"
                text: "Open"
                flat: true
                enabled: !screenState.kdbxBusy
                Accessible.name: text
                onClicked: screenState.confirmKdbxPassword()
            }
        }
    }

    AppDialog {
        id: kdbxExportDialog
        requested: screenState.dialog === SettingsState.KdbxExportDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.KdbxExportDialog)

        objectName: "kdbxExportDialog"
        name: "kdbxExport"
        title: "Password of the KeePass file"
        width: Math.min(page.width - 48, 420)
        initialFocus: exportPasswordField.field
        onClosed: screenState.kdbxExportDialogClosed()

        // Ids make this content built at once instead of deferred (the linter's note), as meant.
        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            spacing: 8

            PasswordField {
                id: exportPasswordField
                objectName: "exportPasswordField"
                Layout.fillWidth: true
                label: "Password"
                iconName: "lock"
                hidden: screenState.exportPasswordHidden
                text: screenState.exportPassword
                onToggleHidden: screenState.toggleExportPasswordHidden()
                onTextEdited: screenState.exportPassword = exportPasswordField.text
                onAccepted: exportRepeatField.field.forceActiveFocus()
            }
            StrengthMeter {
                objectName: "exportStrengthMeter"
                Layout.fillWidth: true
                password: screenState.exportPassword
            }
            PasswordField {
                id: exportRepeatField
                objectName: "exportRepeatField"
                Layout.fillWidth: true
                label: "Repeat password"
                iconName: "lock"
                hidden: screenState.exportPasswordHidden
                text: screenState.exportRepeat
                errorText: screenState.exportErrorText
                onToggleHidden: screenState.toggleExportPasswordHidden()
                onTextEdited: screenState.exportRepeat = exportRepeatField.text
                onAccepted: screenState.confirmKdbxExport()
            }
        }

        footer: AppDialogButtons {
            alignment: Qt.AlignRight
            AppButton {
                objectName: "cancelKdbxExportButton"
                text: "Cancel"
                flat: true
                Accessible.name: text
                onClicked: screenState.cancelKdbxExport()
            }
            AppButton {
                objectName: "exportKdbxButton"
                text: "Export"
                flat: true
                Accessible.name: text
                onClicked: screenState.confirmKdbxExport()
            }
        }
    }

    AppDialog {
        id: changeNameDialog
        requested: screenState.dialog === SettingsState.ChangeNameDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.ChangeNameDialog)

        objectName: "changeNameDialog"
        name: "changeName"
        title: "Enter a new name"
        width: Math.min(page.width - 48, 420)
        initialFocus: nameField.field

        // Ids make this content built at once instead of deferred (the linter's note), as meant: it
        // replaces the style's content, which is then never built.
        contentItem: AppTextField { // qmllint disable deferred-property-id
            id: nameField
            objectName: "nameField"
            label: "Name"
            maximumLength: screenState.nameMaximumLength
            errorText: screenState.nameErrorText
            text: screenState.nameText
            onTextEdited: screenState.nameText = nameField.text
            onAccepted: screenState.confirmChangeName()
        }

        footer: AppDialogButtons {
            alignment: Qt.AlignRight
            AppButton {
                objectName: "cancelNameButton"
                text: "Cancel"
                flat: true
                Accessible.name: text
                onClicked: screenState.cancelChangeName()
            }
            AppButton {
                objectName: "changeNameButton"
                text: "Change"
                flat: true
                Accessible.name: text
                onClicked: screenState.confirmChangeName()
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        requested: screenState.dialog === SettingsState.DeleteAccountsDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.DeleteAccountsDialog)

        objectName: "deleteAccountsDialog"
        name: "deleteAccounts"
        title: "Delete Accounts"
        width: Math.min(page.width - 48, 420)
        text: "This will permanently delete the accounts. This action cannot be undone."
        cancelName: "cancelDeleteButton"
        confirmText: "DELETE"
        confirmName: "confirmDeleteButton"
        destructive: true
        onCancelClicked: screenState.cancelDeleteAccounts()
        onConfirmClicked: screenState.confirmDeleteAccounts()
    }

    // The plain questions keep the dialog's own text colour.
    ConfirmDialog {
        id: csvImportDialog
        requested: screenState.dialog === SettingsState.CsvImportDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.CsvImportDialog)

        objectName: "csvImportDialog"
        name: "csvImport"
        title: screenState.importTitle
        width: Math.min(page.width - 48, 420)
        text: screenState.csvQuestion
        textName: "csvQuestion"
        textColor: Material.foreground
        cancelName: "cancelCsvImportButton"
        confirmText: "Add"
        confirmName: "addCsvButton"
        onCancelClicked: screenState.cancelCsvImport()
        onConfirmClicked: screenState.confirmCsvImport()
    }

    ConfirmDialog {
        id: csvExportDialog
        requested: screenState.dialog === SettingsState.CsvExportDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.CsvExportDialog)

        objectName: "csvExportDialog"
        name: "csvExport"
        title: screenState.rowTitle(SettingsRowModel.ExportCsv)
        width: Math.min(page.width - 48, 420)
        text: screenState.csvExportWarning
        textName: "csvExportWarning"
        textColor: Material.foreground
        cancelName: "cancelCsvExportButton"
        confirmText: "Export"
        confirmName: "exportCsvButton"
        onCancelClicked: screenState.cancelCsvExport()
        onConfirmClicked: screenState.confirmCsvExport()
    }

    ConfirmDialog {
        id: vaultExportDialog
        requested: screenState.dialog === SettingsState.VaultExportDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.VaultExportDialog)

        objectName: "vaultExportDialog"
        name: "vaultExport"
        title: screenState.rowTitle(SettingsRowModel.ExportDatabase)
        width: Math.min(page.width - 48, 420)
        text: screenState.vaultExportWarning
        textName: "vaultExportWarning"
        textColor: Material.foreground
        cancelName: "cancelExportButton"
        confirmText: "Export"
        confirmName: "exportButton"
        onCancelClicked: screenState.cancelExport()
        onConfirmClicked: screenState.confirmExport()
    }

    // The texts of a row: the title and, when there is one, the subtitle under it.
    component RowTexts: Column {
        id: texts

        property string title
        property string subtitle
        property int titleSize: 16
        property bool dimmed: false
        // The height of the texts when neither wraps.
        readonly property real oneLineHeight: Math.ceil(titleMetrics.height)
                                              + (subtitle.length > 0 ? spacing + Math.ceil(subtitleMetrics.height) : 0)

        spacing: 2

        FontMetrics {
            id: titleMetrics
            font: titleLabel.font
        }
        FontMetrics {
            id: subtitleMetrics
            font: subtitleLabel.font
        }

        // A disabled row's title takes the subtitle's colour: greyed, but never fainter than the
        // subtitle under it, and readable (the check box shows the disabled state).
        Label {
            id: titleLabel
            objectName: "rowTitle"
            width: texts.width
            text: texts.title
            font.pixelSize: texts.titleSize
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            color: texts.dimmed ? Theme.onSurfaceVariant : Theme.onSurface
        }
        Label {
            id: subtitleLabel
            objectName: "rowSubtitle"
            width: texts.width
            visible: texts.subtitle.length > 0
            text: texts.subtitle
            font.pixelSize: 14
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
    }

    ResetDialog {
        id: resetDialog
        requested: screenState.dialog === SettingsState.ResetDialog
        onClosedWhileRequested: screenState.dialogClosed(SettingsState.ResetDialog)
        objectName: "resetDialog"
        wording: "register"
        hapticEnabled: screenState.useHaptic
    }
}
