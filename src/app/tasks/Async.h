#pragma once

#include "async/LifetimeEnded.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

// Starting work without awaiting it, and the application's handler of unhandled asynchronous errors.
namespace Async {

// Reports an exception nobody caught: the handler's line, and a short plain message through the
// Messenger (FailureText: the action and why, never a path, a field value or a password). This is
// the one place where storage and file errors reach the screen.
void reportUnhandled(std::exception_ptr error, const QString& failedAction = QString());

namespace detail {
// Owns the task, awaits it and drops its result; what escapes goes to reportUnhandled.
template <typename T> QCoro::Task<void> guarded(QCoro::Task<T> task, QString failedAction) {
    try {
        co_await task;
    } catch (const LifetimeEnded& ended) {
        // Its object went away while it waited: nothing is left to do, but a failure of the awaited
        // work is still one.
        if (ended.failure())
            reportUnhandled(ended.failure(), failedAction);
    } catch (...) {
        reportUnhandled(std::current_exception(), failedAction);
    }
}
} // namespace detail

// Starts `task` detached; its result, if any, is dropped. An exception that escapes it is handed to
// the unhandled-error handler (one line on stderr by default) and shown to the owner; the program
// keeps running. `failedAction` names what failed in the on-screen message ("Could not save");
// empty means a general wording. A task whose object was destroyed while it waited (LifetimeEnded)
// ends quietly.
template <typename T> void fireAndForget(QCoro::Task<T> task, const QString& failedAction = QString()) {
    // The guard coroutine starts at once and owns the task; dropping its handle keeps it running.
    detail::guarded(std::move(task), failedAction);
}

// Describes the exception in one line (type and message). Messages come from the engine or the
// file system and never contain record values.
QString describe(std::exception_ptr error);

// The line the default handler writes for `error`: "Failed (shown to the owner): <description>"
// for a failure the on-screen message explains (a full disk, a locked vault, a refused file),
// "Unhandled asynchronous error: <description>" for anything else.
QString logLine(std::exception_ptr error);

// Replaces the handler (tests capture reports through it). Passing an empty function restores the
// default, which writes logLine(error) to stderr.
using Handler = std::function<void(const QString& description)>;
void setUnhandledHandler(Handler handler);

} // namespace Async
