/*
 * Runs the Settings screen: it turns the row table into a list model, passes a tapped row to its
 * handler, and carries out preference changes, renaming, import, export and deletion. Handlers do
 * the quick part themselves and start a coroutine for store or file work without waiting for it.
 * Longer flows go in stages: a chooser or question comes first, its answer is kept in members, and
 * a confirm handler picks it up from there. CSV and KeePass imports end in the same question
 * dialog and share m_csvTiles, while m_csvReading and m_kdbxBusy make some handlers return early
 * during a read or write. m_dialog ties the stages together by naming the current dialog.
 */
#include "screens/settings/SettingsState.h"

#include "app/messages/DeletionUndo.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "app/theme/Theme.h"
#include "async/Lifetime.h"
#include "async/Queued.h"
#include "models/kdbx/KdbxCrypto.h"
#include "models/preferences/Preferences.h"
#include "models/records/OwnerRule.h"
#include "models/vault/DB.h"
#include "platform/services/Platform.h"
#include "platform/services/Services.h"
#include "screens/reset/ResetFlow.h"
#include "screens/settings/SettingsRows.h"
#include "screens/transfer/CsvMessages.h"
#include "screens/transfer/TransferFlow.h"
#include "widgets/controls/Haptic.h"

#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

namespace {
// Whether the vault has an owner with a master password; false also when it cannot be read.
QCoro::Task<bool> vaultRegistered() {
    // An exception becomes false here, so importDatabase still moves on to a screen after a
    // finished transfer instead of being cut short.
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

// The model is built in the initializer list, so the constant `rows` property is valid from the
// start; as a child of this object it is deleted with it. Its boxes hold placeholder ticks until
// initState() has loaded the stored values.
SettingsState::SettingsState(QObject* parent)
    : QObject(parent), m_rows(new SettingsRowModel(buildRows(), this)) {
    // The choice lives in Theme, not in this class. Forwarding the signal keeps `themeChoice`
    // current also when something else changes it.
    connect(Theme::instance(), &Theme::choiceChanged, this, &SettingsState::themeChoiceChanged);
}

// Copies the static table into model rows. The action pointers stay behind in the table;
// activate() looks them up again by item.
QList<SettingsRowModel::Row> SettingsState::buildRows() {
    QList<SettingsRowModel::Row> rows;
    for (const SettingsRows::Entry& entry : SettingsRows::table()) {
        SettingsRowModel::Row row;
        row.item = entry.item;
        row.kind = entry.kind;
        row.key = entry.key;
        // Taken through title() and not from entry.title, because a phone build may show a
        // different text.
        row.title = SettingsRows::title(entry.item);
        row.subtitle = entry.subtitle;
        row.glyph = entry.glyph;
        row.gap = entry.gap;
        // Every row can be used except the haptic box off phones, which only shows the stored value.
        row.editable = entry.item != SettingsRowModel::UseHaptic || Platform::isPhone();
        // Boxes are ticked until the store has answered.
        row.checked = entry.kind == SettingsRowModel::Check;
        row.options = entry.options;
        rows << row;
    }
    return rows;
}

QString SettingsState::rowTitle(SettingsRowModel::Item item) {
    return SettingsRows::title(item);
}

// m_nameValid starts as true, so no error shows before the first validate().
QString SettingsState::nameErrorText() const {
    return m_nameValid ? QString() : QStringLiteral("Enter a name.");
}

// The same condition as the `editable` flag in buildRows(). The two must agree, or the row would
// look usable while toggleUseHaptic() ignores the tap.
bool SettingsState::hapticEditable() const {
    return Platform::isPhone();
}

void SettingsState::initState() {
    Async::fireAndForget(loadSettings());
}

// All three members are set before the single settingsUpdated(), so the rows and the bindings
// never see a mix of default and stored values.
QCoro::Task<void> SettingsState::loadSettings() {
    auto store = Lifetime::guarded(this, Preferences::getInstance());
    Preferences* prefs = co_await store;
    m_showTileIcon = prefs->getBoolOr(Preferences::ShowTileIcon);
    m_showFavoriteButton = prefs->getBoolOr(Preferences::ShowFavoriteButton);
    m_useHaptic = prefs->getBoolOr(Preferences::UseHaptic);
    settingsUpdated();
}

// The three values exist twice, in the members and in the model's rows. A change to the members
// must be followed by this call, or the boxes and the properties drift apart.
void SettingsState::settingsUpdated() {
    m_rows->setChecked(SettingsRowModel::ShowTileIcon, m_showTileIcon);
    m_rows->setChecked(SettingsRowModel::ShowFavoriteButton, m_showFavoriteButton);
    m_rows->setChecked(SettingsRowModel::UseHaptic, m_useHaptic);
    emit settingsChanged();
}

// After the await no member is touched, which is why this task needs no Lifetime guard and can
// finish after Settings has closed. All three values are written, whichever one changed.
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

// dialogRequested goes out even when m_dialog already names this dialog; dialogChanged only on a
// real change. The member is set before either signal, so a slot that reads dialog() sees the new
// value.
void SettingsState::requestDialog(Dialog dialog) {
    if (m_dialog != dialog) {
        m_dialog = dialog;
        emit dialogChanged();
    }
    emit dialogRequested(dialog);
}

// dialogDone is sent while m_dialog still names the dialog. If a slot reacts by calling
// dialogClosed() itself, the second call below finds no match and does nothing.
void SettingsState::closeDialog(Dialog dialog) {
    emit dialogDone(dialog);
    dialogClosed(dialog);
}

// A late report from an earlier dialog must not clear a newer one. If KdbxPasswordDialog reports
// its closing once m_dialog is already CsvImportDialog, the values differ and the import question
// stays.
void SettingsState::dialogClosed(Dialog dialog) {
    if (m_dialog != dialog)
        return;
    m_dialog = NoDialog;
    emit dialogChanged();
}

// Values that name no row, and entries without an action such as headers and spaces, are ignored.
void SettingsState::activate(SettingsRowModel::Item item) {
    const SettingsRows::Entry* entry = SettingsRows::find(item);
    if (entry && entry->action)
        (this->*entry->action)();
}

// The screen changes at once and the store follows. Each tap starts its own save with its own copy
// of the values, so two quick taps start two saves, the first with the flipped value and the
// second with the original one.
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
    // Repeats the rule of the row's `editable` flag, since QML can also call this method directly.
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
    // QML passes a plain int, so the range is checked before the cast: -1 or 3 returns here,
    // without an impulse or a write.
    if (choice < Theme::System || choice > Theme::Dark)
        return;
    Haptic::instance()->fire(m_useHaptic);
    const auto chosen = static_cast<Theme::Choice>(choice);
    Theme::instance()->setChoice(chosen);
    Async::fireAndForget(storeTheme(chosen));
}

QCoro::Task<void> SettingsState::storeTheme(int choice) {
    auto store = Preferences::getInstance();
    Preferences* prefs = co_await store;
    // The store keeps the text that choiceKey() gives for the choice, not the number QML uses.
    prefs->setText(Preferences::Theme, Theme::choiceKey(static_cast<Theme::Choice>(choice)));
}

void SettingsState::copyAppLink() {
    Services::clipboard().setText(Platform::isPhone() ? windowsAppLink() : androidAppLink());
    Messenger::instance()->show(QStringLiteral("Link Copied to clipboard."));
}

void SettingsState::openChangeName() {
    Haptic::instance()->fire(m_useHaptic);
    requestDialog(ChangeNameDialog);
}

void SettingsState::cancelChangeName() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(ChangeNameDialog);
}

