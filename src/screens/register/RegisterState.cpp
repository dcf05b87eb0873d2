#include "screens/register/RegisterState.h"

#include "app/messages/FailureText.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "async/Lifetime.h"
#include "domain/characters/Characters.h"
#include "domain/generator/PasswordGenerator.h"
#include "models/preferences/Preferences.h"
#include "models/records/OwnerRule.h"
#include "models/vault/DB.h"
#include "screens/reset/ResetFlow.h"
#include "screens/transfer/TransferFlow.h"
#include "widgets/controls/Haptic.h"

#include <QTimer>

RegisterState::RegisterState(QObject* parent) : QObject(parent), m_generator(new PasswordGenerator(this)) {}

QString RegisterState::nameErrorText() const {
    return m_nameValid ? QString() : QStringLiteral("Enter a name.");
}

QString RegisterState::passwordErrorText() const {
    return m_passwordValid ? QString() : m_passwordError;
}

void RegisterState::initState() {
    // The routing starts once the screen stands in the stack (next turn of the event loop): a quick
    // answer must not replace the screen while the push that creates it is still running.
    QTimer::singleShot(0, this, [this] { retry(); });
}

void RegisterState::retry() {
    Async::fireAndForget(load(), QStringLiteral("Could not read the vault"));
}

QCoro::Task<void> RegisterState::load() {
    auto store = Lifetime::guarded(this, Preferences::getInstance());
    Preferences* prefs = co_await store;
    ProgressLog::printLine(QStringLiteral("REGISTER LOADING DEFAULT SETTINGS"));
    ProgressLog::printLine(QString::fromLatin1(ProgressLog::separator));
    auto owner = Lifetime::guarded(this, ownerRegistered());
    const bool hasOwner = co_await owner;
    // The preference steps run whether or not the screen is replaced; they go first, as replacing
    // the screen may destroy it.
    prefs->setBool(Preferences::TileEditing, false);
    setUseHaptic(prefs->useHapticStoringDefault());
    if (hasOwner)
        loadLoginScreen();
    ProgressLog::printLine(QString::fromLatin1(ProgressLog::separator));
}

QCoro::Task<bool> RegisterState::ownerRegistered() {
    QList<User> users;
    auto owner = Lifetime::guarded(this, DB::loadUser());
    try {
        users = co_await owner;
    } catch (const LifetimeEnded&) {
        throw;
    } catch (...) {
        // Not knowing whether the vault has an owner is not "no owner": the form is withheld and
        // the screen says why; the error goes on to the one handler that shows it.
        setVaultError(FailureText::reason(std::current_exception()));
        throw;
    }
    setVaultError(QString());
    co_return OwnerRule::isRegistered(users);
}

QCoro::Task<void> RegisterState::routeAfterImport() {
    auto owner = Lifetime::guarded(this, ownerRegistered());
    if (co_await owner)
        loadLoginScreen();
}

void RegisterState::loadLoginScreen() {
    // A screen hands over once: a second routing that answers before the replaced screen is gone
    // (a start-up load and the load after Save) must not replace the new Login again.
    if (m_handedOver)
        return;
    m_handedOver = true;
    ProgressLog::printLine(QStringLiteral("Loading login screen"));
    Navigator::instance()->replace(Screens::Login);
}

void RegisterState::validate() {
    m_name.edit(m_name.text().trimmed());
    m_nameValid = !m_name.text().isEmpty();

    m_password.edit(m_password.text().trimmed());
    const QString& password = m_password.text();
    // First match wins; the confirmation is compared trimmed but left as typed.
    if (password.isEmpty()) {
        m_passwordValid = false;
        m_passwordError = QStringLiteral("Enter a password.");
    } else if (Characters::count(password) < 3) {
        m_passwordValid = false;
        m_passwordError = QStringLiteral("Use 3 characters or more for your password.");
    } else if (password == m_confirm.text().trimmed()) {
        m_passwordValid = true;
    } else {
        m_passwordValid = false;
        m_passwordError = QStringLiteral("Passwords dont match.");
    }
    emit validationChanged();
}

void RegisterState::submit() {
    Haptic::instance()->fire(m_useHaptic);
    validate();
    if (m_nameValid && m_passwordValid && m_vaultError.isEmpty())
        Async::fireAndForget(saveData(), QStringLiteral("Could not register"));
}

QCoro::Task<void> RegisterState::saveData() {
    ProgressLog::printLine(QStringLiteral("REGISTER SAVING DATA"));
    ProgressLog::printLine(QString::fromLatin1(ProgressLog::separator));
    User owner;
    owner.username = m_name.text();
    owner.password = m_password.text();
    // Claims the owner row: a vault whose row 1 is missing or has no password gets this owner as
    // row 1, the one Login reads.
    auto create = Lifetime::guarded(this, DB::registerOwner(owner));
    co_await create;
    retry();
    ProgressLog::printLine(QString::fromLatin1(ProgressLog::separator));
}

QCoro::Task<void> RegisterState::import() {
    // A refused file shows its message and leaves the vault as it was; the owner is read either way.
    auto replaceVault = Lifetime::guarded(this, TransferFlow::importVault(false));
    co_await replaceVault;
    // Login when the (new) vault has an owner, else the form, or why the owner cannot be read (a
    // failure of reading, not of the import, so it is reported as such).
    try {
        auto route = routeAfterImport();
        co_await route;
    } catch (const LifetimeEnded&) {
        throw;
    } catch (...) {
        Async::reportUnhandled(std::current_exception(), QStringLiteral("Could not read the vault"));
    }
}

void RegisterState::loadRegisterPage() {
    ResetFlow::loadRegisterPage();
}

void RegisterState::toggleHidden() {
    Haptic::instance()->fire(m_useHaptic);
    setPasswordHidden(!m_passwordHidden);
}

void RegisterState::toggleGenerator() {
    Haptic::instance()->fire(m_useHaptic);
    m_generatorVisible = !m_generatorVisible;
    emit generatorVisibleChanged();
}

void RegisterState::chooseImport() {
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(import(), QStringLiteral("Could not import"));
}

void RegisterState::chooseReset() {
    Haptic::instance()->fire(m_useHaptic);
    emit resetRequested();
}

void RegisterState::generatePassword() {
    ProgressLog::printLine(QStringLiteral("Generating Password"));
    setPasswordHidden(false);
    const QString password = m_generator->generatePassword();
    m_password.edit(password);
    m_confirm.edit(password);
}

void RegisterState::setUseHaptic(bool on) {
    if (on == m_useHaptic)
        return;
    m_useHaptic = on;
    emit useHapticChanged();
}

void RegisterState::setVaultError(const QString& reason) {
    const QString text = reason.isEmpty() ? QString()
                                          : QStringLiteral("The vault could not be read: %1. Try again, or "
                                                           "import a backup.")
                                                .arg(reason);
    if (text == m_vaultError)
        return;
    m_vaultError = text;
    emit vaultErrorChanged();
}

void RegisterState::setPasswordHidden(bool hidden) {
    if (hidden == m_passwordHidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}
