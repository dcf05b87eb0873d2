import QtQuick
import QtQuick.Controls

// A text button that Enter/Return presses as well as Space (Qt's buttons take only Space), so a
// button that has the keyboard focus acts on either key like a click.
Button {
    id: button

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        event.accepted = true;
        if (!event.isAutoRepeat)
            button.clicked();
    }
}
