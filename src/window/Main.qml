import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The shell: one window for the whole run. The screen stack mirrors the Navigator's screens; each
// screen is a fresh object of its QML type, created on push and destroyed when it leaves. Messages
// float above the StackView, so a message shown while a screen closes is seen over the next one.
ApplicationWindow {
    id: window

    title: "Tessely"
    // AppShell shows the window once the system-interface settings are made.

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    // Titles, labels and icons in the on-surface colour; running text (dialog messages, typed text)
    // takes Theme.bodyText.
    Material.foreground: Theme.onSurface
    font.family: Theme.fontFamily
    // Buttons show their texts exactly as written (the Material style would capitalise them).
    font.capitalization: Font.MixedCase
    color: Theme.surface

    // A folder of screen files instead of the module's screens (tests point it at screens of their own).
    property alias screenBase: stack.screenBase
    // Set by AppShell once the first frame is out: the parts that frame never shows are made then.
    property bool partsWanted: false

    ScreenStack {
        id: stack
        objectName: "screenStack"
        anchors.fill: parent
        focus: true
    }

    // The platform's back action goes through the Navigator, which refuses it on Login and Register.
    Shortcut {
        // The linter of Qt 6.4 cannot look up QtQuick's StandardKey (the keys of the QKeySequence
        // value type) by name; the engine can.
        sequences: [StandardKey.Back, "Back"] // qmllint disable unqualified
        onActivated: Navigator.back()
    }

    Loader {
        objectName: "shellParts"
        anchors.fill: parent
        active: window.partsWanted
        // Named by its type's file, so that its types are read when it is made, not before the first
        // frame.
        Component.onCompleted: setSource(ModuleTypes.url("ShellParts"), {
            vault: stack
        })
    }
}
