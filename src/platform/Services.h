#pragma once

#include "Biometrics.h"
#include "Clipboard.h"
#include "FileChooser.h"
#include "Haptics.h"
#include "StoragePermission.h"

#include <QString>

// The platform services the screens and DB use. The real desktop implementations are installed by
// default; tests install fakes (the Services do not own what is installed through a setter).
class Services {
public:
    static Haptics& haptics();
    static Clipboard& clipboard();
    static FileChooser& fileChooser();
    static StoragePermission& storagePermission();
    static Biometrics& biometrics();
    // The phone's shared downloads folder, with a trailing slash.
    static QString downloadsFolder();

    static void setHaptics(Haptics* h);
    static void setClipboard(Clipboard* c);
    static void setFileChooser(FileChooser* f);
    static void setStoragePermission(StoragePermission* p);
    static void setBiometrics(Biometrics* b);
    static void setDownloadsFolder(const QString& folder);
    // Back to the real implementations.
    static void reset();
};
