#include "SettingsState.h"

#include "Async.h"
#include "Characters.h"
#include "DB.h"
#include "Haptic.h"
#include "ImportFlow.h"
#include "Messenger.h"
#include "Navigator.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProgressLog.h"
#include "ResetFlow.h"
#include "Services.h"

#include <QPointer>
#include <QVariantMap>

namespace {
QVariantMap row(const char* kind, const char* key, const QString& title = QString(),
                const QString& subtitle = QString(), const char* glyph = "", int height = 0) {
    // Every row can be used except the haptic box off phones, which only shows the stored value.
    const bool enabled = qstrcmp(key, "useHaptic") != 0 || Platform::isPhone();
    return QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                       {QStringLiteral("enabled"), enabled},
                       {QStringLiteral("key"), QString::fromLatin1(key)},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("subtitle"), subtitle},
                       {QStringLiteral("glyph"), QString::fromLatin1(glyph)},
                       {QStringLiteral("height"), height}};
}
} // namespace

SettingsState::SettingsState(QObject* parent) : QObject(parent), m_rows(buildRows()) {}

QVariantList SettingsState::buildRows() {
    const QString linkTitle =
        Platform::isPhone() ? QStringLiteral("Windows App") : QStringLiteral("Android App");
    return {
        row("header", "general", QStringLiteral("General"), QStringLiteral("List of general settings."),
            "person"),
        row("check", "showTileIcon", QStringLiteral("Tile Icons"),
            QStringLiteral("Displays or hides the icons from the tiles.")),
        row("check", "showFavoriteButton", QStringLiteral("Favorite Button"),
            QStringLiteral("Displays or hides the favorite button.")),
        row("link", "appLink", linkTitle),
        row("space", "", QString(), QString(), "", 40),
        row("header", "device", QStringLiteral("Device"),
            QStringLiteral("How the app interacts with your device."), "smartphone"),
        row("check", "useHaptic", QStringLiteral("Haptic Feedback"),
            QStringLiteral("Use haptic feedback when interacting with the app.")),
        row("space", "", QString(), QString(), "", 40),
        row("header", "data", QStringLiteral("Data"), QStringLiteral("Manage your data."), "devices"),
        row("action", "changeName", QStringLiteral("Change Name")),
        row("action", "exportDatabase", QStringLiteral("Export Database"),
            QStringLiteral("Exports the database so you can use it at the Desktop App or do a backup.")),
        row("action", "importDatabase", QStringLiteral("Import Database"),
            QStringLiteral(
                "Make sure you import a database that is exported from this app. If not then the app "
                "will break.")),
        row("action", "deleteAccounts", QStringLiteral("Delete Data (Accounts)"),
            QStringLiteral("Permanently delete the only accounts from the database.")),
        row("action", "reset", QStringLiteral("Reset"),
            QStringLiteral("Permanently DELETE everything, this action cannot be undone. Make sure you do a "
                           "backup.")),
        row("space", "", QString(), QString(), "", 50),
    };
}

void SettingsState::setNameText(const QString& text) {
    if (Characters::applyEdit(m_nameText, text, nameMaximumLength()))
        emit nameTextChanged();
}

QString SettingsState::nameErrorText() const {
    return m_nameValid ? QString() : QStringLiteral("Enter a name.");
}

bool SettingsState::hapticEditable() const {
    return Platform::isPhone();
}

void SettingsState::fireHaptic() {
    Haptic::instance()->fire(m_useHaptic);
}

void SettingsState::initState() {
    Async::fireAndForget(loadSettings());
}

QCoro::Task<void> SettingsState::loadSettings() {
    QPointer<SettingsState> self(this);
    auto store = Preferences::getInstance();
    Preferences* prefs = co_await store;
    if (!self)
        co_return;
    m_showTileIcon = prefs->getBoolOr(Preferences::ShowTileIcon);
    m_showFavoriteButton = prefs->getBoolOr(Preferences::ShowFavoriteButton);
    m_useHaptic = prefs->getBoolOr(Preferences::UseHaptic);
    emit settingsChanged();
}

QCoro::Task<void> SettingsState::saveSettings() {
    // The values of the moment of the change, whatever happens to the screen meanwhile.
    const bool showTileIcon = m_showTileIcon;
    const bool showFavoriteButton = m_showFavoriteButton;
    const bool useHaptic = m_useHaptic;
    auto store = Preferences::getInstance();
    Preferences* prefs = co_await store;
    prefs->setBool(Preferences::ShowTileIcon, showTileIcon);
    prefs->setBool(Preferences::ShowFavoriteButton, showFavoriteButton);
    prefs->setBool(Preferences::UseHaptic, useHaptic);
}

void SettingsState::activate(const QString& key) {
    if (key == QLatin1String("showTileIcon"))
        toggleShowTileIcon();
    else if (key == QLatin1String("showFavoriteButton"))
        toggleShowFavoriteButton();
    else if (key == QLatin1String("useHaptic"))
        toggleUseHaptic();
    else if (key == QLatin1String("appLink"))
        copyAppLink();
    else if (key == QLatin1String("changeName"))
        openChangeName();
    else if (key == QLatin1String("exportDatabase"))
        chooseExport();
    else if (key == QLatin1String("importDatabase"))
        chooseImport();
    else if (key == QLatin1String("deleteAccounts"))
        openDeleteAccounts();
    else if (key == QLatin1String("reset"))
        openReset();
}

