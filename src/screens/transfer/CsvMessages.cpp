/*
 * Words the messages of a CSV import and export, taking the import's counts from its plan and
 * changing nothing. question and nothingToAdd both append the sentence built by skipped, which
 * comes back empty when the plan skips no row. Counts choose between singular and plural wording.
 */
#include "screens/transfer/CsvMessages.h"

#include <QStringList>

namespace {

QString tiles(qsizetype n) {
    return n == 1 ? QStringLiteral("1 tile") : QStringLiteral("%1 tiles").arg(n);
}

} // namespace

QString CsvMessages::skipped(const CsvImportPlan& plan) {
    const int total = plan.skipped();
    if (total == 0)
        return QString();
    // Reasons with a zero count are left out. A total of 3 with 2 empty rows and 1 that is no
    // login reads "3 rows are skipped: 2 empty, 1 not a login."
    QStringList reasons;
    if (plan.empty)
        reasons << QStringLiteral("%1 empty").arg(plan.empty);
    if (plan.inVault)
        reasons << QStringLiteral("%1 already in the vault").arg(plan.inVault);
    if (plan.repeated)
        reasons << QStringLiteral("%1 repeated in the file").arg(plan.repeated);
    if (plan.notLogins)
        reasons << (plan.notLogins == 1 ? QStringLiteral("1 not a login")
                                        : QStringLiteral("%1 not logins").arg(plan.notLogins));
    const QString rows =
        total == 1 ? QStringLiteral("1 row is skipped") : QStringLiteral("%1 rows are skipped").arg(total);
    return QStringLiteral("%1: %2.").arg(rows, reasons.join(QStringLiteral(", ")));
}

QString CsvMessages::question(const CsvImportPlan& plan, const QString& fileName) {
    // One arg() call with all three texts fills the places in a single pass, so a file name that
    // holds "%3" stays as it is; chained calls would replace it.
    QString text =
        QStringLiteral("Add %1 from \"%2\" (%3)?").arg(tiles(plan.tiles.size()), fileName, plan.formatName);
    if (const QString why = skipped(plan); !why.isEmpty())
        text += QLatin1Char(' ') + why;
    if (plan.longValues > 0)
        text += QLatin1Char(' ') + longValues(plan.longValues);
    return text;
}

QString CsvMessages::nothingToAdd(const CsvImportPlan& plan, const QString& fileName) {
    const QString source = QStringLiteral("\"%1\" (%2)").arg(fileName, plan.formatName);
    const QString why = skipped(plan);
    // Without a skipped row there is no reason to give, so the text speaks of a file without
    // accounts.
    if (why.isEmpty())
        return QStringLiteral("%1 holds no accounts. Nothing was added.").arg(source);
    return QStringLiteral("%1 adds no tiles. %2").arg(source, why);
}

QString CsvMessages::longValues(int count) {
    return count == 1
               ? QStringLiteral("1 tile has values longer than Tessely's fields; it is kept whole.")
               : QStringLiteral("%1 tiles have values longer than Tessely's fields; they are kept whole.")
                     .arg(count);
}

QString CsvMessages::added(qsizetype count) {
    return QStringLiteral("%1 added.").arg(tiles(count));
}

QString CsvMessages::exportWarning() {
    return QStringLiteral("The CSV file holds every password in plain text. Keep it safe and delete it when "
                          "you are done.");
}
