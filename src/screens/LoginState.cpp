/*
 * Decides when the login screen gives way to Home: load() reads the owner's password and the
 * haptic setting, after which typing the exact password opens Home, as does a successful biometric
 * check. initState() has to run first for typed logins, because fastLogin() refuses every text
 * until m_loaded is set. The member coroutines check a QPointer after their awaits and stop when
 * the screen has gone.
 */
#include "LoginState.h"

#include "Async.h"
#include "Characters.h"
#include "DB.h"
#include "Haptic.h"
#include "Messenger.h"
#include "Navigator.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProgressLog.h"
#include "ResetFlow.h"
#include "Services.h"

#include <QPointer>

#include <algorithm>

namespace {
// Asks the biometric service to drop any authentication still pending.
QCoro::Task<void> stopPendingAuthentication() {
    auto stop = Services::biometrics().stopAuthentication();
    co_await stop;
}
} // namespace

LoginState::LoginState(QObject* parent) : QObject(parent) {}

bool LoginState::fingerprintAvailable() const {
    return Platform::isPhone();
}

void LoginState::initState() {
    Async::fireAndForget(load(), QStringLiteral("Could not read the vault"));
}

QCoro::Task<void> LoginState::load() {
    QPointer<LoginState> self(this);
    auto store = Preferences::getInstance();
    Preferences* prefs = co_await store;
    if (!self)
        co_return;
    auto owner = DB::loadUser();
    const QList<User> users = co_await owner;
    if (!self)
        co_return;
    if (!users.isEmpty()) {
        m_storedPassword = users.first().password;
        // An empty master password must never match the empty field.
        m_loaded = !m_storedPassword.isEmpty();
        emit loadedChanged();
    }
    ProgressLog::printLine(QStringLiteral("LOGIN LOADING DATA"));
    ProgressLog::printLine(QString::fromLatin1(ProgressLog::separator));
    bool useHaptic = true;
    // A missing key is written with the default of true, so later readers of the store find a
    // value.
    if (prefs->containsKey(Preferences::UseHaptic))
        useHaptic = prefs->getBoolOr(Preferences::UseHaptic);
    else
        prefs->setBool(Preferences::UseHaptic, true);
    if (useHaptic != m_useHaptic) {
        m_useHaptic = useHaptic;
        emit useHapticChanged();
    }
}

int LoginState::passwordMaximumLength() const {
    // The limit grows with the stored password, so a long one can still be typed in full: if the
    // typing limit were 20 and the stored password had 30 characters, the result would be 30.
    return std::max(typedPasswordLimit(), Characters::count(m_storedPassword));
}

void LoginState::fastLogin(const QString& text) {
    // m_loaded stays false without an owner row or with an empty password, so typing cannot open
    // Home in either state.
    if (m_loaded && text == m_storedPassword)
        loadHome();
}

QCoro::Task<void> LoginState::fingerprintAuthentication() {
    QPointer<LoginState> self(this);
    // A QCoro task starts at once, so the stop request goes out before the new check is asked for,
    // although its end is not awaited.
    Async::fireAndForget(stopPendingAuthentication());
    BiometricOptions options;
    options.biometricOnly = true;
    options.useErrorDialogs = true;
    options.stickyAuth = false;
    options.sensitiveTransaction = true;
    bool authenticated = false;
    try {
        auto check =
            Services::biometrics().authenticate(QStringLiteral("Use your fingerprint to continue"), options);
        authenticated = co_await check;
    } catch (const BiometricPlatformError&) {
        Messenger::instance()->show(QStringLiteral("No biometrics enrolled on this device"));
        authenticated = false;
    }
    if (!self)
        co_return;
    if (authenticated)
        loadHome();
}

void LoginState::loadHome() {
    Navigator::instance()->replace(QStringLiteral("Home"));
}

void LoginState::loadRegisterPage() {
    ResetFlow::loadRegisterPage();
}

void LoginState::toggleHidden() {
    fireHaptic();
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
}

void LoginState::chooseFingerprint() {
    fireHaptic();
    Async::fireAndForget(fingerprintAuthentication());
}

void LoginState::chooseReset() {
    fireHaptic();
    emit resetRequested();
}

void LoginState::fireHaptic() {
    Haptic::instance()->fire(m_useHaptic);
}
