#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <exception>
#include <optional>
#include <source_location>
#include <type_traits>

// Runs the event loop until a task finishes and hands back its result, re-throwing its exception.
// For tests and benchmarks, which drive coroutines from plain functions; the only way they block on
// a task.
//
// A task that does not finish within `timeoutMs` ends the process with a message naming the place
// that awaited it (file, line, function) and the time-out, instead of hanging until the test
// runner kills it. The process ends because the unfinished task still refers to this call's frame
// and to whatever the test set up, so nothing after it could be trusted.
namespace AwaitDetail {

inline constexpr int defaultTimeoutMs = 60000;

template <typename T> struct State {
    // An optional cannot hold void, so a bool takes the place of the value for such tasks.
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T> QCoro::Task<void> drive(QCoro::Task<T> task, State<T>* state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            state->value = true;
        } else {
            state->value = co_await task;
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

[[noreturn]] inline void timedOut(const std::source_location& where, int timeoutMs) {
    qFatal("awaitTask: timed out: the task awaited at %s:%u in %s did not finish within %d ms",
           where.file_name(), unsigned(where.line()), where.function_name(), timeoutMs);
}

} // namespace AwaitDetail

template <typename T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = AwaitDetail::defaultTimeoutMs,
            std::source_location where = std::source_location::current()) {
    AwaitDetail::State<T> state;
    auto driver = AwaitDetail::drive(std::move(task), &state);
    if (!state.done) {
        QEventLoop loop;
        state.loop = &loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        loop.exec();
        state.loop = nullptr;
        if (!state.done)
            AwaitDetail::timedOut(where, timeoutMs);
    }
    if (state.error)
        std::rethrow_exception(state.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state.value);
}
