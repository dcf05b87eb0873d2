#pragma once

#include "models/csv/CsvImportPlan.h"
#include "screens/settings/SettingsRowModel.h"
#include "widgets/fields/LimitedText.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The Settings screen: the three preferences, the owner's name, export and import of the vault
// file, deleting every account and the reset. Settings.qml draws `rows` in order and forwards each
// row's tap to activate(); each dialog is open while `dialog` names it.
class SettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showTileIcon READ showTileIcon NOTIFY settingsChanged)
    Q_PROPERTY(bool showFavoriteButton READ showFavoriteButton NOTIFY settingsChanged)
    Q_PROPERTY(bool useHaptic READ useHaptic NOTIFY settingsChanged)
    // The change-name dialog's field; kept while the screen lives.
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
    Q_PROPERTY(bool nameValid READ nameValid NOTIFY nameValidChanged)
    // What the dialog shows under the field ("" while valid).
    Q_PROPERTY(QString nameErrorText READ nameErrorText NOTIFY nameValidChanged)
    Q_PROPERTY(int nameMaximumLength READ nameMaximumLength CONSTANT)
    Q_PROPERTY(QString windowsAppLink READ windowsAppLink CONSTANT)
    Q_PROPERTY(QString androidAppLink READ androidAppLink CONSTANT)
    // False on desktop builds: the "Haptic Feedback" row shows the stored value greyed out.
    Q_PROPERTY(bool hapticEditable READ hapticEditable CONSTANT)
    // The screen's rows, top to bottom (the haptic box can't be used off phones).
    Q_PROPERTY(SettingsRowModel* rows READ rows CONSTANT)
    // The CSV import dialog's question ("Add 137 tiles from …?") and the export's warning.
    Q_PROPERTY(QString csvQuestion READ csvQuestion NOTIFY csvQuestionChanged)
    Q_PROPERTY(QString csvExportWarning READ csvExportWarning CONSTANT)
    // The import question's title: "Import from CSV" or "Import from KeePass".
    Q_PROPERTY(QString importTitle READ importTitle NOTIFY csvQuestionChanged)
    // The KeePass import's password dialog: the password, the chosen key file's name ("" for none).
    Q_PROPERTY(QString kdbxPassword READ kdbxPassword WRITE setKdbxPassword NOTIFY kdbxChanged)
    Q_PROPERTY(QString kdbxKeyFileName READ kdbxKeyFileName NOTIFY kdbxChanged)
    Q_PROPERTY(bool kdbxPasswordHidden READ kdbxPasswordHidden NOTIFY kdbxChanged)
    // The KeePass export's password dialog: the two fields and the error under the second.
    Q_PROPERTY(QString exportPassword READ exportPassword WRITE setExportPassword NOTIFY kdbxChanged)
    Q_PROPERTY(QString exportRepeat READ exportRepeat WRITE setExportRepeat NOTIFY kdbxChanged)
    Q_PROPERTY(bool exportPasswordHidden READ exportPasswordHidden NOTIFY kdbxChanged)
    Q_PROPERTY(QString exportErrorText READ exportErrorText NOTIFY kdbxChanged)
    // A KeePass file is being opened or written (its key derived): the progress line shows.
    Q_PROPERTY(bool kdbxBusy READ kdbxBusy NOTIFY kdbxChanged)
    // What the vault export's question says before the copy is written.
    Q_PROPERTY(QString vaultExportWarning READ vaultExportWarning CONSTANT)
    // The "Theme" row's choice (0 System, 1 Light, 2 Dark), as the whole app shows it.
    Q_PROPERTY(int themeChoice READ themeChoice NOTIFY themeChoiceChanged)
    // The dialog the screen shows (its AppDialog is `requested` while this names it).
    Q_PROPERTY(SettingsState::Dialog dialog READ dialog NOTIFY dialogChanged)

