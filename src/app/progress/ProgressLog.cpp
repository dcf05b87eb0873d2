#include "app/progress/ProgressLog.h"

#include "app/progress/LineBuffer.h"
#include "app/progress/ProcessEndFlush.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <cstdio>

namespace ProgressLog {
namespace {

// Above this many bytes waiting, they go out at once (a turn that prints without end).
constexpr std::size_t kMaxGathered = 4 * 1024 * 1024;

Sink& sink() {
    static Sink s;
    return s;
}

// Never destroyed: the exit hooks may still write it after static destructors have run.
LineBuffer& pending() {
    static LineBuffer* buffer = new LineBuffer(1);
    return *buffer;
}

void flushFromSignal() {
    pending().writeOutFromSignal();
}

// Ties the flush to the end of each turn of the application thread's event loop. False when there
// is no such loop to wait for (no application yet, or another thread).
bool gatherInTurns() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return false;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher)
        return false;
    static QPointer<QAbstractEventDispatcher> hooked;
    if (hooked != dispatcher) {
        hooked = dispatcher;
        // Before the loop waits; and, for loops that only poll (processEvents without waiting), when
        // it starts a turn.
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &flush);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, &flush);
        QObject::connect(app, &QCoreApplication::aboutToQuit, dispatcher, &flush);
        // The application's destruction (main's end) comes before the exit hooks.
        qAddPostRoutine(&flush);
        ProcessEndFlush::install(&flush, &flushFromSignal);
    }
    return true;
}

} // namespace

void printLine(const QString& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    if (!gatherInTurns()) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
        return;
    }
    LineBuffer& buffer = pending();
    buffer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (buffer.size() >= kMaxGathered)
        buffer.writeOut();
}

void flush() {
    LineBuffer& buffer = pending();
    if (!buffer.empty())
        buffer.writeOut();
}

void setSink(Sink s) {
    sink() = std::move(s);
}

} // namespace ProgressLog
