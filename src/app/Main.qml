import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    visible: true
    title: "Tessely"
    width: 600
    height: 800
}
