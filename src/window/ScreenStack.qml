import QtQuick
import QtQuick.Controls
import Tessely

// The screen stack: a StackView that mirrors the Navigator. Each screen is a fresh
// <screenBase><name>.qml created when it is pushed or put in place and destroyed when it leaves.
// The shell animates the changes; tests switch that off and may show stand-ins for some screens.
StackView {
    id: stack

    property string screenBase: "qrc:/Tessely/screens/"
    // Push, replace and pop animate (the first screen always appears at once).
    property bool animated: true
    // Screens shown in place of the real ones: name -> Component or URL.
    property var substitutes: ({})
    // Navigator ids of the items, bottom first.
    property var ids: []

    function source(name) {
        return substitutes[name] !== undefined ? substitutes[name] : screenBase + name + ".qml";
    }
    // The page on top, when it is the screen with that objectName ("homePage", "tilerPage" …).
    function showing(objectName) {
        return currentItem !== null && currentItem.objectName === objectName;
    }
    function operation(transition) {
        return animated && depth > 0 ? transition : StackView.Immediate;
    }

    Connections {
        target: Navigator
        function onScreenPushed(screen, id) {
            stack.push(stack.source(screen), {}, stack.operation(StackView.PushTransition));
            stack.ids.push(id);
        }
        function onScreenReplaced(screen, id) {
            stack.replace(stack.currentItem, stack.source(screen), {}, stack.operation(StackView.ReplaceTransition));
            stack.ids[stack.ids.length - 1] = id;
        }
        function onScreenPopped(id) {
            if (stack.ids.length === 0 || stack.ids[stack.ids.length - 1] !== id)
                return;
            stack.ids.pop();
            if (stack.depth > 1)
                stack.pop(stack.operation(StackView.PopTransition));
            else
                stack.clear(StackView.Immediate);
        }
    }
}
