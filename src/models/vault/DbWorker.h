#pragma once

#include "async/BusyWork.h"
#include "async/Queued.h"
#include "models/vault/DbConnection.h"

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

class QThread;

// Runs the database jobs on one dedicated thread that owns the connection, strictly one at a time
// in the order they were posted. Each job's result (or exception) is handed back through a future;
// awaiting it resumes the awaiting coroutine from the event loop of its own thread (Queued).
class DbWorker : public QObject {
public:
    // Posts `job(connection)` to the worker thread (started on first use), with the connection to
    // the vault file open: opened first when it is closed (creating the file, its tables and its
    // version as needed), which fails the job with the engine's error. Called from the thread that
    // awaits the results.
    template <typename T, typename Job> static Queued<T> post(Job job);
    // The same, with the connection as it is (open or closed): for jobs that close or remove the
    // file, or that need no connection.
    template <typename T, typename Job> static Queued<T> postWithoutOpening(Job job);
    // The same, and not work a lock waits for (the lock's own clean-up).
    template <typename T, typename Job> static Queued<T> postBesideLock(Job job);

    // Runs every job posted so far, closes the connection and stops the thread.
    static void stop();

    DbConnection& connection() { return m_connection; }

private:
    DbWorker() = default;
    static DbWorker* running();
    static QString vaultPath();
    template <typename T, typename Job> static Queued<T> enqueue(Job job, bool open, bool busy = true);

    DbConnection m_connection;
};

template <typename T, typename Job> Queued<T> DbWorker::post(Job job) {
    return enqueue<T>(std::move(job), true);
}

template <typename T, typename Job> Queued<T> DbWorker::postWithoutOpening(Job job) {
    return enqueue<T>(std::move(job), false);
}

template <typename T, typename Job> Queued<T> DbWorker::postBesideLock(Job job) {
    return enqueue<T>(std::move(job), false, false);
}

template <typename T, typename Job> Queued<T> DbWorker::enqueue(Job job, bool open, bool busy) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    DbWorker* worker = running();
    // A lock of the vault waits until the job has run.
    if (busy)
        BusyWork::begin();
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, open, busy, job = std::move(job)]() mutable {
            try {
                if (open)
                    worker->m_connection.open(vaultPath());
                if constexpr (std::is_void_v<T>) {
                    job(worker->m_connection);
                } else {
                    promise->addResult(job(worker->m_connection));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
            if (busy)
                BusyWork::end();
        },
        Qt::QueuedConnection);
    return Queued<T>(std::move(future));
}
