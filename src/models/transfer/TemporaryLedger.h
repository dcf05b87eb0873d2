#pragma once

#include <QString>
#include <QStringList>

// The list of temporary files the program has created and not yet renamed or removed, kept in the
// databases folder (`folder`: the caller names it) so that a run killed in the middle of an export or import
// leaves nothing behind for good: the next start removes what the list names (see
// VaultFile::removeLeftovers). The list is best effort: when it cannot be written the file step goes on (only
// a kill could then leave a temporary file).
class TemporaryLedger {
public:
    TemporaryLedger() = delete;

    // The list's file: <folder>/.tessely-temporaries.
    static QString path(const QString& folder);
    static void add(const QString& folder, const QString& temporary);
    static void remove(const QString& folder, const QString& temporary);
    static QStringList entries(const QString& folder);
    static void clear(const QString& folder);
};
