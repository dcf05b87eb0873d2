import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessely

// The password generator panel: three character-class rows, the length slider, Generate and, for
// Register, a divider. The settings live in `generator` (owned by the host screen's state); the
// host runs the generation on generateClicked() and writes the result into its fields.
ColumnLayout {
    id: panel

    required property PasswordGenerator generator
    // Register passes its useHaptic; the tile editor always fires.
    property bool hapticEnabled: true
    property bool showDivider: false
    // The slider's value label while it is in use.
    readonly property string lengthLabel: "Length: " + Math.round(generator?.passwordLength ?? 0)

    signal generateClicked

    spacing: 0

    component OptionRow: ListRow {
        id: row

        required property string title
        required property string subtitle
        required property bool on
        signal flip

        Layout.fillWidth: true
        text: title
        // Reached by Tab (a click does not take the focus); Space or Enter flips it.
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.CheckBox
        Accessible.name: title
        Accessible.description: subtitle
        Accessible.checkable: true
        Accessible.checked: on
        onClicked: row.flip()
        EnterKey.onPressed: row.clicked()

        contentItem: RowLayout {
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: row.title
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: row.subtitle
                    font.pixelSize: 14
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
            AppCheckBox {
                objectName: "checkBox"
                checked: row.on
                // The generator decides; the box never flips itself. (A box that is not checkable
                // would reach screen readers as a plain button.)
                nextCheckState: function () {
                    return checkState;
                }
                focusPolicy: Qt.NoFocus
                Accessible.name: row.title
                onClicked: row.flip()
            }
        }
    }

    OptionRow {
        objectName: "uppercaseRow"
        title: "Uppercase"
        subtitle: "Includes uppercase letters."
        on: panel.generator?.includeUppercase ?? false
        onFlip: {
            Haptic.fire(panel.hapticEnabled);
            panel.generator.includeUppercase = !panel.generator.includeUppercase;
        }
    }
    OptionRow {
        objectName: "numbersRow"
        title: "Numbers"
        subtitle: "Includes numbers."
        on: panel.generator?.includeNumbers ?? false
        onFlip: {
            Haptic.fire(panel.hapticEnabled);
            panel.generator.includeNumbers = !panel.generator.includeNumbers;
        }
    }
    OptionRow {
        objectName: "symbolsRow"
        title: "Symbols"
        subtitle: "Includes symbols. !(@}{#*[]>?})."
        on: panel.generator?.includeSymbols ?? false
        onFlip: {
            Haptic.fire(panel.hapticEnabled);
            panel.generator.includeSymbols = !panel.generator.includeSymbols;
        }
    }

    Slider {
        id: slider
        objectName: "lengthSlider"
        Layout.fillWidth: true
        from: panel.generator?.minimumLength ?? 3
        to: panel.generator?.maximumLength ?? 32
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: panel.generator?.passwordLength ?? from
        Accessible.name: panel.lengthLabel
        // The handle with its hover, focus and press feedback on a disc around it (see StateLayer).
        handle: Item {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + (slider.availableHeight - height) / 2
            implicitWidth: 20
            implicitHeight: 20

            StateLayer {
                anchors.centerIn: parent
                width: 40
                height: 40
                radius: 20
                color: Theme.primary
                hovered: slider.hovered
                focused: slider.visualFocus
                pressed: slider.pressed
                enabled: slider.enabled
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: slider.enabled ? Theme.primary : Theme.disabledContent
            }
        }
        // Every change of the value by the user is one use of the control.
        onMoved: {
            if (panel.generator.passwordLength === value)
                return;
            Haptic.fire(panel.hapticEnabled);
            panel.generator.passwordLength = value;
        }

        AppToolTip {
            objectName: "lengthToolTip"
            parent: slider.handle
            visible: slider.pressed
            text: panel.lengthLabel
        }
    }

    AppButton {
        objectName: "generateButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 150
        Layout.preferredHeight: 50
        text: "Generate"
        font.capitalization: Font.MixedCase
        flat: true
        Accessible.name: text
        onClicked: {
            Haptic.fire(panel.hapticEnabled);
            // Keyboard focus leaves whatever control holds it before the fields are rewritten.
            if (Window.activeFocusItem)
                Window.activeFocusItem.focus = false;
            panel.generateClicked();
        }
    }

    Rectangle {
        objectName: "divider"
        visible: panel.showDivider
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.preferredHeight: 1
        color: panel.Material.dividerColor
    }
}
