import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// A modal dialog that is an entry of the Navigator's stack while it is open.
// - A tap outside (or Escape) closes it like its cancelling button: rejected() is emitted, with
//   `dismissing` true while it runs, and dismissedOutside() follows once it has closed, so callers
//   can skip their haptic impulse.
// - When the Navigator replaces it by a screen (dialogDismissed), it closes silently: no signal.
// - A state that decides when it is open binds `requested` to its own flag: the dialog opens
//   while it is true and closes when it turns false; closed any other way meanwhile (a tap
//   outside, Escape, the Navigator), it says closedWhileRequested() so the state can take that
//   as its answer. Beneath the lock screen (LockCover) a dialog refused outright counts as closed;
//   one taken out of the window after it opened comes back when uncovered.
Dialog {
    id: dialog

    // Names the entry on the Navigator's stack ("dialog:<name>").
    property string name
    // The Navigator entry while open, -1 otherwise.
    property int navigatorId: -1
    // True while a tap outside or Escape is closing the dialog.
    readonly property bool dismissing: pressing || escaping

    // The control that takes the keyboard focus as soon as the dialog starts to show (not when its
    // opening transition ends), so keys typed while it opens land there.
    property Item initialFocus: null

    // Set by the lock while the dialog is taken out of the window beneath the lock screen.
    property bool sealed: false

    signal dismissedOutside
    signal closedWhileRequested

    property bool requested: false
    onRequestedChanged: {
        if (requested)
            openAsRequested();
        else
            close();
    }
    // A dialog refused outright (no window to open in, as beneath the lock screen) is not kept for
    // later: the state hears it closed, and the owner asks again.
    // (Told from the event loop: the state's answer changes `requested` again.)
    function openAsRequested() {
        if (!requested)
            return;
        open();
        if (!visible)
            refusedLater.start();
    }
    Timer {
        id: refusedLater
        interval: 0
        onTriggered: {
            if (dialog.requested && !dialog.visible)
                dialog.closedWhileRequested();
        }
    }
    // Opens a dialog built while already requested, unless it has opened meanwhile (the request
    // can open it during its own creation). Once shown, it is never opened a second time from here:
    // a dialog that Escape or a tap outside is closing stays closing.
    Timer {
        id: openLater
        interval: 0
        onTriggered: {
            if (!dialog.visible)
                dialog.openAsRequested();
        }
    }

    property bool pressing: false
    property bool escaping: false
    property bool outsideClose: false
    property bool dismissedByNavigator: false
    // The control that had the keyboard focus by keyboard when the dialog opened; it gets the focus
    // back when the dialog closes, so Tab goes on from where it was.
    property Item keyboardOpener: null

    modal: true
    dim: true
    anchors.centerIn: parent
    closePolicy: Popup.CloseOnPressOutside
    // Never wider or taller than the window leaves room for; content that is taller scrolls or
    // gives way (see the icon picker).
    margins: 16
    width: parent ? Math.min(implicitWidth, parent.width - 2 * margins) : implicitWidth
    height: parent ? Math.min(implicitHeight, parent.height - 2 * margins) : implicitHeight

    // The Material 3 dialog: a raised container with 28 px corners, a headline title, the scrim
    // behind it. The content takes the container's colour as its background (the outlined fields
    // cut their outline with it).
    Material.background: Theme.surfaceContainerHigh
    padding: 24
    topPadding: 16
    bottomPadding: 16

    background: Rectangle {
        objectName: "dialogBackground"
        radius: 28
        color: Theme.surfaceContainerHigh

        ElevationShadow {
            anchors.fill: parent
            anchors.margins: -extent
            z: -1
            elevation: 6
            radius: parent.radius
        }
    }

    // The headline title. Its box takes its height from the font alone, and no width from the text:
    // a title label sized by its own text, together with a content that wraps, made the dialog's
    // implicit height depend on itself whenever the window's width changed (a binding loop).
    header: Item { // qmllint disable deferred-property-id
        objectName: "dialogTitle"
        property alias text: titleLabel.text
        property alias font: titleLabel.font
        property alias color: titleLabel.color

        visible: dialog.title.length > 0
        implicitWidth: 0
        implicitHeight: titleLabel.topPadding + Math.ceil(titleMetrics.height)

        FontMetrics {
            id: titleMetrics
            font: titleLabel.font
        }
        Label {
            id: titleLabel
            anchors.fill: parent
            text: dialog.title
            elide: Label.ElideRight
            leftPadding: 24
            rightPadding: 24
            topPadding: 24
            font.pixelSize: 24
            color: Theme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    // Screen readers name the dialog by its title (Qt 6.4 leaves the dialog itself unnamed).
    Component.onCompleted: {
        background.parent.Accessible.name = Qt.binding(() => dialog.title);
        // Built while already requested (a popup made the first time it is needed): it opens once
        // it has been placed.
        if (requested && !visible)
            openLater.start();
    }

    Overlay.modal: Rectangle {
        objectName: "scrim"
        color: Theme.scrim
        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
    }

    onAboutToShow: {
        openLater.stop();
        outsideClose = false;
        dismissedByNavigator = false;
        const focused = dialog.parent ? dialog.parent.Window.activeFocusItem : null;
        keyboardOpener = focused && focused.visualFocus === true ? focused : null;
        // Tab goes through the content first, then the buttons under it (the dialog places its
        // footer before the content among its children).
        if (footer && contentItem)
            FocusOrder.keepInListOrder(footer, contentItem, null);
        if (navigatorId < 0)
            navigatorId = Navigator.openDialog(name);
        if (initialFocus)
            initialFocus.forceActiveFocus(Qt.PopupFocusReason);
    }
    // The stack entry goes as soon as the dialog starts closing, not after its exit transition, so
    // the screen beneath is the top again at once.
    onAboutToHide: {
        outsideClose = dismissing && !dismissedByNavigator;
        const id = navigatorId;
        navigatorId = -1;
        if (id >= 0)
            Navigator.closeDialog(id);
    }
    onClosed: {
        const opener = keyboardOpener;
        keyboardOpener = null;
        if (opener && opener.visible && opener.enabled && !dismissedByNavigator)
            opener.forceActiveFocus(Qt.TabFocusReason);
        if (outsideClose) {
            outsideClose = false;
            dismissedOutside();
        }
        if (requested)
            closedWhileRequested();
    }

    // A press that closes the dialog is outside it: the popup closes during the press, while
    // presses inside act on release.
    Connections {
        target: dialog.Overlay.overlay
        enabled: dialog.visible
        function onPressed() {
            dialog.pressing = true;
        }
        function onReleased() {
            dialog.pressing = false;
        }
    }

    // Escape closes it like a tap outside (also while it is still opening), and not while nothing may
    // close it (NoAutoClose), nor while it is sealed beneath the lock screen.
    Shortcut {
        sequence: "Esc"
        enabled: dialog.visible && !dialog.sealed && dialog.navigatorId >= 0 && dialog.closePolicy !== Popup.NoAutoClose
        onActivated: {
            dialog.escaping = true;
            dialog.reject();
            dialog.escaping = false;
        }
    }

    Connections {
        target: Navigator
        function onDialogDismissed(id) {
            if (id === dialog.navigatorId) {
                dialog.dismissedByNavigator = true;
                dialog.navigatorId = -1;
                dialog.close();
            }
        }
    }
}
