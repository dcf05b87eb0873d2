/*
 * Runs coroutines nobody awaits without losing their errors. fireAndForget wraps the task in
 * guarded, whose catch passes any exception to reportUnhandled; that turns it into text and gives
 * it to the installed handler, or to stderr when there is none.
 */
#include "Async.h"

#include <QDebug>

#include <cstdio>
#include <stdexcept>
#include <typeinfo>

namespace Async {
namespace {

Handler& handler() {
    static Handler h;
    return h;
}

QCoro::Task<void> guarded(QCoro::Task<void> task) {
    try {
        co_await task;
    } catch (...) {
        reportUnhandled(std::current_exception());
    }
}

} // namespace

void fireAndForget(QCoro::Task<void> task) {
    // The guard coroutine starts at once and owns the task; dropping its handle keeps it running.
    guarded(std::move(task));
}

QString describe(std::exception_ptr error) {
    try {
        // Rethrowing is how an exception_ptr is inspected, so the pointer must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()), QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void reportUnhandled(std::exception_ptr error) {
    const QString text = describe(error);
    if (handler()) {
        handler()(text);
        return;
    }
    std::fprintf(stderr, "Unhandled asynchronous error: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void setUnhandledHandler(Handler h) { handler() = std::move(h); }

} // namespace Async
