#pragma once

class QWindow;

// The system-interface settings the shell asks for at start-up, in this order, before its window
// is shown: a transparent system navigation bar, content drawn edge to edge (under the system
// bars), and the portrait-up orientation only. They show on phones; desktop systems ignore them.
class SystemUi {
public:
    virtual ~SystemUi() = default;
    virtual void setTransparentNavigationBar(QWindow& window) = 0;
    virtual void setEdgeToEdge(QWindow& window) = 0;
    virtual void setPortraitUpOnly(QWindow& window) = 0;
};
