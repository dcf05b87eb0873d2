#include "screens/TileCopy.h"

#include "app/Messenger.h"
#include "platform/ClipboardService.h"

void TileCopy::password(const Tile& tile) {
    if (tile.password.isEmpty()) {
        Messenger::instance()->show(QStringLiteral("This tile has no password."));
        return;
    }
    // The message below states 20 s as fixed text, so it must change along with the clipboard
    // service's delay.
    ClipboardService::instance()->copySecret(tile.password);
    Messenger::instance()->show(QStringLiteral("Password copied. Cleared in 20 s."));
}

void TileCopy::username(const Tile& tile) {
    if (tile.username.isEmpty()) {
        Messenger::instance()->show(QStringLiteral("This tile has no user name."));
        return;
    }
    ClipboardService::instance()->copyPlain(tile.username);
    Messenger::instance()->show(QStringLiteral("User name copied."));
}
