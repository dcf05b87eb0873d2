#include "platform/services/Services.h"

#include "platform/clipboard/AndroidClipboard.h"
#include "platform/clipboard/SystemClipboard.h"
#include "platform/colorscheme/PaletteColorScheme.h"
#include "platform/device/DesktopHaptics.h"
#include "platform/device/UnavailableBiometrics.h"
#include "platform/display/DesktopSystemUi.h"
#include "platform/display/DesktopWindowSize.h"
#include "platform/display/PhoneSystemUi.h"
#include "platform/filechooser/DesktopFileChooser.h"
#include "platform/filechooser/SealedFileChooser.h"
#include "platform/files/PortableFileSteps.h"
#include "platform/location/AppDataLocation.h"
#include "platform/location/DesktopStoragePermission.h"
#include "platform/location/WorkingDirectoryLocation.h"
#include "platform/services/Platform.h"

#ifdef Q_OS_UNIX
#include "platform/files/PosixFileSteps.h"
#endif
#ifdef TESSELY_HAS_DBUS
#include "platform/colorscheme/SystemColorScheme.h"
#include "platform/filechooser/PortalFileChooser.h"

#include <QThreadPool>
#endif

#include <optional>

namespace {

// The one instance of an implementation, made on first use and kept for the whole run (never
// destroyed: nothing of it runs after the application object is gone).
template <class Interface, class Implementation> Interface& one() {
    static Implementation* instance = new Implementation();
    return *instance;
}

#ifdef Q_OS_UNIX
using NativeFileSteps = PosixFileSteps;
#else
using NativeFileSteps = PortableFileSteps;
#endif

#ifdef Q_OS_ANDROID
using NativeClipboard = AndroidClipboard;
#else
using NativeClipboard = SystemClipboard;
#endif

#ifdef TESSELY_HAS_DBUS
// The freedesktop portal's preference, the palette where no portal answers.
using LinuxColorScheme = SystemColorScheme;
// The system's chooser through the desktop portal, Tessely's own dialog where there is none.
FileChooser& linuxFileChooser() {
    static PortalFileChooser* chooser =
        new PortalFileChooser(QDBusConnection::sessionBus(), one<FileChooser, DesktopFileChooser>());
    return *chooser;
}
#else
using LinuxColorScheme = PaletteColorScheme;
FileChooser& linuxFileChooser() {
    return one<FileChooser, DesktopFileChooser>();
}
#endif

// What one kind of platform uses.
struct Implementations {
    Haptics& (*haptics)();
    Clipboard& (*clipboard)();
    FileChooser& (*fileChooser)();
    StoragePermission& (*storagePermission)();
    Biometrics& (*biometrics)();
    ColorSchemeSource& (*colorScheme)();
    WindowSize& (*windowSize)();
    FileSteps& (*fileSteps)();
    DataLocation& (*dataLocation)();
    SystemUi& (*systemUi)();
    const char* downloadsFolder;
};

// The one table of the platforms' implementations. Where phones take a desktop class, the phone
// back-end (vibration, the storage permission, the system's file chooser, biometrics) is an
// Android port's to add; until then the desktop one stands in.
Implementations implementationsFor(Platform::Kind kind) {
    const bool desktop = kind == Platform::Kind::Windows || kind == Platform::Kind::Linux;
    const bool phone = kind == Platform::Kind::Android;
    return {
        .haptics = &one<Haptics, DesktopHaptics>,
        .clipboard = &one<Clipboard, NativeClipboard>,
        .fileChooser =
            kind == Platform::Kind::Linux ? &linuxFileChooser : &one<FileChooser, DesktopFileChooser>,
        .storagePermission = &one<StoragePermission, DesktopStoragePermission>,
        .biometrics = &one<Biometrics, UnavailableBiometrics>,
        .colorScheme = kind == Platform::Kind::Linux ? &one<ColorSchemeSource, LinuxColorScheme>
                                                     : &one<ColorSchemeSource, PaletteColorScheme>,
        .windowSize = &one<WindowSize, DesktopWindowSize>,
        .fileSteps = &one<FileSteps, NativeFileSteps>,
        .dataLocation =
            desktop ? &one<DataLocation, WorkingDirectoryLocation> : &one<DataLocation, AppDataLocation>,
        .systemUi = phone ? &one<SystemUi, PhoneSystemUi> : &one<SystemUi, DesktopSystemUi>,
        .downloadsFolder = "/storage/emulated/0/Download/",
    };
}

struct State {
    // Fakes installed by tests; nullptr: the platform's own.
    Haptics* haptics = nullptr;
    Clipboard* clipboard = nullptr;
    FileChooser* fileChooser = nullptr;
    StoragePermission* storagePermission = nullptr;
    Biometrics* biometrics = nullptr;
    FileSteps* fileSteps = nullptr;
    SystemUi* systemUi = nullptr;
    std::optional<QString> downloadsFolder;
    // Chosen before main() runs, so for the platform the program was built for.
    Implementations platform = implementationsFor(Platform::kind());
};

State g_state;

template <class Interface> Interface& pick(Interface* installed, Interface& (*platform)()) {
    return installed ? *installed : platform();
}

} // namespace

Haptics& Services::haptics() {
    return pick(g_state.haptics, g_state.platform.haptics);
}
Clipboard& Services::clipboard() {
    return pick(g_state.clipboard, g_state.platform.clipboard);
}
FileChooser& Services::fileChooser() {
    // Every question goes through the seal, fakes' included.
    static SealedFileChooser sealed;
    sealed.setInner(&pick(g_state.fileChooser, g_state.platform.fileChooser));
    return sealed;
}
StoragePermission& Services::storagePermission() {
    return pick(g_state.storagePermission, g_state.platform.storagePermission);
}
Biometrics& Services::biometrics() {
    return pick(g_state.biometrics, g_state.platform.biometrics);
}
ColorSchemeSource& Services::colorScheme() {
    return g_state.platform.colorScheme();
}
WindowSize& Services::windowSize() {
    return g_state.platform.windowSize();
}
FileSteps& Services::fileSteps() {
    return pick(g_state.fileSteps, g_state.platform.fileSteps);
}
DataLocation& Services::dataLocation() {
    return g_state.platform.dataLocation();
}
SystemUi& Services::systemUi() {
    return pick(g_state.systemUi, g_state.platform.systemUi);
}
QString Services::downloadsFolder() {
    return g_state.downloadsFolder.value_or(QString::fromLatin1(g_state.platform.downloadsFolder));
}

void Services::connectSessionBusEarly() {
#ifdef TESSELY_HAS_DBUS
    if (Platform::kind() != Platform::Kind::Linux)
        return;
    // Qt keeps the connection for the whole run: later calls on any thread take the same one, or
    // wait for this one to be made.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
#endif
}

void Services::setHaptics(Haptics* h) {
    g_state.haptics = h;
}
void Services::setClipboard(Clipboard* c) {
    g_state.clipboard = c;
}
void Services::setFileChooser(FileChooser* f) {
    g_state.fileChooser = f;
}
void Services::setStoragePermission(StoragePermission* p) {
    g_state.storagePermission = p;
}
void Services::setBiometrics(Biometrics* b) {
    g_state.biometrics = b;
}
void Services::setFileSteps(FileSteps* f) {
    g_state.fileSteps = f;
}
void Services::setSystemUi(SystemUi* s) {
    g_state.systemUi = s;
}
void Services::setDownloadsFolder(const QString& folder) {
    g_state.downloadsFolder = folder;
}

void Services::reset() {
    g_state = State{};
}
