// Awaits a task that never finishes, the way every test blocks on a task, with the time-out given:
//
//   never_finishing_task <timeout ms>
//
// It prints the place of the await first; the await must then end the process with a message naming
// that place and the time-out, and the line after it is never reached.

#include "Await.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

#include <cstdio>
#include <cstdlib>

namespace {
// Waits for a signal nobody emits.
QCoro::Task<int> never(QObject* silent) {
    co_await qCoro(silent, &QObject::objectNameChanged);
    co_return 1;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: never_finishing_task <timeout ms>\n");
        return 2;
    }
    QObject silent;
    std::fprintf(stderr, "awaiting at never_finishing_task.cpp:%d\n", __LINE__ + 1);
    const int result = awaitTask(never(&silent), std::atoi(argv[1]));
    std::fprintf(stderr, "the await returned %d\n", result);
    return 0;
}
