#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The name an export is given before anybody chooses one: on phones the moment of the export in
// milliseconds since the epoch (the file is saved under it), on desktops "tessely-YYYY-MM-DD.db",
// the day of the export, offered in the save dialog. The clock it reads can be replaced, so that
// tests choose the moments instead of waiting for them.
class ExportName {
public:
    using Clock = std::function<qint64()>;

    ExportName() = delete;

    // The name for an export made now, without an extension.
    static QString now();
    // The name the save dialog proposes for an export made now, with this extension
    // ("tessely-2027-01-04.db"): the local day.
    static QString proposed(const QString& extension);
    // Reads `clock` from now on; an empty one restores the system clock.
    static void setClock(Clock clock);
};
