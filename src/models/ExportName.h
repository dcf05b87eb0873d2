#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The name an export is given before anybody chooses one: the moment of the export in milliseconds
// since the epoch (phones save under it; desktops offer it in the save dialog). The clock it reads
// can be replaced, so that tests choose the moments instead of waiting for them.
class ExportName {
public:
    using Clock = std::function<qint64()>;

    ExportName() = delete;

    // The name for an export made now, without an extension.
    static QString now();
    // Reads `clock` from now on; an empty one restores the system clock.
    static void setClock(Clock clock);
};
