#pragma once

#include "platform/display/SystemUi.h"

// The phone's system-interface settings, as far as Qt's own window API reaches (no Android-only
// code): the window asks for the whole screen and reports portrait content. See the .cpp for what
// an Android back-end adds.
class PhoneSystemUi : public SystemUi {
public:
    void setTransparentNavigationBar(QWindow& window) override;
    void setEdgeToEdge(QWindow& window) override;
    void setPortraitUpOnly(QWindow& window) override;
};
