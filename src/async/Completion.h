#pragma once

#include "async/Queued.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <type_traits>
#include <utility>

// A one-shot bridge from a callback or a signal to a coroutine: wait() is awaited by the coroutine,
// complete() (from wherever the answer arrives) resumes it. Copies share one completion. The first
// completion counts; later ones are ignored. When the last copy goes away unanswered it completes
// itself (a default value for a result type), so no waiter is ever left on a promise that never
// finishes (awaiting an abandoned QFuture crashes in QCoro 0.8).
template <typename T = void> class Completion {
public:
    Completion() : m_state(std::make_shared<State>()) {}

    bool done() const { return m_state->done; }

    QFuture<T> future() const { return m_state->promise.future(); }

    // Waits for the answer, resuming from the event loop (see Queued). A waiter does not keep the
    // completion alive: when every copy is gone unanswered, it resumes with the default.
    QCoro::Task<T> wait() const { return waitFor(future()); }

    template <typename U = T, typename = std::enable_if_t<std::is_void_v<U>>> void complete() {
        if (m_state->done)
            return;
        m_state->done = true;
        m_state->promise.finish();
    }

    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>> void complete(U value) {
        if (m_state->done)
            return;
        m_state->done = true;
        m_state->promise.addResult(std::move(value));
        m_state->promise.finish();
    }

private:
    struct State {
        State() { promise.start(); }
        ~State() {
            if (done)
                return;
            if constexpr (!std::is_void_v<T>)
                promise.addResult(T{});
            promise.finish();
        }
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        QPromise<T> promise;
        bool done = false;
    };

    static QCoro::Task<T> waitFor(QFuture<T> future) {
        auto answered = Queued<T>(std::move(future));
        if constexpr (std::is_void_v<T>) {
            co_await answered;
        } else {
            co_return co_await answered;
        }
    }

    std::shared_ptr<State> m_state;
};
