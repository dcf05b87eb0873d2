#pragma once

#include "platform/display/SystemUi.h"

// Desktop windows have no system bars and no orientation: the requests are harmless no-ops.
class DesktopSystemUi : public SystemUi {
public:
    void setTransparentNavigationBar(QWindow&) override {}
    void setEdgeToEdge(QWindow&) override {}
    void setPortraitUpOnly(QWindow&) override {}
};
