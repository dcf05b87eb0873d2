pragma ComponentBehavior: Bound
// Bound: the list's delegate reaches ids of this file.

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The password health screen. Layout only: PasswordHealthState checks the vault and says what
// needs attention; a tap on a row goes back to it. Nothing of any password is shown or read out.
Page {
    id: page

    objectName: "passwordHealthPage"
    // Screen readers name the screen by its title.
    Accessible.name: "PASSWORD HEALTH"
    property alias health: screenState
    readonly property alias list: list

    // Where the list was scrolled when a row opened the editor (-1: nowhere); the report checked
    // again afterwards comes back at that place.
    property real openedAt: -1

    PasswordHealthState {
        id: screenState
        onReportChanged: {
            if (page.openedAt < 0)
                return;
            list.forceLayout();
            list.contentY = Math.max(0, Math.min(page.openedAt, list.contentHeight - list.height));
            page.openedAt = -1;
        }
    }

    Component.onCompleted: screenState.initState()

    // Escape is the back arrow while this is the top screen.
    Shortcut {
        objectName: "backShortcut"
        sequence: "Esc"
        enabled: page.visible && Navigator.topScreen === Screens.PasswordHealth
        onActivated: Navigator.back()
    }

    header: AppBar {
        title: "PASSWORD HEALTH"
        showBack: true
    }

    FadeIn {
        objectName: "passwordHealthBody"
        anchors.fill: parent

        ProgressLine {
            objectName: "healthProgress"
            anchors.left: parent.left
            anchors.right: parent.right
            visible: screenState.busy
            Accessible.name: "Checking the passwords"
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 4
            spacing: 0

            Label {
                objectName: "healthSummary"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                // The line keeps its height before the first answer, so the list does not move.
                Layout.minimumHeight: 24
                text: screenState.summary
                font.pixelSize: 16
                color: Theme.bodyText
                wrapMode: Text.Wrap
            }

            ListView {
                id: list
                objectName: "healthList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: screenState.rows
                ScrollBar.vertical: AppScrollBar {
                    Accessible.name: "PASSWORD HEALTH"
                }

                delegate: ListRow {
                    id: row

                    required property int index
                    required property string name
                    required property string username
                    // Qt 6.4's linter knows no 64-bit integer type (qint64); the engine reads it
                    // as a number.
                    required property real iconCode // qmllint disable type
                    required property string reasons

                    objectName: "healthRow_" + index
                    width: ListView.view.width
                    text: name
                    focusPolicy: Qt.TabFocus
                    Accessible.name: name
                    Accessible.description: (username.length > 0 ? username + "\n" : "") + reasons
                    Accessible.onPressAction: row.clicked()
                    EnterKey.onPressed: row.clicked()
                    onClicked: {
                        page.openedAt = list.contentY;
                        screenState.openRow(index);
                    }

                    contentItem: RowLayout {
                        spacing: 16
                        TileIcon {
                            objectName: "rowIcon"
                            iconCode: row.iconCode
                            size: 32
                            color: Theme.onSurfaceVariant
                            Layout.preferredWidth: size
                            Layout.preferredHeight: size
                            Layout.alignment: Qt.AlignTop
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "rowName"
                                Layout.fillWidth: true
                                text: row.name
                                font.pixelSize: 16
                                color: Theme.bodyText
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                            Label {
                                objectName: "rowUsername"
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: row.username
                                font.pixelSize: 14
                                color: Theme.onSurfaceVariant
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                            Label {
                                objectName: "rowReasons"
                                Layout.fillWidth: true
                                text: row.reasons
                                font.pixelSize: 14
                                color: Theme.error
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }
    }
}
