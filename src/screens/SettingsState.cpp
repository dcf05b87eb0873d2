/*
 * Runs the Settings screen: a row model holds what is listed, activate() turns a row's key into an
 * operation, and signals ask for dialogs to open and close. Larger operations go from a choose or
 * open method to a dialog's confirm or cancel, and then to a coroutine started in the background.
 * The CSV and KeePass imports end in the same question dialog and share the tiles waiting for its
 * answer. After an await, members are used where Lifetime::guarded wraps the wait or a QPointer is
 * checked; the other coroutines keep to locals and parameters, so they can finish after the screen
 * has closed.
 */
#include "screens/SettingsState.h"

#include "app/Async.h"
#include "app/DeletionUndo.h"
#include "app/Messenger.h"
#include "app/Navigator.h"
#include "app/ProgressLog.h"
#include "app/Theme.h"
#include "async/Lifetime.h"
#include "async/Queued.h"
#include "models/DB.h"
#include "models/KdbxCrypto.h"
#include "models/OwnerRule.h"
#include "models/Preferences.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "screens/CsvMessages.h"
#include "screens/ResetFlow.h"
#include "screens/TransferFlow.h"
#include "widgets/Haptic.h"

#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

namespace {
using Row = SettingsRowModel::Row;

// These helpers fill a row by position, so the values must keep the field order of
// SettingsRowModel::Row: kind, key, title, subtitle, glyph, height, editable, ticked, options. A
// field added in the middle of that type means changing all of the helpers.
Row header(const QString& key, const QString& title, const QString& subtitle, const QString& glyph) {
    return {SettingsRowModel::Header, key, title, subtitle, glyph, 0, true, false, {}};
}
Row check(const QString& key, const QString& title, const QString& subtitle) {
    // Every row can be used except the haptic box off phones, which only shows the stored value.
    const bool editable = key != QLatin1String("useHaptic") || Platform::isPhone();
    // Ticked until the store has answered.
    return {SettingsRowModel::Check, key, title, subtitle, QString(), 0, editable, true, {}};
}
// The kind is a parameter because the app link row is built here too, as a Link instead of an
// Action.
Row action(SettingsRowModel::Kind kind, const QString& key, const QString& title,
           const QString& subtitle = QString()) {
    return {kind, key, title, subtitle, QString(), 0, true, false, {}};
}
Row choice(const QString& key, const QString& title, const QString& subtitle, const QStringList& options) {
    return {SettingsRowModel::Choice, key, title, subtitle, QString(), 0, true, false, options};
}
Row space(int height) {
    return {SettingsRowModel::Space, QString(), QString(), QString(), QString(), height, true, false, {}};
}

// Adds the tiles of a CSV import (TransferFlow says how many). Nothing of the screen is used: the
// message follows also when Settings has closed meanwhile (Home's reload runs after the append).
QCoro::Task<void> appendCsvTiles(TileBatch tiles) {
    auto append = TransferFlow::appendCsv(std::move(tiles));
    co_await append;
}

// Whether the vault has an owner with a master password; false also when it cannot be read.
QCoro::Task<bool> vaultRegistered() {
    try {
        auto owner = DB::loadUser();
        const QList<User> users = co_await owner;
        co_return OwnerRule::isRegistered(users);
    } catch (...) {
        // Register reads the owner again and says why it cannot.
    }
    co_return false;
}
} // namespace

// The rows are built once here and belong to the model, which is a child of this object;
// settingsUpdated() later changes their ticks. A theme choice made through any other path is
// passed on by the connection below.
SettingsState::SettingsState(QObject* parent)
    : QObject(parent), m_rows(new SettingsRowModel(buildRows(), this)) {
    connect(Theme::instance(), &Theme::choiceChanged, this, &SettingsState::themeChoiceChanged);
}