// The dialog is not closed here. ChangeName() closes it only after the name is stored, so an empty
// name or a failed write leaves it open with the text still in it.
void SettingsState::confirmChangeName() {
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(ChangeName(), QStringLiteral("Could not change the name"));
}

// Trimming comes before the test, so a field of three spaces becomes empty and invalid, while "
// Ann " becomes "Ann" and valid. The signal is sent even when the result is the same as before.
void SettingsState::validate() {
    m_name.edit(m_name.text().trimmed());
    m_nameValid = !m_name.text().isEmpty();
    emit nameValidChanged();
}

QCoro::Task<void> SettingsState::ChangeName() {
    validate();
    if (!m_nameValid)
        co_return;
    auto store = Lifetime::guarded(this, DB::changeName(m_name.text()));
    co_await store;
    ProgressLog::printLine(QStringLiteral("correct"));
    closeDialog(ChangeNameDialog);
    Messenger::instance()->show(QStringLiteral("Successfully changed name."));
    // Cleared without another validate(), so the empty field does not count as an error the next
    // time the dialog opens.
    m_name.edit(QString());
}

void SettingsState::chooseExport() {
    Haptic::instance()->fire(m_useHaptic);
    requestDialog(VaultExportDialog);
}

void SettingsState::confirmExport() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(VaultExportDialog);
    // Cancelled or refused: nothing written, nothing shown. A failed copy throws.
    Async::fireAndForget(TransferFlow::exportVault(), QStringLiteral("Could not export"));
}

