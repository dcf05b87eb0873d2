/*
 * Names an export by the current milliseconds in decimal, read from a replaceable clock that both
 * methods share through one static.
 */
#include "models/ExportName.h"

#include <QDateTime>

namespace {
ExportName::Clock& installedClock() {
    static ExportName::Clock current;
    return current;
}
} // namespace

QString ExportName::now() {
    const Clock& read = installedClock();
    return QString::number(read ? read() : QDateTime::currentMSecsSinceEpoch());
}

void ExportName::setClock(Clock clock) {
    installedClock() = std::move(clock);
}