public:
    // The dialogs of the screen; at most one is open, the one `dialog` names.
    enum Dialog {
        NoDialog = -1,
        ChangeNameDialog,
        DeleteAccountsDialog,
        ResetDialog,
        CsvImportDialog,
        CsvExportDialog,
        KdbxPasswordDialog,
        KdbxExportDialog,
        VaultExportDialog,
    };
    Q_ENUM(Dialog)

    explicit SettingsState(QObject* parent = nullptr);

    static constexpr int nameMaximumLength() { return 16; }
    static QString windowsAppLink() { return QStringLiteral("https://tessely.app/windows"); }
    static QString androidAppLink() { return QStringLiteral("https://tessely.app/android"); }

    bool showTileIcon() const { return m_showTileIcon; }
    bool showFavoriteButton() const { return m_showFavoriteButton; }
    bool useHaptic() const { return m_useHaptic; }
    QString nameText() const { return m_name.text(); }
    void setNameText(const QString& text) { m_name.edit(text); }
    bool nameValid() const { return m_nameValid; }
    QString nameErrorText() const;
    bool hapticEditable() const;
    SettingsRowModel* rows() const { return m_rows; }
    QString csvQuestion() const { return m_csvQuestion; }
    static QString csvExportWarning();
    QString importTitle() const { return m_importTitle; }
    QString kdbxPassword() const { return m_kdbxPassword; }
    void setKdbxPassword(const QString& text);
    QString kdbxKeyFileName() const;
    bool kdbxPasswordHidden() const { return m_kdbxPasswordHidden; }
    QString exportPassword() const { return m_exportPassword; }
    void setExportPassword(const QString& text);
    QString exportRepeat() const { return m_exportRepeat; }
    void setExportRepeat(const QString& text);
    bool exportPasswordHidden() const { return m_exportPasswordHidden; }
    QString exportErrorText() const { return m_exportError; }
    bool kdbxBusy() const { return m_kdbxBusy; }
    static QString vaultExportWarning();
    int themeChoice() const;
    Dialog dialog() const { return m_dialog; }
    // The dialog closed by itself (a tap outside, Escape, its own button, the Navigator).
    Q_INVOKABLE void dialogClosed(SettingsState::Dialog dialog);

    // Screen creation: starts `loadSettings` without waiting for it (the body fades in by itself).
    Q_INVOKABLE void initState();
    // Reads the three preferences (absent = true).
    QCoro::Task<void> loadSettings();
    // Writes all three preferences from the state: ShowTileIcon, ShowFavoriteButton, UseHaptic.
    QCoro::Task<void> saveSettings();
    // Keeps the theme choice (not tied to the screen: it is stored also when Settings closes).
    static QCoro::Task<void> storeTheme(int choice);

    // A tap on this row: what its entry in SettingsRows names.
    Q_INVOKABLE void activate(SettingsRowModel::Item item);
    // The row's title (also the title of what it opens: "Export as CSV").
    Q_INVOKABLE static QString rowTitle(SettingsRowModel::Item item);
    Q_INVOKABLE void toggleShowTileIcon();
    Q_INVOKABLE void toggleShowFavoriteButton();
    // Phone builds only: the impulse follows the value before the change.
    Q_INVOKABLE void toggleUseHaptic();
    // "System", "Light" or "Dark" of the "Theme" row: impulse, the whole app takes it at once, and
    // it is kept in the preferences.
    Q_INVOKABLE void chooseTheme(int choice);
    // Copies the other edition's link; no impulse.
    Q_INVOKABLE void copyAppLink();

    // Change-name dialog.
    Q_INVOKABLE void openChangeName();
    Q_INVOKABLE void cancelChangeName();
    // "Change": impulse, then `ChangeName` (not awaited).
    Q_INVOKABLE void confirmChangeName();
    // Trims the name field (written back) and sets nameValid.
    Q_INVOKABLE void validate();
    QCoro::Task<void> ChangeName();

    // Export row: impulse, then the plain-text warning; "Export": impulse, the dialog closes, then
    // the transfer (not awaited). Import row: impulse, then the transfer (not awaited).
    Q_INVOKABLE void chooseExport();
    Q_INVOKABLE void confirmExport();
    Q_INVOKABLE void cancelExport();
    Q_INVOKABLE void chooseImport();
    QCoro::Task<void> importDatabase();

    // CSV rows. Import: impulse, the file chooser, the whole file read, then the question (a file
    // that cannot be read, or adds nothing, is told in a message instead). Export: impulse, then
    // the plain-text warning.
    Q_INVOKABLE void chooseCsvImport();
    QCoro::Task<void> importCsv();
    // "Add": impulse, the dialog closes, the tiles are appended (not awaited), "N tiles added.".
    Q_INVOKABLE void confirmCsvImport();
    Q_INVOKABLE void cancelCsvImport();
    Q_INVOKABLE void chooseCsvExport();
    // "Export": impulse, the dialog closes, then the save dialog and the file (not awaited).
    Q_INVOKABLE void confirmCsvExport();
    Q_INVOKABLE void cancelCsvExport();

    // KeePass import: impulse, the open dialog, then the password dialog. "Key file": the open
    // dialog for it (again: another one); "Open": the file read with the key (not awaited), then
    // the import question (a wrong key keeps the dialog open; other refusals close it).
    Q_INVOKABLE void chooseKdbxImport();
    QCoro::Task<void> importKdbx();
    Q_INVOKABLE void chooseKdbxKeyFile();
    QCoro::Task<void> pickKdbxKeyFile();
    Q_INVOKABLE void clearKdbxKeyFile();
    Q_INVOKABLE void toggleKdbxPasswordHidden();
    Q_INVOKABLE void confirmKdbxPassword();
    QCoro::Task<void> openKdbx();
    Q_INVOKABLE void cancelKdbxPassword();
    // Either password dialog closed in any way (Escape, a tap outside, its buttons): what was typed
    // into it is wiped.
    Q_INVOKABLE void kdbxPasswordDialogClosed();
    Q_INVOKABLE void kdbxExportDialogClosed();
    // KeePass export: impulse, the save dialog, then the password dialog; "Export": the two
    // fields must match and not be empty, then the file is written (not awaited).
    Q_INVOKABLE void chooseKdbxExport();
    QCoro::Task<void> startKdbxExport();
    Q_INVOKABLE void toggleExportPasswordHidden();
    Q_INVOKABLE void confirmKdbxExport();
    Q_INVOKABLE void cancelKdbxExport();
    QCoro::Task<void> exportKdbx(QString path, QString password);

    // Delete-accounts dialog.
    Q_INVOKABLE void openDeleteAccounts();
    Q_INVOKABLE void cancelDeleteAccounts();
    // "DELETE": impulse, then `deleteAccounts` (not awaited).
    Q_INVOKABLE void confirmDeleteAccounts();
    QCoro::Task<void> deleteAccounts();

    // "Reset": impulse, then the shared reset dialog.
    Q_INVOKABLE void openReset();

    // "Password health": impulse, then that screen over Settings.
    Q_INVOKABLE void openPasswordHealth();

    // A new screen in place of the topmost entry of the stack.
    Q_INVOKABLE void loadHomePage();
    Q_INVOKABLE void loadLoginPage();
    Q_INVOKABLE void loadRegisterPage();

