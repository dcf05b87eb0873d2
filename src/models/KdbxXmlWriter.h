#pragma once

#include "models/Tile.h"

#include <QByteArray>
#include <QList>

class KdbxInnerStream;

// The XML of a KDBX 4 file for a list of tiles (see KdbxWriter): Meta, a root group with one
// group per category in order of first use, an entry per tile, passwords protected through the
// inner stream.
class KdbxXmlWriter {
public:
    KdbxXmlWriter() = delete;

    static QByteArray write(const QList<Tile>& tiles, KdbxInnerStream& stream);

    // The URL and the one-time code taken out of a tile's notes: the first "URL: " line and the
    // first "TOTP: " line; `notes` keeps every other line. A bare TOTP secret becomes an otpauth URI.
    struct Split {
        QString notes;
        QString url;
        QString otp;
    };
    static Split split(const Tile& tile);
};