// The keys tie the rows to the code: a new row that should react needs a branch in activate() with
// exactly the same key. The theme row has none, because its choice arrives through chooseTheme()
// as a number, and headers and spaces have no operation. The three check keys are also used by
// settingsUpdated() to find their rows.
QList<SettingsRowModel::Row> SettingsState::buildRows() {
    using Model = SettingsRowModel;
    // The link offers the app for the other kind of device: the Windows one on a phone, the
    // Android one elsewhere. copyAppLink() makes the same choice and the two must agree.
    const QString linkTitle =
        Platform::isPhone() ? QStringLiteral("Windows App") : QStringLiteral("Android App");
    return {
        header(QStringLiteral("general"), QStringLiteral("General"),
               QStringLiteral("List of general settings."), QStringLiteral("person")),
        check(QStringLiteral("showTileIcon"), QStringLiteral("Tile Icons"),
              QStringLiteral("Displays or hides the icons from the tiles.")),
        check(QStringLiteral("showFavoriteButton"), QStringLiteral("Favorite Button"),
              QStringLiteral("Displays or hides the favorite button.")),
        action(Model::Link, QStringLiteral("appLink"), linkTitle),
        space(40),
        header(QStringLiteral("device"), QStringLiteral("Device"),
               QStringLiteral("How the app interacts with your device."), QStringLiteral("smartphone")),
        check(QStringLiteral("useHaptic"), QStringLiteral("Haptic Feedback"),
              QStringLiteral("Use haptic feedback when interacting with the app.")),
        choice(QStringLiteral("theme"), QStringLiteral("Theme"),
               QStringLiteral("Light or dark colours; System follows the desktop's setting."),
               {QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")}),
        space(40),
        header(QStringLiteral("data"), QStringLiteral("Data"), QStringLiteral("Manage your data."),
               QStringLiteral("devices")),
        action(Model::Action, QStringLiteral("changeName"), QStringLiteral("Change Name")),
        action(Model::Action, QStringLiteral("exportDatabase"), QStringLiteral("Export Database"),
               QStringLiteral("Exports the database so you can use it at the Desktop App or do a backup.")),
        action(Model::Action, QStringLiteral("importDatabase"), QStringLiteral("Import Database"),
               QStringLiteral("Make sure you import a database that is exported from this app. If not then "
                              "the app will break.")),
        action(Model::Action, QStringLiteral("passwordHealth"), QStringLiteral("Password health"),
               QStringLiteral("Names the weak passwords and those used in more than one place.")),
        action(Model::Action, QStringLiteral("importCsv"), QStringLiteral("Import from CSV"),
               QStringLiteral("Adds the accounts of another password manager's or browser's CSV export.")),
        action(Model::Action, QStringLiteral("importKdbx"), QStringLiteral("Import from KeePass"),
               QStringLiteral(
                   "Adds the accounts of a KeePass file (KeePassXC, KeePass, KeePassDX, Strongbox).")),
        action(Model::Action, QStringLiteral("exportCsv"), QStringLiteral("Export as CSV"),
               QStringLiteral("Saves the accounts as a CSV file that other password managers can import.")),
        action(Model::Action, QStringLiteral("exportKdbx"), QStringLiteral("Export as KeePass"),
               QStringLiteral("Saves the accounts as an encrypted KeePass file, for KeePassXC or a backup.")),
        action(Model::Action, QStringLiteral("deleteAccounts"), QStringLiteral("Delete Data (Accounts)"),
               QStringLiteral("Permanently delete the only accounts from the database.")),
        action(
            Model::Action, QStringLiteral("reset"), QStringLiteral("Reset"),
            QStringLiteral("Permanently DELETE everything, this action cannot be undone. Make sure you do a "
                           "backup.")),
        space(50),
    };
}

// Follows the last run of validate(), not the text being typed, because m_nameValid is set there.
QString SettingsState::nameErrorText() const {
    return m_nameValid ? QString() : QStringLiteral("Enter a name.");
}

bool SettingsState::hapticEditable() const {
    return Platform::isPhone();
}

void SettingsState::initState() {
    Async::fireAndForget(loadSettings());
}

QCoro::Task<void> SettingsState::loadSettings() {
    // The wait is bound to this object, because the lines after it write to its members.
    auto store = Lifetime::guarded(this, Preferences::getInstance());
    Preferences* prefs = co_await store;
    m_showTileIcon = prefs->getBoolOr(Preferences::ShowTileIcon);
    m_showFavoriteButton = prefs->getBoolOr(Preferences::ShowFavoriteButton);
    m_useHaptic = prefs->getBoolOr(Preferences::UseHaptic);
    settingsUpdated();
}

// Copies the three flags into the row model and announces them. The toggles call it before saving,
// so the ticks change without waiting for the store.
void SettingsState::settingsUpdated() {
    m_rows->setChecked(QStringLiteral("showTileIcon"), m_showTileIcon);
    m_rows->setChecked(QStringLiteral("showFavoriteButton"), m_showFavoriteButton);
    m_rows->setChecked(QStringLiteral("useHaptic"), m_useHaptic);
    emit settingsChanged();
}

QCoro::Task<void> SettingsState::saveSettings() {
    // The values of the moment of the change, whatever happens to the screen meanwhile.
    const bool showTileIcon = m_showTileIcon;
    const bool showFavoriteButton = m_showFavoriteButton;
    const bool useHaptic = m_useHaptic;
    auto store = Preferences::getInstance();
    Preferences* prefs = co_await store;
    // All three are written whichever one was toggled, from the copies taken before the wait,
    // since this object may be gone by now.
    prefs->setBool(Preferences::ShowTileIcon, showTileIcon);
    prefs->setBool(Preferences::ShowFavoriteButton, showFavoriteButton);
    prefs->setBool(Preferences::UseHaptic, useHaptic);
}

// Dispatches by the key given in buildRows(). A key without a branch, such as a header's, has no
// effect.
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
    else if (key == QLatin1String("passwordHealth"))
        openPasswordHealth();
    else if (key == QLatin1String("importCsv"))
        chooseCsvImport();
    else if (key == QLatin1String("exportCsv"))
        chooseCsvExport();
    else if (key == QLatin1String("importKdbx"))
        chooseKdbxImport();
    else if (key == QLatin1String("exportKdbx"))
        chooseKdbxExport();
    else if (key == QLatin1String("deleteAccounts"))
        openDeleteAccounts();
    else if (key == QLatin1String("reset"))
        openReset();
}

void SettingsState::toggleShowTileIcon() {
    Haptic::instance()->fire(m_useHaptic);
    m_showTileIcon = !m_showTileIcon;
    settingsUpdated();
    Async::fireAndForget(saveSettings());
}

void SettingsState::toggleShowFavoriteButton() {
    Haptic::instance()->fire(m_useHaptic);
    m_showFavoriteButton = !m_showFavoriteButton;
    settingsUpdated();
    Async::fireAndForget(saveSettings());
}

void SettingsState::toggleUseHaptic() {
    // The row is already marked as not editable off phones; the check keeps the stored value
    // unchanged even if the row is activated there.
    if (!hapticEditable())
        return;
    Haptic::instance()->fire(m_useHaptic); // Switching off gives one last impulse, switching on none.
    m_useHaptic = !m_useHaptic;
    settingsUpdated();
    Async::fireAndForget(saveSettings());
}

int SettingsState::themeChoice() const {
    return Theme::instance()->choice();
}

void SettingsState::chooseTheme(int choice) {
    // The choice arrives as a plain number, so anything outside System to Dark is dropped before
    // the cast to the enum.
    if (choice < Theme::System || choice > Theme::Dark)
        return;
    Haptic::instance()->fire(m_useHaptic);
    const auto chosen = static_cast<Theme::Choice>(choice);
    Theme::instance()->setChoice(chosen);
    // The running theme has the new choice already; the store follows in the background.
    Async::fireAndForget(storeTheme(chosen));
}

// Gets the choice as a parameter and touches no member, so it can finish after the screen has
// closed.
QCoro::Task<void> SettingsState::storeTheme(int choice) {
    auto store = Preferences::getInstance();
    Preferences* prefs = co_await store;
    prefs->setText(Preferences::Theme, Theme::choiceKey(static_cast<Theme::Choice>(choice)));
}

void SettingsState::copyAppLink() {
    Services::clipboard().setText(Platform::isPhone() ? windowsAppLink() : androidAppLink());
    Messenger::instance()->show(QStringLiteral("Link Copied to clipboard."));
}

void SettingsState::openChangeName() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogRequested(ChangeNameDialog);
}

