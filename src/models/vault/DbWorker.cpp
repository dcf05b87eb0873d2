#include "models/vault/DbWorker.h"

#include "models/vault/DB.h"

#include <QCoreApplication>
#include <QThread>

namespace {
QThread* s_thread = nullptr;
DbWorker* s_worker = nullptr;
} // namespace

DbWorker* DbWorker::running() {
    if (s_worker)
        return s_worker;
    static bool exitHookInstalled = false;
    if (!exitHookInstalled) {
        // The application's end drains the queue and closes the file.
        qAddPostRoutine(&DbWorker::stop);
        exitHookInstalled = true;
    }
    s_thread = new QThread;
    s_thread->setObjectName(QStringLiteral("DbWorker"));
    s_worker = new DbWorker;
    s_worker->moveToThread(s_thread);
    s_thread->start();
    return s_worker;
}

QString DbWorker::vaultPath() {
    return DB::databasePath();
}

void DbWorker::stop() {
    if (!s_worker)
        return;
    // Jobs run in posting order, so this one runs after every job posted before it: no promise is
    // left unfinished.
    DbWorker* worker = s_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker]() {
            worker->m_connection.close();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    s_thread->wait();
    delete s_worker;
    delete s_thread;
    s_worker = nullptr;
    s_thread = nullptr;
}
