#pragma once

#include "domain/health/HealthRow.h"

#include <QList>
#include <QString>

// The password health of the whole vault: how many tiles with a password were checked and those of
// them that need attention, worst first.
struct HealthReport {
    int checked = 0;
    QList<HealthRow> rows;

    // "3 of 240 passwords need attention." or "All 240 passwords look fine."
    QString summary() const;
};