void SettingsState::cancelChangeName() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogDone(ChangeNameDialog);
}

void SettingsState::confirmChangeName() {
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(ChangeName(), QStringLiteral("Could not change the name"));
}

// Writes the trimmed text back into the field, so what is checked is also what ChangeName()
// stores. Three spaces become an empty, invalid name, while "  Me " becomes "Me" and passes.
void SettingsState::validate() {
    m_name.edit(m_name.text().trimmed());
    m_nameValid = !m_name.text().isEmpty();
    emit nameValidChanged();
}

// An invalid name ends the operation before the database is touched and leaves the dialog open
// with nameErrorText(). If the write throws, the lines after the wait are skipped, so the dialog
// and the typed name are still there for another try.
QCoro::Task<void> SettingsState::ChangeName() {
    validate();
    if (!m_nameValid)
        co_return;
    auto store = Lifetime::guarded(this, DB::changeName(m_name.text()));
    co_await store;
    ProgressLog::printLine(QStringLiteral("correct"));
    emit dialogDone(ChangeNameDialog);
    Messenger::instance()->show(QStringLiteral("Successfully changed name."));
    m_name.edit(QString());
}

void SettingsState::chooseExport() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogRequested(VaultExportDialog);
}

void SettingsState::confirmExport() {
    Haptic::instance()->fire(m_useHaptic);
    // The dialog is finished before the export begins, so the outcome can no longer be shown
    // inside it.
    emit dialogDone(VaultExportDialog);
    Async::fireAndForget(exportDatabase(), QStringLiteral("Could not export"));
}

