#pragma once

#include <QCoro/QCoroTask>

// Desktop only: sets the window to 600×800, waits for that request, then sets its minimum size to
// 400×500. Started without being awaited; the sizes apply while the shell starts.
QCoro::Task<void> DesktopRules();