void SettingsState::toggleShowTileIcon() {
    fireHaptic();
    m_showTileIcon = !m_showTileIcon;
    emit settingsChanged();
    Async::fireAndForget(saveSettings());
}

void SettingsState::toggleShowFavoriteButton() {
    fireHaptic();
    m_showFavoriteButton = !m_showFavoriteButton;
    emit settingsChanged();
    Async::fireAndForget(saveSettings());
}

void SettingsState::toggleUseHaptic() {
    if (!hapticEditable())
        return;
    fireHaptic(); // Switching off gives one last impulse, switching on none.
    m_useHaptic = !m_useHaptic;
    emit settingsChanged();
    Async::fireAndForget(saveSettings());
}

void SettingsState::copyAppLink() {
    Services::clipboard().setText(Platform::isPhone() ? windowsAppLink() : androidAppLink());
    Messenger::instance()->show(QStringLiteral("Link Copied to clipboard."));
}

void SettingsState::openChangeName() {
    fireHaptic();
    emit dialogRequested(QStringLiteral("changeName"));
}

void SettingsState::cancelChangeName() {
    fireHaptic();
    emit dialogDone(QStringLiteral("changeName"));
}

void SettingsState::confirmChangeName() {
    fireHaptic();
    Async::fireAndForget(ChangeName(), QStringLiteral("Could not change the name"));
}

void SettingsState::validate() {
    setNameText(m_nameText.trimmed());
    m_nameValid = !m_nameText.isEmpty();
    emit nameValidChanged();
}

QCoro::Task<void> SettingsState::ChangeName() {
    QPointer<SettingsState> self(this);
    validate();
    if (!m_nameValid)
        co_return;
    auto store = DB::changeName(m_nameText);
    co_await store;
    if (!self)
        co_return;
    ProgressLog::printLine(QStringLiteral("correct"));
    emit dialogDone(QStringLiteral("changeName"));
    Messenger::instance()->show(QStringLiteral("Successfully changed name."));
    setNameText(QString());
}

void SettingsState::chooseExport() {
    fireHaptic();
    Async::fireAndForget(exportDatabase(), QStringLiteral("Could not export"));
}

QCoro::Task<void> SettingsState::exportDatabase() {
    // A cancelled save dialog or a failed copy throws: nothing is shown.
    auto transfer = DB::exportDatabase();
    const bool saved = co_await transfer;
    if (!saved)
        co_return; // Permission refused: nothing was written.
    Messenger::instance()->show(Platform::isPhone()
                                    ? QStringLiteral("Database saved in your Downloads folder.")
                                    : QStringLiteral("Database saved."));
}

void SettingsState::chooseImport() {
    fireHaptic();
    Async::fireAndForget(importDatabase(), QStringLiteral("Could not import"));
}

QCoro::Task<void> SettingsState::importDatabase() {
    QPointer<SettingsState> self(this);
    auto transfer = ImportFlow::run();
    const bool imported = co_await transfer;
    if (!self || !imported)
        co_return; // Cancelled or refused: the screen stays (a refusal has shown its message).
    Messenger::instance()->show(QStringLiteral("Database imported."));
    // A vault with an owner leads to Login; one without a usable owner (no row 1, or an empty
    // master password) to Register, where the owner claims it and reaches the imported tiles. When
    // the owner cannot be read, Register says why and offers to try again.
    bool registered = false;
    try {
        auto owner = DB::loadUser();
        const QList<User> users = co_await owner;
        registered = !users.isEmpty() && !users.first().password.isEmpty();
    } catch (...) {
        registered = false;
    }
    if (!self)
        co_return;
    if (registered)
        loadLoginPage();
    else
        loadRegisterPage();
}

void SettingsState::openDeleteAccounts() {
    fireHaptic();
    emit dialogRequested(QStringLiteral("deleteAccounts"));
}

void SettingsState::cancelDeleteAccounts() {
    fireHaptic();
    emit dialogDone(QStringLiteral("deleteAccounts"));
}

void SettingsState::confirmDeleteAccounts() {
    fireHaptic();
    Async::fireAndForget(deleteAccounts(), QStringLiteral("Could not delete the accounts"));
}

QCoro::Task<void> SettingsState::deleteAccounts() {
    QPointer<SettingsState> self(this);
    auto remove = DB::deleteAccounts();
    co_await remove;
    if (!self)
        co_return;
    // The still-open dialog is the top entry: Home takes its place over Settings.
    loadHomePage();
    Messenger::instance()->show(QStringLiteral("Successfully deleted all the accounts."));
}

void SettingsState::openReset() {
    fireHaptic();
    emit dialogRequested(QStringLiteral("reset"));
}

void SettingsState::loadHomePage() {
    Navigator::instance()->replace(QStringLiteral("Home"));
}

void SettingsState::loadLoginPage() {
    Navigator::instance()->replace(QStringLiteral("Login"));
}

void SettingsState::loadRegisterPage() {
    ResetFlow::loadRegisterPage();
}
