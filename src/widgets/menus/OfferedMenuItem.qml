import QtQuick
import QtQuick.Controls

// A menu entry shown only while `offered`: otherwise it is hidden, takes no room, cannot be
// reached by the keyboard and is not in the accessibility tree. An AppMenuItem: its feedback draws
// in the right place under the software scene graph too.
AppMenuItem {
    property bool offered: true

    visible: offered
    enabled: offered
    height: offered ? implicitHeight : 0
    Accessible.name: text
    Accessible.ignored: !offered
}
