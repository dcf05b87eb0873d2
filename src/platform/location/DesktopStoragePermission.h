#pragma once

#include "platform/location/StoragePermission.h"

// Desktop systems have no storage permission: it is always granted and there is no settings page.
class DesktopStoragePermission : public StoragePermission {
public:
    QCoro::Task<Status> request() override { co_return Status::Granted; }
    void openAppSettings() override {}
};