void SettingsState::cancelExport() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogDone(VaultExportDialog);
}

QCoro::Task<void> SettingsState::exportDatabase() {
    // Cancelled or refused: nothing written, nothing shown. A failed copy throws.
    auto transfer = TransferFlow::exportVault();
    co_await transfer;
}

void SettingsState::chooseImport() {
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(importDatabase(), QStringLiteral("Could not import"));
}

QCoro::Task<void> SettingsState::importDatabase() {
    auto transfer = Lifetime::guarded(this, TransferFlow::importVault(true));
    if (co_await transfer != TransferOutcome::Done)
        co_return; // Cancelled or refused: the screen stays (a refusal has shown its message).
    // A vault with an owner leads to Login; one without a usable owner (no row 1, or an empty
    // master password) to Register, where the owner claims it and reaches the imported tiles. When
    // the owner cannot be read, Register says why and offers to try again.
    auto owner = Lifetime::guarded(this, vaultRegistered());
    if (co_await owner)
        loadLoginPage();
    else
        loadRegisterPage();
}

QString SettingsState::csvExportWarning() {
    return CsvMessages::exportWarning();
}

QString SettingsState::vaultExportWarning() {
    return QStringLiteral("The copy holds every password in plain text.");
}

void SettingsState::chooseCsvImport() {
    Haptic::instance()->fire(m_useHaptic);
    if (m_csvReading)
        return; // The file chosen first is still being read.
    Async::fireAndForget(importCsv(), QStringLiteral("Could not import"));
}

QCoro::Task<void> SettingsState::importCsv() {
    m_csvReading = true;
    QPointer<SettingsState> self(this);
    // The flag covers the file chooser as well as the reading, and the guard lowers it on each way
    // out: cancelled, finished or thrown. It goes through the QPointer because the coroutine's
    // locals may be destroyed after the screen itself.
    auto finished = qScopeGuard([self] {
        if (self)
            self->m_csvReading = false;
    });
    auto choosing = Lifetime::guarded(this, TransferFlow::chooseCsv());
    std::optional<TransferFlow::CsvChoice> choice = co_await choosing;
    if (!choice)
        co_return; // Cancelled, or told why nothing is to be added.
    // The question is worded from the plan before its tiles are moved out below; in the opposite
    // order it would be built from a plan already emptied. The tiles then wait in m_csvTiles until
    // the dialog is confirmed or cancelled.
    m_csvQuestion = CsvMessages::question(choice->plan, choice->fileName);
    m_importTitle = QStringLiteral("Import from CSV");
    m_csvTiles = std::move(choice->plan.tiles);
    emit csvQuestionChanged();
    emit dialogRequested(CsvImportDialog);
}

void SettingsState::confirmCsvImport() {
    Haptic::instance()->fire(m_useHaptic);
    // Taking the tiles out empties the member, so a second confirm finds nothing and cannot add
    // the same accounts twice.
    TileBatch tiles = std::exchange(m_csvTiles, {});
    emit dialogDone(CsvImportDialog);
    if (tiles.isEmpty())
        return;
    Async::fireAndForget(appendCsvTiles(std::move(tiles)), QStringLiteral("Could not import"));
}

