/*
 * Passes copies to the installed clipboard back-end and sees that a secret does not stay there.
 * copySecret starts a countdown that ends in clearSecretNow, which the application's quit signal
 * also calls. The back-end decides whether the clipboard still holds the secret, so the service
 * keeps no copy of the text.
 */
#include "platform/clipboard/ClipboardService.h"

#include "platform/clock/TimerCountdown.h"
#include "platform/services/Services.h"

#include <QCoreApplication>

ClipboardService::ClipboardService(QObject* parent)
    : QObject(parent), m_ownCountdown(std::make_unique<TimerCountdown>()) {
    // Before the platform's clipboard goes away with the application, which on X11 hands what we
    // own to a clipboard manager to keep.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ClipboardService::clearSecretNow);
}

ClipboardService* ClipboardService::instance() {
    static ClipboardService* service = new ClipboardService(QCoreApplication::instance());
    return service;
}

ClipboardService* ClipboardService::create(QQmlEngine*, QJSEngine*) {
    ClipboardService* service = instance();
    // The QML engine would otherwise own the object and delete it with itself, while C++ code
    // shares the same instance.
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

Countdown& ClipboardService::countdown() {
    return m_countdown ? *m_countdown : *m_ownCountdown;
}

void ClipboardService::copySecret(const QString& text) {
    Services::clipboard().setSecretText(text);
    countdown().start(clearAfter, [this] { clearSecretNow(); });
}

// A countdown under way keeps running; when it ends, holdsOwnSecret decides whether there is still
// something to clear.
void ClipboardService::copyPlain(const QString& text) {
    Services::clipboard().setText(text);
}

void ClipboardService::clearSecretNow() {
    // Stopped first, so that an early clear does not leave a countdown to fire later.
    countdown().stop();
    Clipboard& clipboard = Services::clipboard();
    if (clipboard.holdsOwnSecret())
        clipboard.clear();
}

bool ClipboardService::clearPending() const {
    // Repeats the choice made in countdown(), which is not const and cannot be called here.
    return (m_countdown ? *m_countdown : *m_ownCountdown).running();
}

void ClipboardService::setCountdown(Countdown* countdown) {
    // Stops whichever countdown is in use before the switch; afterwards stop() would reach only
    // the new one.
    this->countdown().stop();
    m_countdown = countdown;
}
