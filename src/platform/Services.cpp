/*
 * Holds one process-wide set of platform services, each reached through a pointer that starts at a
 * built-in default and can be swapped by a setter. Getters follow the pointer at each call, so a
 * swap shows at the next call, while a reference obtained earlier still names the previous object.
 */
#include "Services.h"

#include "DesktopFileChooser.h"
#include "DesktopHaptics.h"
#include "DesktopStoragePermission.h"
#include "SystemClipboard.h"
#include "UnavailableBiometrics.h"

namespace {
// The pointers aim at members of this same object, so a copy would still point into the original.
struct Installed {
    DesktopHaptics desktopHaptics;
    SystemClipboard systemClipboard;
    DesktopFileChooser desktopFileChooser;
    DesktopStoragePermission desktopPermission;
    UnavailableBiometrics noBiometrics;

    Haptics* haptics = &desktopHaptics;
    Clipboard* clipboard = &systemClipboard;
    FileChooser* fileChooser = &desktopFileChooser;
    StoragePermission* permission = &desktopPermission;
    Biometrics* biometrics = &noBiometrics;
    QString downloads = QStringLiteral("/storage/emulated/0/Download/");
};

Installed& installed() {
    static Installed services;
    return services;
}
} // namespace

Haptics& Services::haptics() {
    return *installed().haptics;
}
Clipboard& Services::clipboard() {
    return *installed().clipboard;
}
FileChooser& Services::fileChooser() {
    return *installed().fileChooser;
}
StoragePermission& Services::storagePermission() {
    return *installed().permission;
}
Biometrics& Services::biometrics() {
    return *installed().biometrics;
}
QString Services::downloadsFolder() {
    return installed().downloads;
}

// Null brings the default back. The pointer is stored but never deleted, as in the setters below,
// so the caller keeps ownership and the object must outlive its use here.
void Services::setHaptics(Haptics* h) {
    installed().haptics = h ? h : &installed().desktopHaptics;
}
void Services::setClipboard(Clipboard* c) {
    installed().clipboard = c ? c : &installed().systemClipboard;
}
void Services::setFileChooser(FileChooser* f) {
    installed().fileChooser = f ? f : &installed().desktopFileChooser;
}
void Services::setStoragePermission(StoragePermission* p) {
    installed().permission = p ? p : &installed().desktopPermission;
}
void Services::setBiometrics(Biometrics* b) {
    installed().biometrics = b ? b : &installed().noBiometrics;
}
// Taken as given, even when empty; only reset() restores the default folder.
void Services::setDownloadsFolder(const QString& folder) {
    installed().downloads = folder;
}

// Repeats the initial values of Installed, so change both together.
void Services::reset() {
    Installed& s = installed();
    s.haptics = &s.desktopHaptics;
    s.clipboard = &s.systemClipboard;
    s.fileChooser = &s.desktopFileChooser;
    s.permission = &s.desktopPermission;
    s.biometrics = &s.noBiometrics;
    s.downloads = QStringLiteral("/storage/emulated/0/Download/");
}
