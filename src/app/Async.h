#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>

// Starting work without awaiting it, and the application's handler of unhandled asynchronous errors.
namespace Async {

// Starts `task` detached. An exception that escapes it is handed to the unhandled-error handler
// (one line on stderr by default); the program keeps running.
void fireAndForget(QCoro::Task<void> task);

// Describes the exception in one line (type and message). Messages come from the engine or the
// file system and never contain record values.
QString describe(std::exception_ptr error);

// Reports an exception nobody caught.
void reportUnhandled(std::exception_ptr error);

// Replaces the handler (tests capture reports through it). Passing an empty function restores the
// default, which writes "Unhandled asynchronous error: <description>" to stderr.
using Handler = std::function<void(const QString& description)>;
void setUnhandledHandler(Handler handler);

} // namespace Async
