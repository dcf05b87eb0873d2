import QtQuick

// A Page of its own is never named here: only in comments, strings and after a dot.
Item {
    property string title: "Page"
    property var meter: Meter {}
    readonly property int kind: Gadget.Page

    /* Page */
    LowButton {}
}
