#pragma once

#include "models/records/Tile.h"

#include <QCoro/QCoroTask>

// Copying a tile's password, user name, one-time code or web address to the clipboard (and
// opening that address), with the message that says what happened. The password and the code go as
// secrets (marked, cleared after a while); the user name and the address as plain text. An empty
// value copies nothing.
class TileCopy {
public:
    TileCopy() = delete;

    // The cards hold no password: the one copied is read from the vault for the copy and
    // forgotten after it (its memory zeroed when freed).
    static QCoro::Task<void> password(Tile tile);
    static void username(const Tile& tile);
    // The code of the notes' "TOTP:" line for now; when fewer than nextCodeBelow seconds of it are
    // left, the next one.
    static void oneTimeCode(const Tile& tile);
    // The value of the notes' "URL:" line.
    static void webAddress(const Tile& tile);
    // Opens that value in the system's browser: http and https only.
    static void openWebAddress(const Tile& tile);

    // Whether the tile's notes give a code (a readable "TOTP:" line) and a web address line.
    static bool hasOneTimeCode(const Tile& tile);
    static bool hasWebAddress(const Tile& tile);

    static constexpr int nextCodeBelow = 5;
};