void SettingsState::cancelCsvImport() {
    Haptic::instance()->fire(m_useHaptic);
    // Dropped here, so the tiles of a cancelled import do not stay in memory or reach a later
    // confirm.
    m_csvTiles.clear();
    emit dialogDone(CsvImportDialog);
}

void SettingsState::chooseCsvExport() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogRequested(CsvExportDialog);
}

void SettingsState::confirmCsvExport() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogDone(CsvExportDialog);
    Async::fireAndForget(exportCsv(), QStringLiteral("Could not export"));
}

void SettingsState::cancelCsvExport() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogDone(CsvExportDialog);
}

QCoro::Task<void> SettingsState::exportCsv() {
    auto transfer = TransferFlow::exportCsv();
    co_await transfer;
}

void SettingsState::openDeleteAccounts() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogRequested(DeleteAccountsDialog);
}

void SettingsState::cancelDeleteAccounts() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogDone(DeleteAccountsDialog);
}

void SettingsState::confirmDeleteAccounts() {
    Haptic::instance()->fire(m_useHaptic);
    // The dialog is not closed here: deleteAccounts() lets Home take its place, so after a failed
    // deletion it is still open.
    Async::fireAndForget(deleteAccounts(), QStringLiteral("Could not delete the accounts"));
}

QCoro::Task<void> SettingsState::deleteAccounts() {
    auto remove = Lifetime::guarded(this, DB::takeAllTiles());
    RemovedTiles::Ptr removed = co_await remove;
    // The still-open dialog is the top entry: Home takes its place over Settings.
    loadHomePage();
    // Uses the local pointer and no member, because replacing the screen may have ended this
    // object's life. Moving the pointer hands the removed tiles over to the undo offer.
    DeletionUndo::instance()->offer(std::move(removed));
}

void SettingsState::openReset() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogRequested(ResetDialog);
}

void SettingsState::openPasswordHealth() {
    Haptic::instance()->fire(m_useHaptic);
    // The return from the pushed screen is not awaited, as nothing here depends on it.
    Async::fireAndForget(Navigator::instance()->push(Screens::PasswordHealth));
}

void SettingsState::loadHomePage() {
    Navigator::instance()->replace(Screens::Home);
}

void SettingsState::loadLoginPage() {
    Navigator::instance()->replace(Screens::Login);
}

void SettingsState::loadRegisterPage() {
    ResetFlow::loadRegisterPage();
}

// The old password goes through wipe() before it is replaced, because a plain assignment would
// release its buffer without clearing it. An unchanged text returns first, which avoids a needless
// wipe and stops a bound field that writes the same value back from causing another signal.
void SettingsState::setKdbxPassword(const QString& text) {
    if (text == m_kdbxPassword)
        return;
    KdbxCrypto::wipe(m_kdbxPassword);
    m_kdbxPassword = text;
    emit kdbxChanged();
}

// Gives the file name for display, while readKdbx() gets the full path: "/keys/vault.key" is shown
// as "vault.key".
QString SettingsState::kdbxKeyFileName() const {
    return m_kdbxKeyFile.isEmpty() ? QString() : QFileInfo(m_kdbxKeyFile).fileName();
}

// Typing does not touch m_exportError: a message from the last confirm stays until the next
// confirm or until forgetKdbxExport().
void SettingsState::setExportPassword(const QString& text) {
    if (text == m_exportPassword)
        return;
    KdbxCrypto::wipe(m_exportPassword);
    m_exportPassword = text;
    emit kdbxChanged();
}

void SettingsState::setExportRepeat(const QString& text) {
    if (text == m_exportRepeat)
        return;
    KdbxCrypto::wipe(m_exportRepeat);
    m_exportRepeat = text;
    emit kdbxChanged();
}

// One flag serves both directions: it is raised while a KeePass file is read and while one is
// written, and the choose and confirm methods of import and export return early as long as it is
// set.
void SettingsState::setKdbxBusy(bool busy) {
    m_kdbxBusy = busy;
    emit kdbxChanged();
}

