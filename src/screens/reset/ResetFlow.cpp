#include "screens/reset/ResetFlow.h"

#include "app/lock/LockState.h"
#include "app/navigation/Navigator.h"
#include "app/tasks/Async.h"
#include "async/Lifetime.h"
#include "models/vault/DB.h"
#include "widgets/controls/Haptic.h"

ResetFlow::ResetFlow(QObject* parent) : QObject(parent) {}

void ResetFlow::setWording(const QString& wording) {
    if (wording == m_wording)
        return;
    m_wording = wording;
    emit wordingChanged();
}

QString ResetFlow::bodyText() const {
    if (m_wording == QLatin1String("login"))
        return QStringLiteral(
            "Use this option if you broke the app or if you forgot your password. This will "
            "permanently delete everything and this action cannot be undone.");
    return QStringLiteral(
        "Use this option if you broke the app or even if you forget your password. This will "
        "permanently delete everything. This action cannot be undone.");
}

void ResetFlow::confirm(bool haptic) {
    if (m_busy)
        return;
    Haptic::instance()->fire(haptic);
    Async::fireAndForget(reset(), QStringLiteral("Could not reset"));
}

void ResetFlow::cancel(bool haptic) {
    Haptic::instance()->fire(haptic);
}

QCoro::Task<void> ResetFlow::reset() {
    setBusy(true);
    auto remove = Lifetime::guarded(this, DB::deleteDatabase());
    try {
        co_await remove;
    } catch (const LifetimeEnded&) {
        throw;
    } catch (...) {
        // Not ours to handle: the error travels on to the unhandled-error handler; the dialog
        // stays open and can be cancelled again.
        setBusy(false);
        throw;
    }
    setBusy(false);
    loadRegisterPage();
}

void ResetFlow::loadRegisterPage() {
    // From the lock screen the screens beneath showed the vault that is now gone: they go too.
    if (LockState::instance()->isLocked()) {
        LockState::instance()->resetToRegister();
        return;
    }
    Navigator::instance()->replace(Screens::Register);
}

void ResetFlow::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
