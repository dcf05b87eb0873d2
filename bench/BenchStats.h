#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <vector>

// What the benchmarks share for taking and printing figures: clocks, memory readings, order
// statistics, the RESULT line and the check of a raw SQLite call.

inline double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// CPU time of this process (all its threads), in ms.
inline double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A "kB" line of /proc/self/status ("VmHWM:", "VmRSS:" …), or -1.
inline qint64 statusKb(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The median (the mean of the two middle values for an even count); 0 for no values.
template <typename Values> double median(Values values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto n = std::size(values);
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which the share p (0..1) of the values lie; 0 for no values.
template <typename Values> double percentile(Values values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto n = qsizetype(std::size(values));
    return values[std::min<qsizetype>(n - 1, qsizetype(double(n) * p))];
}

template <typename Values> double maximum(const Values& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A figure as the benchmark scripts read it: "RESULT name value".
inline void result(const char* name, double value) {
    std::fprintf(stderr, "RESULT %s %.3f\n", name, value);
    std::fflush(stderr);
}

// Stops the benchmark when a raw SQLite call of its set-up fails.
inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}
