#pragma once

// One light haptic impulse. Does nothing on desktop.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void lightImpact() = 0;
};
