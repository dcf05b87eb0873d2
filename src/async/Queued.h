#pragma once

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// How to await, in this code base (two rules; each broke a build that looked right):
//
// 1. Name the awaitable, then await it: two statements, never a lambda inside the co_await.
//        auto future = DbWorker::post<QList<User>>([](DbConnection& c) { ... });
//        co_return co_await future; // post() hands back a Queued
//    g++ 12 destroys a capturing lambda written inside a co_await expression twice (heap
//    corruption; the ASan build reports it as a use-after-free), so `co_await run([x] {...})` is
//    never written here.
// 2. Await a QFuture only through Queued below, never with QCoro's own `co_await future`. QCoro
//    does not suspend on a future that has already finished, so the code after the co_await would
//    sometimes run inline, inside the caller (during QML construction, say), and sometimes later;
//    Queued always resumes from the event loop, so the order of continuations never depends on
//    timing.
// And: a member coroutine awaits through Lifetime::guarded (Lifetime.h), so nothing after a co_await
// runs against an object destroyed meanwhile; a task nobody awaits is started through
// Async::fireAndForget, which reports an escaping exception instead of QCoro dropping it.
//
// Awaits work that answers from elsewhere (the database worker, the preferences store, a platform
// service) and always resumes the awaiting coroutine from the event loop of its own thread: never
// inline, not even when the answer is there before the co_await. Code after the co_await therefore
// runs after everything the current turn of the event loop still does, on every run alike, so a
// flow's printed lines come in one order however fast the answer is.
//
//     auto rows = Queued<QList<User>>(future);
//     QList<User> users = co_await rows;
//
// The answer's exception is re-thrown at the co_await. A future that ends without a result (its
// promise abandoned) fails with std::runtime_error instead of crashing the awaiting coroutine.
template <typename T> class Queued {
public:
    explicit Queued(QFuture<T> future) : m_future(std::move(future)) {}

    QFuture<T> future() const { return m_future; }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        // A watcher tells of a finished future through a posted event, also when the future has
        // finished already: the resumption always comes from the event loop.
        auto* watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, awaiting]() {
            // Copied first: disconnecting drops this slot, and the coroutine may run for long.
            QFutureWatcher<T>* const done = watcher;
            const std::coroutine_handle<> next = awaiting;
            done->disconnect();
            done->deleteLater();
            next.resume();
        });
        watcher->setFuture(m_future);
    }

    T await_resume() {
        m_future.waitForFinished(); // re-throws the answer's exception
        if constexpr (std::is_void_v<T>) {
            if (m_future.isCanceled())
                throw std::runtime_error("the awaited work was abandoned");
        } else {
            if (m_future.resultCount() == 0)
                throw std::runtime_error("the awaited work was abandoned");
            return m_future.result();
        }
    }

private:
    QFuture<T> m_future;
};

namespace Queue {

// Resumes on the next turn of the event loop.
inline Queued<void> nextTurn() {
    return Queued<void>(QtFuture::makeReadyFuture());
}

// A task's answer (result or exception), handed on from the event loop: for services whose
// implementations may answer at once (fakes, systems without the service) or later.
template <typename T> QCoro::Task<T> answer(QCoro::Task<T> task) {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            result.emplace(true);
        } else {
            result.emplace(co_await task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    auto turn = nextTurn();
    co_await turn;
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*result);
}

} // namespace Queue
