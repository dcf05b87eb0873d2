#pragma once

#include "platform/clipboard/Clipboard.h"
#include "platform/colorscheme/ColorSchemeSource.h"
#include "platform/device/Biometrics.h"
#include "platform/device/Haptics.h"
#include "platform/display/SystemUi.h"
#include "platform/display/WindowSize.h"
#include "platform/filechooser/FileChooser.h"
#include "platform/files/FileSteps.h"
#include "platform/location/DataLocation.h"
#include "platform/location/StoragePermission.h"

#include <QString>

// The platform services the shell, the screens and DB use. Each kind of platform has its set of
// implementations, chosen in one table (Services.cpp) for the platform the program runs on; tests
// switch the platform with Platform::setKind() and then call reset() to take that platform's set.
// Tests also install fakes through the setters (not owned; nullptr goes back to the platform's own).
// The platform's implementations are made on first use, on the user-interface thread for those that
// are QObjects, and live for the whole run.
class Services {
public:
    static Haptics& haptics();
    static Clipboard& clipboard();
    static FileChooser& fileChooser();
    static StoragePermission& storagePermission();
    static Biometrics& biometrics();
    // The system's light/dark choice.
    static ColorSchemeSource& colorScheme();
    // The window-size service of the shell's window.
    static WindowSize& windowSize();
    // The file steps of durable writes (used on the database worker thread too).
    static FileSteps& fileSteps();
    // Where the vault's folder is.
    static DataLocation& dataLocation();
    // The system-interface settings of the shell's start-up.
    static SystemUi& systemUi();
    // The phone's shared downloads folder, with a trailing slash.
    static QString downloadsFolder();
    // Starts connecting to the session bus on a thread of its own (Linux), so that the colour scheme
    // and the session's lock signals find it made instead of waiting for it on the start's path.
    static void connectSessionBusEarly();

    static void setHaptics(Haptics* h);
    static void setClipboard(Clipboard* c);
    static void setFileChooser(FileChooser* f);
    static void setStoragePermission(StoragePermission* p);
    static void setBiometrics(Biometrics* b);
    static void setFileSteps(FileSteps* f);
    static void setSystemUi(SystemUi* s);
    static void setDownloadsFolder(const QString& folder);
    // Drops every installed fake and takes the implementations of the platform Platform::kind()
    // names now.
    static void reset();
};