void SettingsState::cancelExport() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(VaultExportDialog);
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

// Only prepares the question: the tiles wait in m_csvTiles, and nothing is added to the vault
// until confirmCsvImport().
QCoro::Task<void> SettingsState::importCsv() {
    m_csvReading = true;
    QPointer<SettingsState> self(this);
    // The guard clears the flag on every way out, including a cancel and an exception; without it
    // one failed read would block later imports. It goes through a QPointer because the coroutine
    // may end after the screen has been destroyed.
    auto finished = qScopeGuard([self] {
        if (self)
            self->m_csvReading = false;
    });
    auto choosing = Lifetime::guarded(this, TransferFlow::chooseCsv());
    std::optional<TransferFlow::CsvChoice> choice = co_await choosing;
    if (!choice)
        co_return; // Cancelled, or told why nothing is to be added.
    // The question is built from the plan, so this must come before the plan's tiles are moved out
    // below.
    m_csvQuestion = CsvMessages::question(choice->plan, choice->fileName);
    m_importTitle = SettingsRows::title(SettingsRowModel::ImportCsv);
    m_csvTiles = std::move(choice->plan.tiles);
    // Question and title share this signal, so it is sent once both are set and before the dialog
    // opens.
    emit csvQuestionChanged();
    requestDialog(CsvImportDialog);
}

void SettingsState::confirmCsvImport() {
    Haptic::instance()->fire(m_useHaptic);
    // Taking the tiles also empties the member. If a first tap takes 137 tiles, a second finds
    // none and returns below, so nothing is added twice.
    TileBatch tiles = std::exchange(m_csvTiles, {});
    closeDialog(CsvImportDialog);
    if (tiles.isEmpty())
        return;
    // Not tied to the screen: TransferFlow's message follows also when Settings has closed meanwhile
    // (Home's reload runs after the append).
    Async::fireAndForget(TransferFlow::appendCsv(std::move(tiles)), QStringLiteral("Could not import"));
}

void SettingsState::cancelCsvImport() {
    Haptic::instance()->fire(m_useHaptic);
    // Dropped before the dialog closes, so a confirm that arrives afterwards finds an empty batch.
    m_csvTiles.clear();
    closeDialog(CsvImportDialog);
}

void SettingsState::chooseCsvExport() {
    Haptic::instance()->fire(m_useHaptic);
    requestDialog(CsvExportDialog);
}

void SettingsState::confirmCsvExport() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(CsvExportDialog);
    Async::fireAndForget(TransferFlow::exportCsv(), QStringLiteral("Could not export"));
}

