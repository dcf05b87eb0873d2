#pragma once

#include "models/records/Tile.h"

#include <QByteArray>
#include <QList>

// The tiles as a CSV file in Bitwarden's columns, the format most password managers import:
// folder ← category, favorite ← 1 or empty, type "login", name, notes, login_uri ← the value of the
// notes' "URL:" line, login_username, login_password, login_totp ← the value of their "TOTP:" line
// (those two lines left out of notes); the other columns empty. UTF-8 without a byte-order mark, RFC 4180:
// CRLF after each record, a field in double quotes (its quotes doubled) when it holds a comma, a quote, a
// line break or space at either end. Tiles in the order given.
class CsvWriter {
public:
    CsvWriter() = delete;

    static QByteArray write(const QList<Tile>& tiles);
    static QByteArray header();
};
