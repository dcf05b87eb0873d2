import QtQuick
import QtQuick.Controls
import Tessely

// The shell's screen stack for the keyboard tests: a StackView that mirrors the Navigator with the
// real screen files (as Main.qml does, without transitions), so keys reach real screens.
StackView {
    id: stack

    // Navigator ids of the items, bottom first.
    property var ids: []

    function source(name) {
        return "qrc:/Tessely/screens/" + name + ".qml";
    }
    // The page on top, when it is the screen with that objectName ("homePage", "tilerPage" …).
    function showing(objectName) {
        return currentItem !== null && currentItem.objectName === objectName;
    }

    Connections {
        target: Navigator
        function onScreenPushed(screen, id) {
            stack.push(stack.source(screen), {}, StackView.Immediate);
            stack.ids.push(id);
        }
        function onScreenReplaced(screen, id) {
            stack.replace(stack.currentItem, stack.source(screen), {}, StackView.Immediate);
            stack.ids[stack.ids.length - 1] = id;
        }
        function onScreenPopped(id) {
            if (stack.ids.length === 0 || stack.ids[stack.ids.length - 1] !== id)
                return;
            stack.ids.pop();
            if (stack.depth > 1)
                stack.pop(StackView.Immediate);
            else
                stack.clear(StackView.Immediate);
        }
    }
}
