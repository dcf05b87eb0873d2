#include "platform/display/PhoneSystemUi.h"

#include <QWindow>

void PhoneSystemUi::setTransparentNavigationBar(QWindow&) {
    // Qt 6.4 has no call for the colour of the system bars. An Android back-end sets it on the
    // activity's window on the Android main thread
    // (QNativeInterface::QAndroidApplication::runOnAndroidMainThread, then through JNI
    // Window.setNavigationBarColor(Color.TRANSPARENT), and on Android 10 and later
    // Window.setNavigationBarContrastEnforced(false) so the system adds no scrim of its own).
}

void PhoneSystemUi::setEdgeToEdge(QWindow& window) {
    // The window covers the whole screen, the areas under the status and navigation bars included.
    window.setFlag(Qt::MaximizeUsingFullscreenGeometryHint, true);
}

void PhoneSystemUi::setPortraitUpOnly(QWindow& window) {
    // The content is laid out for portrait, upright. Qt 6 has no call that locks the screen's
    // rotation: an Android build fixes it in its manifest (android:screenOrientation="portrait" on
    // the activity), or an Android back-end calls Activity.setRequestedOrientation(
    // ActivityInfo.SCREEN_ORIENTATION_PORTRAIT) through JNI.
    window.reportContentOrientationChange(Qt::PortraitOrientation);
}
