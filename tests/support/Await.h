/*
 * Lets a plain function wait for a coroutine. awaitTask() starts drive(), which awaits the task
 * and leaves its value or exception in a State on awaitTask()'s stack. If the task is still
 * unfinished, a nested event loop runs until drive() or the timer quits it.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <exception>
#include <optional>
#include <type_traits>

// Runs the event loop until a task finishes and hands back its result, re-throwing its exception.
// For tests and benchmarks, which drive coroutines from plain functions.
namespace AwaitDetail {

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

} // namespace AwaitDetail

template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 60000) {
    AwaitDetail::State<T> state;
    auto driver = AwaitDetail::drive(std::move(task), &state);
    // A task that never suspends is finished by now, and no loop may be entered: nothing would
    // quit it before the timeout.
    if (!state.done) {
        QEventLoop loop;
        state.loop = &loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        loop.exec();
        state.loop = nullptr;
        // Ends the process instead of returning, since drive() still holds a pointer to `state`,
        // which a return would destroy.
        if (!state.done)
            qFatal("awaitTask: the task did not finish within %d ms", timeoutMs);
    }
    if (state.error)
        std::rethrow_exception(state.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state.value);
}
