/*
 * Words the report's two counts as one sentence, taking the special cases before the general one
 * so that singular and plural agree.
 */
#include "domain/health/HealthReport.h"

QString HealthReport::summary() const {
    if (checked == 0)
        return QStringLiteral("No tile has a password yet.");
    if (rows.isEmpty()) {
        return checked == 1 ? QStringLiteral("The only password looks fine.")
                            : QStringLiteral("All %1 passwords look fine.").arg(checked);
    }
    // Tested before the row count, so one password does not read "1 of 1 passwords".
    if (checked == 1)
        return QStringLiteral("The only password needs attention.");
    if (rows.size() == 1)
        return QStringLiteral("1 of %1 passwords needs attention.").arg(checked);
    return QStringLiteral("%1 of %2 passwords need attention.").arg(rows.size()).arg(checked);
}
