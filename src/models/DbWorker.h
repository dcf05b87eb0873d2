#pragma once

#include "async/BusyWork.h"
#include "models/DbConnection.h"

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
// awaiting it resumes the awaiting coroutine on its own thread.
class DbWorker : public QObject {
public:
    // Posts `job(connection)` to the worker thread (started on first use). Called from the thread
    // that awaits the results.
    template <typename T, typename Job> static QFuture<T> post(Job job);

    // Runs every job posted so far, closes the connection and stops the thread.
    static void stop();

    DbConnection& connection() { return m_connection; }

private:
    DbWorker() = default;
    static DbWorker* running();

    DbConnection m_connection;
};

template <typename T, typename Job> QFuture<T> DbWorker::post(Job job) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    DbWorker* worker = running();
    // A lock of the vault waits until the job has run.
    BusyWork::begin();
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, job = std::move(job)]() mutable {
            try {
                if constexpr (std::is_void_v<T>) {
                    job(worker->m_connection);
                } else {
                    promise->addResult(job(worker->m_connection));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
            BusyWork::end();
        },
        Qt::QueuedConnection);
    return future;
}
