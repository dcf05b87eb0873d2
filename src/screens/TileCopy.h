#pragma once

#include "models/Tile.h"

// Copying a tile's password or user name to the clipboard, with the message that says what
// happened. The password goes as a secret (marked, cleared after a while); the user name as plain
// text. An empty value copies nothing.
class TileCopy {
public:
    TileCopy() = delete;

    static void password(const Tile& tile);
    static void username(const Tile& tile);
};
