#pragma once

#include "async/LifetimeEnded.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <optional>
#include <utility>

// Ties a member coroutine's continuation to its object. A coroutine resumes after its co_await even
// when the object it belongs to was destroyed meanwhile; awaiting through guarded() instead throws
// LifetimeEnded at that point, so nothing after the co_await runs against the destroyed object:
//
//     auto loading = Lifetime::guarded(this, DB::loadTiles());
//     QList<Tile> tiles = co_await loading; // only returns while `this` is alive
//
// Async::fireAndForget ends such a coroutine quietly (reporting the awaited work's failure, if any).
// A catch (...) around a guarded co_await must let LifetimeEnded through.
namespace Lifetime {

namespace detail {

template <typename T> QCoro::Task<T> guardedResult(QPointer<QObject> owner, QCoro::Task<T> task) {
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        result.emplace(co_await task);
    } catch (const LifetimeEnded&) {
        throw; // an inner guard has spoken already
    } catch (...) {
        failure = std::current_exception();
    }
    if (!owner)
        throw LifetimeEnded(failure);
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*result);
}

inline QCoro::Task<bool> finished(QCoro::Task<void> task) {
    co_await task;
    co_return true;
}

} // namespace detail

template <typename T> QCoro::Task<T> guarded(QPointer<QObject> owner, QCoro::Task<T> task) {
    return detail::guardedResult(std::move(owner), std::move(task));
}

inline QCoro::Task<void> guarded(QPointer<QObject> owner, QCoro::Task<void> task) {
    auto done = detail::guardedResult(std::move(owner), detail::finished(std::move(task)));
    co_await done;
}

} // namespace Lifetime
