#pragma once

#include <QCoro/QCoroTask>

class QWindow;

// The window-size service of the shell's window. Sizes are pairs of floating-point numbers, width
// and height, in logical pixels.
class WindowSize {
public:
    virtual ~WindowSize() = default;

    // The shell hands its window over once created; requests made before wait for it.
    virtual void attach(QWindow* window) = 0;
    // Sets the window's size; completes when the request has been made.
    virtual QCoro::Task<void> setWindowSize(double width, double height) = 0;
    // Sets the smallest size the owner can make the window.
    virtual QCoro::Task<void> setWindowMinSize(double width, double height) = 0;
};
