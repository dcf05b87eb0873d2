#pragma once

#include "platform/device/Haptics.h"

// Desktop machines have no vibration motor: the impulse does nothing.
class DesktopHaptics : public Haptics {
public:
    void lightImpact() override {}
};
