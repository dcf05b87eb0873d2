/*
 * Carries out one copy or open action on a tile and ends it with a message naming the outcome.
 * Each action tests its value first and returns early when that is missing or unusable, before the
 * clipboard is touched. The code and the address are parsed out of the tile's notes anew on each
 * call. Only the password may have to come from the vault, which makes it the one coroutine.
 */
#include "screens/home/TileCopy.h"

#include "app/messages/Messenger.h"
#include "domain/notes/NoteLine.h"
#include "domain/notes/OneTimeCode.h"
#include "domain/notes/WebAddress.h"
#include "models/vault/DB.h"
#include "platform/clipboard/ClipboardService.h"
#include "platform/clock/WallClock.h"

#include <QDesktopServices>

// Takes the tile by value: the coroutine may be suspended at the vault read, when a caller's
// reference could already be gone.
QCoro::Task<void> TileCopy::password(Tile tile) {
    QString password = tile.password;
    if (password.isEmpty() && tile.id) {
        auto reading = DB::loadPassword(*tile.id);
        password = co_await reading;
    }
    if (password.isEmpty()) {
        Messenger::instance()->show(QStringLiteral("This tile has no password."));
        co_return;
    }
    ClipboardService::instance()->copySecret(password);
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

void TileCopy::oneTimeCode(const Tile& tile) {
    const NoteLine line = NoteLine::totp(tile.notes);
    if (!line.found()) {
        Messenger::instance()->show(QStringLiteral("This tile has no one-time code."));
        return;
    }
    const OneTimeCode otp = OneTimeCode::read(line.value());
    if (!otp.readable()) {
        Messenger::instance()->show(
            QStringLiteral("This one-time code line cannot be read: %1.").arg(otp.reason()));
        return;
    }
    // A code about to change would be stale before the owner can type it: the next one instead,
    // good until the end of its own period (sign-in servers take the next step a little early).
    const qint64 now = WallClock::nowSeconds();
    // The clock is read once, so the time left and the code belong to the same second. With a
    // period of 30 s and 3 s left, now + 3 is the first second of the next step, whose code is
    // good for 3 + 30 = 33 s; with 5 s left the current code is still copied.
    const int left = otp.secondsLeftAt(now);
    if (left < nextCodeBelow) {
        ClipboardService::instance()->copySecret(otp.codeAt(now + left));
        Messenger::instance()->show(
            QStringLiteral("The code was about to change: the next one-time code copied. Valid for %1 s.")
                .arg(left + otp.period()));
        return;
    }
    ClipboardService::instance()->copySecret(otp.codeAt(now));
    Messenger::instance()->show(QStringLiteral("One-time code copied. Valid for %1 s.").arg(left));
}

void TileCopy::webAddress(const Tile& tile) {
    const NoteLine line = NoteLine::url(tile.notes);
    if (!line.found() || line.value().isEmpty()) {
        Messenger::instance()->show(QStringLiteral("This tile has no web address."));
        return;
    }
    ClipboardService::instance()->copyPlain(line.value());
    Messenger::instance()->show(QStringLiteral("Web address copied."));
}

void TileCopy::openWebAddress(const Tile& tile) {
    const NoteLine line = NoteLine::url(tile.notes);
    if (!line.found() || line.value().isEmpty()) {
        Messenger::instance()->show(QStringLiteral("This tile has no web address."));
        return;
    }
    const std::optional<QUrl> url = WebAddress::openable(line.value());
    if (!url) {
        Messenger::instance()->show(QStringLiteral("Only http and https web addresses are opened."));
        return;
    }
    // True means only that the request was handed to the system, not that a page has loaded.
    if (!QDesktopServices::openUrl(*url)) {
        Messenger::instance()->show(QStringLiteral("The web address could not be opened."));
        return;
    }
    Messenger::instance()->show(QStringLiteral("Opening the web address in your browser."));
}

// Makes the same two tests as oneTimeCode; they must stay in step, or a code would be offered that
// cannot be copied.
bool TileCopy::hasOneTimeCode(const Tile& tile) {
    const NoteLine line = NoteLine::totp(tile.notes);
    return line.found() && OneTimeCode::read(line.value()).readable();
}

bool TileCopy::hasWebAddress(const Tile& tile) {
    const NoteLine line = NoteLine::url(tile.notes);
    return line.found() && !line.value().isEmpty();
}