// Puts the import dialog back to its starting state, with the password hidden again. Clearing the
// path also makes confirmKdbxPassword() return early until another file has been chosen. The busy
// flag is left alone, since openKdbx() lowers it itself.
void SettingsState::forgetKdbxImport() {
    KdbxCrypto::wipe(m_kdbxPassword);
    m_kdbxPath.clear();
    m_kdbxKeyFile.clear();
    m_kdbxPasswordHidden = true;
    emit kdbxChanged();
}

// May run more than once for the same dialog, from confirm or cancel and again from
// kdbxExportDialogClosed(). That does no harm, because the later run finds the fields already
// empty.
void SettingsState::forgetKdbxExport() {
    KdbxCrypto::wipe(m_exportPassword);
    KdbxCrypto::wipe(m_exportRepeat);
    m_kdbxExportPath.clear();
    m_exportError.clear();
    m_exportPasswordHidden = true;
    emit kdbxChanged();
}

void SettingsState::chooseKdbxImport() {
    Haptic::instance()->fire(m_useHaptic);
    // A running CSV import counts too, because both imports fill the same question and the same
    // waiting tiles.
    if (m_kdbxBusy || m_csvReading)
        return; // A file is being read.
    Async::fireAndForget(importKdbx(), QStringLiteral("Could not import"));
}

QCoro::Task<void> SettingsState::importKdbx() {
    auto choosing = Lifetime::guarded(this, TransferFlow::chooseKdbx());
    const std::optional<QString> chosen = co_await choosing;
    if (!chosen)
        co_return; // Cancelled: nothing read, nothing shown.
    // Has to come before the path is stored, because it clears the path. It also removes what an
    // earlier dialog may have left, so the new one starts without an old password or key file.
    forgetKdbxImport();
    m_kdbxPath = *chosen;
    emit dialogRequested(KdbxPasswordDialog);
}

void SettingsState::chooseKdbxKeyFile() {
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(pickKdbxKeyFile(), QStringLiteral("Could not import"));
}

QCoro::Task<void> SettingsState::pickKdbxKeyFile() {
    auto pick = Lifetime::guarded(
        this, Queue::answer(Services::fileChooser().pickFile(QStringLiteral("Key file"), {})));
    const std::optional<QString> chosen = co_await pick;
    if (!chosen)
        co_return; // The key file chosen before (or none) stays.
    m_kdbxKeyFile = *chosen;
    emit kdbxChanged();
}

void SettingsState::clearKdbxKeyFile() {
    Haptic::instance()->fire(m_useHaptic);
    m_kdbxKeyFile.clear();
    emit kdbxChanged();
}

void SettingsState::toggleKdbxPasswordHidden() {
    m_kdbxPasswordHidden = !m_kdbxPasswordHidden;
    emit kdbxChanged();
}

void SettingsState::confirmKdbxPassword() {
    Haptic::instance()->fire(m_useHaptic);
    // An empty path means that no file is waiting for a password, for example after a cancel.
    if (m_kdbxBusy || m_kdbxPath.isEmpty())
        return;
    Async::fireAndForget(openKdbx(), QStringLiteral("Could not import"));
}

// Reads the chosen file and ends in one of three ways: a wrong key keeps the dialog and its
// fields, a file with nothing to add closes the dialog, and otherwise the question dialog of the
// CSV import follows. The password is copied by its characters because an ordinary QString copy
// shares its buffer with the original, and the worker wipes the one it is given.
QCoro::Task<void> SettingsState::openKdbx() {
    setKdbxBusy(true);
    QPointer<SettingsState> self(this);
    // Lowers the flag also when the reading throws or the key is wrong; without that, later
    // KeePass imports and exports would be refused.
    auto finished = qScopeGuard([self] {
        if (self)
            self->setKdbxBusy(false);
    });
    // The worker gets its own copy of the password, which it wipes.
    QString password(m_kdbxPassword.constData(), m_kdbxPassword.size());
    auto reading =
        Lifetime::guarded(this, TransferFlow::readKdbx(m_kdbxPath, std::move(password), m_kdbxKeyFile));
    TransferFlow::KdbxRead read = co_await reading;
    if (read.wrongKey)
        co_return; // The dialog stays, the password kept, for another try.
    emit dialogDone(KdbxPasswordDialog);
    // Needed besides kdbxPasswordDialogClosed(): the busy flag is still up at this point, and that
    // method then wipes the password but keeps the path and the key file.
    forgetKdbxImport();
    if (!read.choice)
        co_return; // Told why nothing is to be added.
    m_csvQuestion = CsvMessages::question(read.choice->plan, read.choice->fileName);
    m_importTitle = QStringLiteral("Import from KeePass");
    m_csvTiles = std::move(read.choice->plan.tiles);
    emit csvQuestionChanged();
    emit dialogRequested(CsvImportDialog);
}