void SettingsState::cancelCsvExport() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(CsvExportDialog);
}

void SettingsState::openDeleteAccounts() {
    Haptic::instance()->fire(m_useHaptic);
    requestDialog(DeleteAccountsDialog);
}

void SettingsState::cancelDeleteAccounts() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(DeleteAccountsDialog);
}

void SettingsState::confirmDeleteAccounts() {
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(deleteAccounts(), QStringLiteral("Could not delete the accounts"));
}

// If the removal throws, neither later step runs and the dialog stays open. The removed tiles are
// held in a local and handed to DeletionUndo, so the undo offer does not depend on this screen's
// members.
QCoro::Task<void> SettingsState::deleteAccounts() {
    auto remove = Lifetime::guarded(this, DB::takeAllTiles());
    RemovedTiles::Ptr removed = co_await remove;
    // The still-open dialog is the top entry: Home takes its place over Settings.
    loadHomePage();
    DeletionUndo::instance()->offer(std::move(removed));
}

void SettingsState::openReset() {
    Haptic::instance()->fire(m_useHaptic);
    requestDialog(ResetDialog);
}

void SettingsState::openPasswordHealth() {
    Haptic::instance()->fire(m_useHaptic);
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

// Equal text returns early, which stops a two-way bound field from looping through kdbxChanged.
// The old password is wiped before the assignment, which would otherwise just let go of its
// characters.
void SettingsState::setKdbxPassword(const QString& text) {
    if (text == m_kdbxPassword)
        return;
    KdbxCrypto::wipe(m_kdbxPassword);
    m_kdbxPassword = text;
    emit kdbxChanged();
}

// Shows only the last part of the path, so "/home/me/keys/my.key" gives "my.key". The full path
// stays in the member for readKdbx().
QString SettingsState::kdbxKeyFileName() const {
    return m_kdbxKeyFile.isEmpty() ? QString() : QFileInfo(m_kdbxKeyFile).fileName();
}

// Works like setKdbxPassword(). An error from an earlier confirm stays visible while typing; only
// the next confirm or forgetKdbxExport() changes it.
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

// One flag serves both reading and writing a KeePass file, so while either runs, the import and
// export rows both return early.
void SettingsState::setKdbxBusy(bool busy) {
    m_kdbxBusy = busy;
    emit kdbxChanged();
}

// Returns the import to its starting state. The cleared path also makes confirmKdbxPassword()
// return until a new file is chosen.
void SettingsState::forgetKdbxImport() {
    KdbxCrypto::wipe(m_kdbxPassword);
    m_kdbxPath.clear();
    m_kdbxKeyFile.clear();
    m_kdbxPasswordHidden = true;
    emit kdbxChanged();
}

// May run twice for one dialog, from its button and from its close handler; the second run finds
// nothing left to reset.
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
    if (m_kdbxBusy || m_csvReading)
        return; // A file is being read.
    Async::fireAndForget(importKdbx(), QStringLiteral("Could not import"));
}

