/*
 * Requests a 600 by 800 window, then a 400 by 500 minimum.
 */
#include "DesktopRules.h"

#include "WindowSize.h"

QCoro::Task<void> DesktopRules() {
    auto size = WindowSize::instance()->setWindowSize(600.0, 800.0);
    co_await size;
    auto minimum = WindowSize::instance()->setWindowMinSize(400.0, 500.0);
    co_await minimum;
}
