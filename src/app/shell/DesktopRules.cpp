/*
 * Makes two window-size requests in sequence: the second is issued only once the coroutine resumes
 * from the first.
 */
#include "app/shell/DesktopRules.h"

#include "async/Queued.h"
#include "platform/services/Services.h"

QCoro::Task<void> DesktopRules() {
    WindowSize& service = Services::windowSize();
    auto size = Queue::answer(service.setWindowSize(600.0, 800.0));
    co_await size;
    auto minimum = Queue::answer(service.setWindowMinSize(400.0, 500.0));
    co_await minimum;
}
