/*
 * Sends each line to the installed sink or, without one, as UTF-8 to standard output.
 */
#include "ProgressLog.h"

#include <cstdio>

namespace ProgressLog {
namespace {
// Built on first use, so it exists before any caller reads it.
Sink& sink() {
    static Sink s;
    return s;
}
} // namespace

void printLine(const QString& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setSink(Sink s) {
    sink() = std::move(s);
}

} // namespace ProgressLog
