#pragma once

#include "platform/device/Biometrics.h"

// Systems without a biometric service: every request fails with a platform error.
class UnavailableBiometrics : public Biometrics {
public:
    QCoro::Task<bool> stopAuthentication() override { co_return true; }
    QCoro::Task<bool> authenticate(QString, BiometricOptions) override {
        throw BiometricPlatformError("no biometric service on this system");
        co_return false;
    }
};
