/*
 * Checks the master password or a fingerprint and then opens Home or lifts the lock. load() reads
 * the owner and keeps a keyed digest of the password, against which fastLogin() compares typed
 * text; the fingerprint path asks the platform instead. Both end in loadHome(), where the flag set
 * by setUnlocking() decides between returning to the screens under the lock and replacing Login by
 * Home. Until load() has found a registered owner, typed text is not accepted.
 */
#include "screens/login/LoginState.h"

#include "app/lock/LockState.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "async/Lifetime.h"
#include "async/Queued.h"
#include "domain/characters/Characters.h"
#include "models/preferences/Preferences.h"
#include "models/records/OwnerRule.h"
#include "models/vault/DB.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"
#include "screens/reset/ResetFlow.h"
#include "widgets/controls/Haptic.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <algorithm>

namespace {
// The fingerprint check; a device without enrolled biometrics says so and counts as not
// authenticated.
QCoro::Task<bool> authenticate() {
    BiometricOptions options;
    options.biometricOnly = true;
    options.useErrorDialogs = true;
    options.stickyAuth = false;
    options.sensitiveTransaction = true;
    try {
        // Only a platform error is turned into a message and a false result; any other exception
        // passes on to the awaiting caller.
        auto check = Queue::answer(
            Services::biometrics().authenticate(QStringLiteral("Use your fingerprint to continue"), options));
        const bool authenticated = co_await check;
        co_return authenticated;
    } catch (const BiometricPlatformError&) {
        Messenger::instance()->show(QStringLiteral("No biometrics enrolled on this device"));
    }
    co_return false;
}
} // namespace

LoginState::LoginState(QObject* parent) : QObject(parent) {}

bool LoginState::fingerprintAvailable() const {
    return Platform::isPhone();
}

QByteArray LoginState::digestOf(const QString& text) {
    // The random key is made on first use and then kept: the stored and the typed password must be
    // hashed with the same key, or equal texts would give different digests.
    if (m_digestKey.isEmpty()) {
        m_digestKey.resize(32);
        QRandomGenerator::system()->generate(m_digestKey.begin(), m_digestKey.end());
    }
    QByteArray utf8 = text.toUtf8();
    QByteArray digest = QMessageAuthenticationCode::hash(utf8, m_digestKey, QCryptographicHash::Sha256);
    // Overwrites the UTF-8 copy made here before its memory is released; the caller's string is
    // untouched.
    utf8.fill('\0');
    return digest;
}

bool LoginState::sameDigest(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Differences are gathered over all bytes without an early exit, so the time taken does not
    // tell how many leading bytes agree.
    unsigned char differ = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

void LoginState::initState() {
    Async::fireAndForget(load(), QStringLiteral("Could not read the vault"));
}

QCoro::Task<void> LoginState::load() {
    auto store = Lifetime::guarded(this, Preferences::getInstance());
    Preferences* prefs = co_await store;
    auto owner = Lifetime::guarded(this, DB::loadUser());
    const QList<User> users = co_await owner;
    // Only a registered owner's master password logs in: an empty one must never match the empty
    // field.
    if (OwnerRule::isRegistered(users)) {
        // Digest and length are taken before m_loaded is set, since fastLogin() relies on the
        // digest as soon as that flag is true.
        m_storedDigest = digestOf(users.first().password);
        m_storedLength = Characters::count(users.first().password);
        // The owner's row is all Login reads of the vault: its page (the master password in it)
        // leaves memory again at once.
        Async::fireAndForget(DB::releaseMemory());
        m_loaded = true;
        emit loadedChanged();
    }
    ProgressLog::printLine(QStringLiteral("LOGIN LOADING DATA"));
    ProgressLog::printLine(QString::fromLatin1(ProgressLog::separator));
    const bool useHaptic = prefs->useHapticStoringDefault();
    if (useHaptic != m_useHaptic) {
        m_useHaptic = useHaptic;
        emit useHapticChanged();
    }
}

int LoginState::passwordMaximumLength() const {
    // A stored password longer than the typing limit must still fit the field: with a limit of 20
    // and a stored length of 25, the result is 25.
    return std::max(typedPasswordLimit(), m_storedLength);
}

void LoginState::fastLogin(const QString& text) {
    // m_loaded is tested first, so nothing is hashed before there is a digest to compare with. A
    // mismatch is silent: no signal, no message.
    if (m_loaded && sameDigest(digestOf(text), m_storedDigest))
        loadHome();
}

QCoro::Task<void> LoginState::fingerprintAuthentication() {
    // Any authentication still pending is dropped.
    Async::fireAndForget(Queue::answer(Services::biometrics().stopAuthentication()));
    auto check = Lifetime::guarded(this, authenticate());
    if (co_await check)
        loadHome();
}

void LoginState::setUnlocking(bool unlocking) {
    if (unlocking == m_unlocking)
        return;
    m_unlocking = unlocking;
    emit unlockingChanged();
}

void LoginState::loadHome() {
    if (m_unlocking) {
        // The screens beneath the lock are still there, exactly as they were left.
        LockState::instance()->unlock();
        // Going on to the navigator would replace a screen the user is meant to return to.
        return;
    }
    Navigator::instance()->replace(Screens::Home);
}

void LoginState::loadRegisterPage() {
    ResetFlow::loadRegisterPage();
}

void LoginState::toggleHidden() {
    // Here and in the two choices below, the stored preference goes along with the call, so the
    // callers need not check it.
    Haptic::instance()->fire(m_useHaptic);
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
}

void LoginState::chooseFingerprint() {
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(fingerprintAuthentication());
}

void LoginState::chooseReset() {
    Haptic::instance()->fire(m_useHaptic);
    // Only announces the choice; nothing is reset here, and loadRegisterPage() is a separate call.
    emit resetRequested();
}

bool LoginState::focusesPassword() {
    return Platform::isDesktop();
}
