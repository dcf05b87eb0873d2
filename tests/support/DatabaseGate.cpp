/*
 * Occupies the database worker with a job that blocks on a semaphore until release() or the
 * destructor signals it.
 */
#include "DatabaseGate.h"

#include "models/vault/DbWorker.h"

DatabaseGate::DatabaseGate(QObject* parent) : QObject(parent) {}

DatabaseGate::~DatabaseGate() {
    release();
}

void DatabaseGate::hold() {
    if (m_gate)
        return;
    // The job shares ownership, so the semaphore outlives m_gate.reset().
    auto gate = std::make_shared<QSemaphore>();
    DbWorker::postWithoutOpening<void>([gate](DbConnection&) { gate->acquire(); });
    m_gate = gate;
    emit holdingChanged();
}

void DatabaseGate::release() {
    if (!m_gate)
        return;
    m_gate->release();
    m_gate.reset();
    emit holdingChanged();
}
