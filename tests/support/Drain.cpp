/*
 * Alternates between handling this thread's events and waiting for a marker job on the database
 * worker, so a chain of job, answer and next job unwinds round by round.
 */
#include "Drain.h"

#include "FastAnimationDriver.h"
#include "models/vault/DbWorker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>

Drain::Drain(QObject* parent) : QObject(parent) {}

bool Drain::all(int rounds, int timeoutMs) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A job behind everything posted so far: when it is done, so are they.
        QFutureWatcher<void> marker;
        QEventLoop loop;
        QObject::connect(&marker, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        // The limit holds per round: with the defaults, eight slow rounds can wait almost 40
        // seconds.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        marker.setFuture(DbWorker::postWithoutOpening<void>([](DbConnection&) {}).future());
        if (!marker.isFinished())
            loop.exec();
        if (!marker.isFinished())
            return false;
    }
    // Handles what the last round's answers queued here; jobs posted now are not awaited.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

bool Drain::animations() {
    return FastAnimationDriver::waitIdle();
}
