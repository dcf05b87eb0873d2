import QtQuick
import QtQuick.Controls
import Tessely

// The screen stack: a StackView that mirrors the Navigator. Each screen (Screens.Home …) is a fresh
// object of its component, created when it is pushed or put in place and destroyed when it leaves.
// The shell animates the changes; tests switch that off and may show stand-ins for some screens.
StackView {
    id: stack

    // A folder of screen files to use instead of the module's own types (tests): <screenBase><name>.qml.
    property string screenBase: ""
    // Push, replace and pop animate (the first screen always appears at once).
    property bool animated: true
    // Screens shown in place of the real ones: name -> Component or URL.
    property var substitutes: ({})
    // Navigator ids of the items, bottom first.
    property var ids: []
    // The components of the screens shown so far, by the screen's name.
    property var components: ({})

    // The component of a screen, by its name (Screens::name: "Home" for Screens.Home): the QML type
    // of that name, read at the screen's first push, so that no screen is read before it is shown.
    function source(name) {
        if (substitutes[name] !== undefined)
            return substitutes[name];
        if (components[name] === undefined)
            components[name] = Qt.createComponent(screenBase !== "" ? screenBase + name + ".qml" : ModuleTypes.url(name));
        return components[name];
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