void SettingsState::cancelKdbxPassword() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogDone(KdbxPasswordDialog);
    forgetKdbxImport();
}

// While a file is being read the path and the key file are kept, and openKdbx() forgets them once
// the key has proved right. After a wrong key they stay until the fields are next forgotten, at
// the latest when importKdbx() has a new file.
void SettingsState::kdbxPasswordDialogClosed() {
    if (!m_kdbxBusy)
        forgetKdbxImport();
    else
        KdbxCrypto::wipe(m_kdbxPassword); // the file being read has its own copy
    emit kdbxChanged();
}

void SettingsState::kdbxExportDialogClosed() {
    forgetKdbxExport();
}

void SettingsState::chooseKdbxExport() {
    Haptic::instance()->fire(m_useHaptic);
    if (m_kdbxBusy)
        return;
    Async::fireAndForget(startKdbxExport(), QStringLiteral("Could not export"));
}

// The destination is chosen before the password is asked for, so a cancelled chooser leads to no
// dialog.
QCoro::Task<void> SettingsState::startKdbxExport() {
    auto choosing = Lifetime::guarded(this, TransferFlow::chooseKdbxExport());
    const std::optional<QString> chosen = co_await choosing;
    if (!chosen)
        co_return; // Cancelled: nothing written, nothing shown.
    // Clears the export path as well, so it has to run before the new one is stored.
    forgetKdbxExport();
    m_kdbxExportPath = *chosen;
    emit dialogRequested(KdbxExportDialog);
}

void SettingsState::toggleExportPasswordHidden() {
    m_exportPasswordHidden = !m_exportPasswordHidden;
    emit kdbxChanged();
}

void SettingsState::confirmKdbxExport() {
    Haptic::instance()->fire(m_useHaptic);
    // The busy state is tested again because it may have changed since chooseKdbxExport() looked
    // at it, while the chooser or the dialog was open.
    if (m_kdbxBusy || m_kdbxExportPath.isEmpty())
        return;
    // Emptiness is tested before the repeat, since two empty fields would count as matching. "abc"
    // with "abd" gives the mismatch message and keeps the dialog open; "abc" twice clears the
    // error and goes on to the export.
    if (m_exportPassword.isEmpty())
        m_exportError = QStringLiteral("Enter a password.");
    else if (m_exportPassword != m_exportRepeat)
        m_exportError = QStringLiteral("The passwords do not match.");
    else
        m_exportError.clear();
    emit kdbxChanged();
    if (!m_exportError.isEmpty())
        return;
    // Path and password are copied before forgetKdbxExport() clears the members. The password is
    // copied by its characters, so it has a buffer of its own that the wiping of the member cannot
    // reach.
    const QString path = m_kdbxExportPath;
    QString password(m_exportPassword.constData(), m_exportPassword.size());
    emit dialogDone(KdbxExportDialog);
    forgetKdbxExport();
    Async::fireAndForget(exportKdbx(path, std::move(password)), QStringLiteral("Could not export"));
}

void SettingsState::cancelKdbxExport() {
    Haptic::instance()->fire(m_useHaptic);
    emit dialogDone(KdbxExportDialog);
    forgetKdbxExport();
}

// Both arguments are taken by value, because the coroutine goes on after confirmKdbxExport() has
// returned and its locals are gone. They are then moved on, so no further copy of the password is
// made here.
QCoro::Task<void> SettingsState::exportKdbx(QString path, QString password) {
    setKdbxBusy(true);
    QPointer<SettingsState> self(this);
    // The transfer is not bound to the screen and may outlast it, so the flag is lowered only if
    // this object still exists.
    auto finished = qScopeGuard([self] {
        if (self)
            self->setKdbxBusy(false);
    });
    // The message follows also when Settings has closed meanwhile.
    auto transfer = TransferFlow::exportKdbx(std::move(path), std::move(password));
    co_await transfer;
}
