/*
 * Counts running work in one atomic counter shared by all threads. The end() that takes it from 1
 * to 0 queues settle(), which checks the count again before it emits idle().
 */
#include "async/BusyWork.h"

#include <QCoreApplication>
#include <QThread>

BusyWork::BusyWork(QObject* parent) : QObject(parent) {}

BusyWork* BusyWork::instance() {
    static BusyWork* busy = [] {
        auto* made = new BusyWork();
        // Lives on the user-interface thread whoever asks first.
        if (QCoreApplication* app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return busy;
}

void BusyWork::begin() {
    instance()->m_count.fetch_add(1);
}

void BusyWork::end() {
    BusyWork* busy = instance();
    if (busy->m_count.fetch_sub(1) == 1)
        QMetaObject::invokeMethod(busy, &BusyWork::settle, Qt::QueuedConnection);
}

int BusyWork::count() {
    return instance()->m_count.load();
}

void BusyWork::settle() {
    // When new work has begun meanwhile, its own last end() queues the next check.
    if (m_count.load() == 0)
        emit idle();
}