QCoro::Task<void> SettingsState::importKdbx() {
    auto choosing = Lifetime::guarded(this, TransferFlow::chooseKdbx());
    const std::optional<QString> chosen = co_await choosing;
    if (!chosen)
        co_return; // Cancelled: nothing read, nothing shown.
    // The reset must come before the new path is stored, since it clears m_kdbxPath as well.
    forgetKdbxImport();
    m_kdbxPath = *chosen;
    requestDialog(KdbxPasswordDialog);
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

// An empty password is let through on purpose, because a KeePass file can be locked with a key
// file alone.
void SettingsState::confirmKdbxPassword() {
    Haptic::instance()->fire(m_useHaptic);
    if (m_kdbxBusy || m_kdbxPath.isEmpty())
        return;
    Async::fireAndForget(openKdbx(), QStringLiteral("Could not import"));
}

QCoro::Task<void> SettingsState::openKdbx() {
    // Set before the first wait, so a second tap on "Open" already finds the flag and returns.
    setKdbxBusy(true);
    QPointer<SettingsState> self(this);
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
    closeDialog(KdbxPasswordDialog);
    // Comes only after the wrong-key exit above, since another try still needs the path, the key
    // file and the password.
    forgetKdbxImport();
    if (!read.choice)
        co_return; // Told why nothing is to be added.
    // Fills the same members as importCsv(), so confirmCsvImport() adds these tiles too; only the
    // title tells the two sources apart.
    m_csvQuestion = CsvMessages::question(read.choice->plan, read.choice->fileName);
    m_importTitle = SettingsRows::title(SettingsRowModel::ImportKdbx);
    m_csvTiles = std::move(read.choice->plan.tiles);
    emit csvQuestionChanged();
    requestDialog(CsvImportDialog);
}

void SettingsState::cancelKdbxPassword() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(KdbxPasswordDialog);
    forgetKdbxImport();
}

// During a read only the typed password is wiped. The path and key file are left for openKdbx(),
// which forgets them unless the key was wrong.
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

QCoro::Task<void> SettingsState::startKdbxExport() {
    auto choosing = Lifetime::guarded(this, TransferFlow::chooseKdbxExport());
    const std::optional<QString> chosen = co_await choosing;
    if (!chosen)
        co_return; // Cancelled: nothing written, nothing shown.
    // As in importKdbx(), the reset clears the path too and so must come first. The file itself is
    // written only after the password is confirmed.
    forgetKdbxExport();
    m_kdbxExportPath = *chosen;
    requestDialog(KdbxExportDialog);
}

void SettingsState::toggleExportPasswordHidden() {
    m_exportPasswordHidden = !m_exportPasswordHidden;
    emit kdbxChanged();
}

void SettingsState::confirmKdbxExport() {
    Haptic::instance()->fire(m_useHaptic);
    if (m_kdbxBusy || m_kdbxExportPath.isEmpty())
        return;
    // The empty test comes first, because two empty fields would otherwise pass as equal. "abc"
    // with "abd" gives the second message; "abc" twice clears the error and goes on. After an
    // error the dialog stays open with both fields kept.
    if (m_exportPassword.isEmpty())
        m_exportError = QStringLiteral("Enter a password.");
    else if (m_exportPassword != m_exportRepeat)
        m_exportError = QStringLiteral("The passwords do not match.");
    else
        m_exportError.clear();
    emit kdbxChanged();
    if (!m_exportError.isEmpty())
        return;
    // Path and password are copied out before the dialog closes, because forgetKdbxExport() clears
    // the members, and the close handler calls it too.
    const QString path = m_kdbxExportPath;
    // Built from the characters so that it has its own buffer; a plain QString copy would share
    // the member's, which is wiped just below.
    QString password(m_exportPassword.constData(), m_exportPassword.size());
    closeDialog(KdbxExportDialog);
    forgetKdbxExport();
    Async::fireAndForget(exportKdbx(path, std::move(password)), QStringLiteral("Could not export"));
}

void SettingsState::cancelKdbxExport() {
    Haptic::instance()->fire(m_useHaptic);
    closeDialog(KdbxExportDialog);
    forgetKdbxExport();
}

// Both parameters are taken by value, so they live in the coroutine itself. The caller's locals
// are gone while the export still runs, and references to them would dangle.
QCoro::Task<void> SettingsState::exportKdbx(QString path, QString password) {
    setKdbxBusy(true);
    // This task is not tied to the screen and may end after it is gone, so the flag is cleared
    // only if the object still exists.
    QPointer<SettingsState> self(this);
    auto finished = qScopeGuard([self] {
        if (self)
            self->setKdbxBusy(false);
    });
    // The message follows also when Settings has closed meanwhile.
    auto transfer = TransferFlow::exportKdbx(std::move(path), std::move(password));
    co_await transfer;
}
