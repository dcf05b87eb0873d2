pragma ComponentBehavior: Bound
// Bound: the delegate below reaches ids of this file. Qt 6.4 builds bound delegates of views and
// Repeaters, but refuses a bound component in a Loader or a list's header or footer: keep those
// out of this file.

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessely

// The always-running indeterminate progress bar at the top of Register and Login. It looks and
// moves like the Material style's own (a 4 px track of the accent colour at 25 % and two accent
// segments sliding across it, 1,240 ms each on an out-cubic curve, the second 520 ms behind), but
// it is stepped by a ProgressClock a few times a second instead of on every display frame, so an
// idle screen repaints a 4 px strip now and then rather than the whole window at the refresh rate.
ProgressBar {
    id: control

    indeterminate: true
    // Where the line is in its cycle (ms); it keeps moving while the bar is shown.
    readonly property int time: clock.time

    // Ids make this content built at once instead of deferred (the linter's note), as meant: it
    // replaces the style's content, which is then never built.
    contentItem: Item { // qmllint disable deferred-property-id
        id: line

        implicitHeight: 4
        scale: control.mirrored ? -1 : 1

        readonly property int slide: 1240
        readonly property int pause: 520

        ProgressClock {
            id: clock
            cycle: line.slide + line.pause
            framesPerSecond: 20
            running: control.visible && control.indeterminate
        }

        Repeater {
            model: 2

            Rectangle {
                required property int index
                // 0 .. 1 through this segment's slide; the second starts one pause later.
                readonly property real progress: Math.min(1, Math.max(0, (clock.time - index * line.pause) / line.slide))
                readonly property real eased: 1 - Math.pow(1 - progress, 3)

                x: eased * line.width
                y: (line.height - height) / 2
                width: eased * (line.width - x)
                height: 4
                antialiasing: true
                color: control.Material.accentColor
                visible: control.indeterminate
            }
        }
    }
}