signals:
    void settingsChanged();
    void nameTextChanged();
    void nameValidChanged();
    void csvQuestionChanged();
    void kdbxChanged();
    void themeChoiceChanged();
    void dialogChanged();
    // The state opened or closed that dialog (`dialog` follows).
    void dialogRequested(SettingsState::Dialog dialog);
    void dialogDone(SettingsState::Dialog dialog);

private:
    // Tells the screen (and the rows' boxes) that the three values changed.
    void settingsUpdated();
    static QList<SettingsRowModel::Row> buildRows();
    // `dialog` becomes this one / no longer this one.
    void requestDialog(Dialog dialog);
    void closeDialog(Dialog dialog);

    bool m_showTileIcon = true;
    bool m_showFavoriteButton = true;
    bool m_useHaptic = true;
    LimitedText<SettingsState> m_name{this, &SettingsState::nameTextChanged, nameMaximumLength()};
    bool m_nameValid = true;
    Dialog m_dialog = NoDialog;
    SettingsRowModel* m_rows;
    // The tiles the open CSV question would add; whether a CSV import is being read.
    TileBatch m_csvTiles;
    QString m_csvQuestion;
    bool m_csvReading = false;
    QString m_importTitle = rowTitle(SettingsRowModel::ImportCsv);
    // KeePass: the file to import and its key; the file to export to and its password.
    void forgetKdbxImport();
    void forgetKdbxExport();
    void setKdbxBusy(bool busy);
    QString m_kdbxPath;
    QString m_kdbxPassword;
    QString m_kdbxKeyFile;
    bool m_kdbxPasswordHidden = true;
    QString m_kdbxExportPath;
    QString m_exportPassword;
    QString m_exportRepeat;
    bool m_exportPasswordHidden = true;
    QString m_exportError;
    bool m_kdbxBusy = false;
};
