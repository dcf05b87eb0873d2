#include "models/transfer/ExportName.h"

#include <QDateTime>

namespace {
ExportName::Clock& installedClock() {
    static ExportName::Clock current;
    return current;
}

qint64 moment() {
    const ExportName::Clock& read = installedClock();
    return read ? read() : QDateTime::currentMSecsSinceEpoch();
}
} // namespace

QString ExportName::now() {
    return QString::number(moment());
}

QString ExportName::proposed(const QString& extension) {
    const QDate day = QDateTime::fromMSecsSinceEpoch(moment()).date();
    return QStringLiteral("tessely-%1.%2").arg(day.toString(QStringLiteral("yyyy-MM-dd")), extension);
}

void ExportName::setClock(Clock clock) {
    installedClock() = std::move(clock);
}
