import QtQuick

// A popup (dialog or menu) that is built the first time it is needed, so a screen that never shows
// it pays neither for building it nor for loading its type. `item` is null until then.
QtObject {
    id: lazy

    // The popup's QML file, and the properties it starts with (Qt.binding(...) values stay bound).
    property url source
    property var properties: ({})
    // The item the popup is placed in (the screen, or a field for its menu).
    property Item parentItem
    property var item: null

    function get() {
        if (!item) {
            const component = Qt.createComponent(source);
            if (component.status !== Component.Ready) {
                console.error(component.errorString());
                return null;
            }
            item = component.createObject(parentItem, properties);
        }
        return item;
    }

    function open() {
        const popup = get();
        if (popup)
            popup.open();
    }
}
