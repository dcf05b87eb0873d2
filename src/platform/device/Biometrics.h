#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

// A failure reported by the platform's biometric service (no sensor, nothing enrolled, locked out…).
class BiometricPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BiometricOptions {
    bool biometricOnly = true;
    bool useErrorDialogs = true;
    bool stickyAuth = false;
    bool sensitiveTransaction = true;
};

class Biometrics {
public:
    virtual ~Biometrics() = default;
    virtual QCoro::Task<bool> stopAuthentication() = 0;
    // True when the device owner was recognised; throws BiometricPlatformError on a platform error.
    virtual QCoro::Task<bool> authenticate(QString reason, BiometricOptions options) = 0;
};
