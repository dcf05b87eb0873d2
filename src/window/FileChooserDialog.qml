pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The desktop's save and open dialog, drawn like our other dialogs: the folder field with "up" and
// "home" beside it, the folder's entries (folders first, each name over its size and date), the
// file type, the name field when saving, and Cancel with Save or Open. FileDialogState decides what
// each control does.
// - begin() shows it for one request; it then emits chosen() with the path meant, or cancelled()
//   when it closes in any other way (Cancel, Escape, a tap outside, dismissed by the Navigator).
// - Keyboard: Tab goes folder buttons, folder field, list, name field, buttons; in the list the
//   arrows move, Enter opens a folder or takes a file, Backspace (or Alt+Up anywhere) goes up.
AppDialog {
    id: dialog

    readonly property FileDialogState chooser: FileDialogState {}
    // The current request was answered (or cancelled) already.
    property bool answered: true

    signal chosen(url url, url folder)
    signal cancelled

    name: "fileChooser"

    function begin(saving, title, nameFilters, proposedName) {
        answered = false;
        dialog.title = title;
        chooser.saving = saving;
        chooser.extension = saving ? chooser.extensionOf(proposedName) : "";
        chooser.fileName = proposedName;
        chooser.nameFilters = nameFilters;
        chooser.refresh();
        if (visible)
            focusFirst();
        else
            open();
    }

    // Answers the request with what the dialog names now, if anything.
    function answer() {
        if (answered || !chooser.canAccept)
            return;
        // A file of that name is replaced only after a yes.
        if (chooser.chosenExists()) {
            replaceQuestion.title = chooser.replaceQuestion();
            replaceQuestion.open();
            return;
        }
        answerNow();
    }

    function answerNow() {
        if (answered || !chooser.canAccept)
            return;
        const url = chooser.chosenUrl();
        const folder = chooser.folderUrl;
        answered = true;
        close();
        chosen(url, folder);
    }

    function focusFirst() {
        if (chooser.saving) {
            nameField.field.forceActiveFocus();
            nameField.field.selectAll();
        } else {
            list.forceActiveFocus();
        }
    }

    // At once, not when the opening transition ends: keys typed while it opens are kept.
    onAboutToShow: focusFirst()
    onAboutToHide: {
        if (answered)
            return;
        answered = true;
        cancelled();
    }

    Shortcut {
        sequence: "Alt+Up"
        enabled: dialog.visible
        onActivated: dialog.chooser.goUp()
    }

    // Ids make this content built at once instead of deferred (the linter's note), as meant: it
    // replaces the style's content, which is then never built.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            IconButtonTip {
                objectName: "upButton"
                iconName: "arrow_upward"
                tooltip: "Parent folder"
                enabled: dialog.chooser.canGoUp
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 8
                onClicked: dialog.chooser.goUp()
            }
            IconButtonTip {
                objectName: "homeButton"
                iconName: "home"
                tooltip: "Home folder"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 8
                onClicked: dialog.chooser.goHome()
            }
            AppTextField {
                id: folderField
                objectName: "folderField"
                label: "Folder"
                text: dialog.chooser.folderText
                errorText: dialog.chooser.folderError
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.topMargin: 6
                implicitWidth: 200
                onTextEdited: dialog.chooser.folderText = folderField.text
                onAccepted: {
                    if (dialog.chooser.goToTyped())
                        dialog.answer();
                }
            }
        }

        // The folder's entries in a rounded frame; the frame shows where the keyboard is.
        Rectangle {
            objectName: "listFrame"
            // With the padding 560 wide where the window has room: the widest a dialog grows.
            Layout.preferredWidth: 512
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 2 * 52 + 2
            Layout.preferredHeight: 5 * 52 + 2
            radius: 12
            color: "transparent"
            border.width: list.activeFocus ? 2 : 1
            border.color: list.activeFocus ? Theme.primary : Theme.outlineVariant

            ListView {
                id: list
                objectName: "fileList"

                anchors.fill: parent
                anchors.margins: 2
                clip: true
                activeFocusOnTab: true
                boundsBehavior: Flickable.StopAtBounds
                highlightMoveDuration: 0
                model: dialog.chooser.entries
                currentIndex: dialog.chooser.currentRow
                onCurrentIndexChanged: dialog.chooser.currentRow = currentIndex
                Accessible.role: Accessible.List
                Accessible.name: "Files"

                EnterKey.onPressed: {
                    if (dialog.chooser.activate(list.currentIndex))
                        dialog.answer();
                }
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backspace) {
                        event.accepted = true;
                        dialog.chooser.goUp();
                    }
                }

                ScrollBar.vertical: AppScrollBar {
                    objectName: "fileListScrollBar"
                    Accessible.name: "Files"
                }

                delegate: ItemDelegate {
                    id: entry

                    required property int index
                    required property string name
                    required property string details
                    required property bool isFolder
                    // The view keeps rows made beyond what it shows; those stay out of the
                    // accessibility tree, so nothing reports a place a click would not reach.
                    readonly property bool inView: y + height / 2 >= list.contentY
                                                   && y + height / 2 <= list.contentY + list.height
                    readonly property color textColor: highlighted ? Theme.onSecondaryContainer : Theme.onSurface

                    objectName: "fileRow"
                    width: ListView.view.width
                    height: 52
                    leftPadding: 12
                    // Room for the scroll bar, which so never covers a text.
                    rightPadding: 16
                    topPadding: 6
                    bottomPadding: 6
                    focusPolicy: Qt.NoFocus
                    highlighted: ListView.isCurrentItem
                    text: entry.name
                    Accessible.role: Accessible.ListItem
                    Accessible.name: entry.name
                    Accessible.description: entry.isFolder ? "Folder, changed " + entry.details : entry.details
                    Accessible.ignored: !inView
                    Accessible.onPressAction: {
                        if (entry.enabled && entry.Window.window)
                            entry.clicked();
                    }

                    contentItem: RowLayout {
                        spacing: 12
                        MaterialIcon {
                            name: entry.isFolder ? "folder" : "description"
                            color: entry.highlighted ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                objectName: "rowName"
                                text: entry.name
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font.pixelSize: 14
                                color: entry.textColor
                                Layout.fillWidth: true
                                Accessible.ignored: true
                            }
                            Label {
                                objectName: "rowDetails"
                                text: entry.details
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 12
                                color: entry.highlighted ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                                Layout.fillWidth: true
                                Accessible.ignored: true
                            }
                        }
                    }

                    background: Rectangle {
                        radius: 10
                        color: entry.highlighted ? Theme.secondaryContainer : "transparent"
                        // The state layer: hover 8 %, press 12 %.
                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: entry.textColor
                            opacity: entry.down ? 0.12 : entry.hovered ? 0.08 : 0
                        }
                    }

                    // A tap opens a folder, marks a file (and names it when saving); a double
                    // tap on a file opens it.
                    onClicked: {
                        if (!entry.isFolder)
                            list.currentIndex = entry.index;
                        if (entry.isFolder || dialog.chooser.saving)
                            dialog.chooser.activate(entry.index);
                    }
                    onDoubleClicked: {
                        if (!entry.isFolder && dialog.chooser.activate(entry.index))
                            dialog.answer();
                    }
                }
            }

            Label {
                objectName: "emptyFolderText"
                anchors.centerIn: parent
                visible: list.count === 0
                text: dialog.chooser.folderError.length > 0 ? "" : "No folders or files to show."
                color: Theme.onSurfaceVariant
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            spacing: 12

            MaterialIcon {
                name: "filter_list"
                size: 20
                color: Theme.onSurfaceVariant
            }
            Label {
                objectName: "filterText"
                text: dialog.chooser.filterText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.onSurfaceVariant
                Layout.fillWidth: true
                Accessible.name: "File type: " + text
            }
        }

        AppTextField {
            id: nameField
            objectName: "fileNameField"
            label: "File name"
            visible: dialog.chooser.saving
            text: dialog.chooser.fileName
            Layout.fillWidth: true
            Layout.topMargin: 6
            onTextEdited: dialog.chooser.fileName = nameField.text
            onAccepted: dialog.answer()
        }
    }

    footer: AppDialogButtons {
        AppButton {
            objectName: "cancelButton"
            text: "Cancel"
            flat: true
            Accessible.name: text
            onClicked: dialog.reject()
        }
        AppButton {
            objectName: "acceptButton"
            text: dialog.chooser.saving ? "Save" : "Open"
            flat: true
            enabled: dialog.chooser.canAccept
            Accessible.name: text
            onClicked: dialog.answer()
        }
    }

    // "Replace plain.db?": REPLACE answers with that file, CANCEL goes back to the dialog.
    AppDialog {
        id: replaceQuestion

        objectName: "replaceQuestion"
        name: "replaceFile"
        parent: dialog.parent
        width: Math.min(dialog.width, 360)

        footer: AppDialogButtons {
            alignment: Qt.AlignRight
            AppButton {
                objectName: "cancelReplaceButton"
                text: "CANCEL"
                flat: true
                Accessible.name: text
                onClicked: replaceQuestion.reject()
            }
            AppButton {
                objectName: "replaceButton"
                text: "REPLACE"
                flat: true
                Material.foreground: Theme.danger
                Accessible.name: text
                onClicked: {
                    replaceQuestion.accept();
                    dialog.answerNow();
                }
            }
        }
    }
}
