#pragma once

#include <QCoro/QCoroTask>

class StoragePermission {
public:
    enum class Status { Granted, Denied, PermanentlyDenied, Restricted, Limited };
    virtual ~StoragePermission() = default;
    virtual QCoro::Task<Status> request() = 0;
    // Shows the application's settings page; does not wait for the owner.
    virtual void openAppSettings() = 0;
};
