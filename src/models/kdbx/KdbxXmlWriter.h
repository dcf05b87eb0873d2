#pragma once

#include "models/records/Tile.h"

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

    // The URL and the one-time code taken out of a tile's notes as the CSV export takes them (the
    // first "URL:" and "TOTP:" lines with a value, any case); `notes` keeps every other line. A
    // bare TOTP secret, or steam://SECRET, becomes an otpauth URI.
    struct Split {
        QString notes;
        QString url;
        QString otp;
    };
    static Split split(const Tile& tile);
};
