#pragma once

#include "domain/generator/PasswordGenerator.h"
#include "models/records/Tile.h"
#include "screens/tiler/OneTimeCodeState.h"
#include "widgets/fields/LimitedText.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <optional>

// The tile editor: creates a new tile, or edits and deletes the tile that Home marked `editing`.
// Every named control fires a light haptic impulse whatever the haptic preference says.
class TilerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged)
    // The loaded tile's id in edit mode; null in create mode.
    Q_PROPERTY(QVariant tileId READ tileId NOTIFY editModeChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode NOTIFY iconCodeChanged)
    // The text that draws iconCode in the icon font.
    Q_PROPERTY(QString selectedIcon READ selectedIcon NOTIFY iconCodeChanged)

    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
    Q_PROPERTY(QString usernameText READ usernameText WRITE setUsernameText NOTIFY usernameTextChanged)
    Q_PROPERTY(QString passwordText READ passwordText WRITE setPasswordText NOTIFY passwordTextChanged)
    Q_PROPERTY(QString categoryText READ categoryText WRITE setCategoryText NOTIFY categoryTextChanged)
    Q_PROPERTY(QString notesText READ notesText WRITE setNotesText NOTIFY notesTextChanged)
    // A note too long for the editor (one from elsewhere) is only shown in part, cannot be changed,
    // and is stored again exactly as it was read. The view shows notesShown and, for such a note,
    // the line notesKeptText under it.
    Q_PROPERTY(bool notesKept READ notesKept NOTIFY notesTextChanged)
    Q_PROPERTY(QString notesShown READ notesShown NOTIFY notesTextChanged)
    Q_PROPERTY(QString notesKeptText READ notesKeptText CONSTANT)
    // The row under the notes with the code of their "TOTP:" line.
    Q_PROPERTY(OneTimeCodeState* oneTimeCode READ oneTimeCode CONSTANT)

    Q_PROPERTY(bool nameValid READ nameValid NOTIFY validationChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY validationChanged)
    Q_PROPERTY(bool usernameValid READ usernameValid NOTIFY validationChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY validationChanged)

    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool generatorVisible READ generatorVisible NOTIFY generatorVisibleChanged)
    Q_PROPERTY(PasswordGenerator* generator READ generator CONSTANT)
    Q_PROPERTY(bool deleteDialogOpen READ deleteDialogOpen NOTIFY deleteDialogOpenChanged)
    // The question asked when the owner leaves with unsaved edits ("Discard your changes to ‘Gmail’?").
    Q_PROPERTY(bool discardDialogOpen READ discardDialogOpen NOTIFY discardDialogOpenChanged)
    Q_PROPERTY(QString discardQuestion READ discardQuestion NOTIFY discardDialogOpenChanged)
    // A save or delete is under way; further presses of Add/Save and Yes are ignored.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

    // Texts and glyph names that follow the mode and the generator toggle.
    Q_PROPERTY(QString title READ title NOTIFY editModeChanged)
    Q_PROPERTY(QString confirmTooltip READ confirmTooltip NOTIFY editModeChanged)
    Q_PROPERTY(QString confirmIconName READ confirmIconName NOTIFY editModeChanged)
    Q_PROPERTY(QString generatorTooltip READ generatorTooltip NOTIFY generatorVisibleChanged)
    Q_PROPERTY(QString generatorIconName READ generatorIconName NOTIFY generatorVisibleChanged)

    // Field limits and the notes field's height in lines (fewer on phones).
    Q_PROPERTY(int nameMaxLength READ nameMaxLength CONSTANT)
    Q_PROPERTY(int usernameMaxLength READ usernameMaxLength CONSTANT)
    Q_PROPERTY(int passwordMaxLength READ passwordMaxLength CONSTANT)
    Q_PROPERTY(int categoryMaxLength READ categoryMaxLength CONSTANT)
    Q_PROPERTY(int notesMaxLength READ notesMaxLength CONSTANT)
    Q_PROPERTY(int notesLines READ notesLines CONSTANT)
    // What a field says when its text is at the limit ("User names are at most 32 characters.").
    Q_PROPERTY(QString nameLimitText READ nameLimitText CONSTANT)
    Q_PROPERTY(QString usernameLimitText READ usernameLimitText CONSTANT)
    Q_PROPERTY(QString passwordLimitText READ passwordLimitText CONSTANT)
    Q_PROPERTY(QString categoryLimitText READ categoryLimitText CONSTANT)

public:
    explicit TilerState(QObject* parent = nullptr);

    static constexpr int nameMaxLength() { return 32; }
    static constexpr int usernameMaxLength() { return 32; }
    static constexpr int passwordMaxLength() { return 256; }
    static constexpr int categoryMaxLength() { return 12; }
    static constexpr int notesMaxLength() { return 1024; }
    // The longest note the editor lays out for editing, in UTF-16 units: a text area lays out its
    // whole text at once, which for a note of megabytes blocks the window for seconds or minutes.
    static constexpr qsizetype notesEditableLimit() { return 100000; }
    // How much of a longer note is shown, in characters.
    static constexpr int notesPreviewLength() { return 2000; }
    int notesLines() const { return m_notesLines; }
    static QString nameLimitText();
    static QString usernameLimitText();
    static QString passwordLimitText();
    static QString categoryLimitText();

    bool editMode() const { return m_editMode; }
    QVariant tileId() const { return m_tileId ? QVariant(*m_tileId) : QVariant(); }
    qint64 iconCode() const { return m_iconCode; }
    QString selectedIcon() const;

    QString nameText() const { return m_name.text(); }
    void setNameText(const QString& text) { m_name.edit(text); }
    QString usernameText() const { return m_username.text(); }
    void setUsernameText(const QString& text) { m_username.edit(text); }
    QString passwordText() const { return m_password.text(); }
    void setPasswordText(const QString& text) { m_password.edit(text); }
    QString categoryText() const { return m_category.text(); }
    void setCategoryText(const QString& text) { m_category.edit(text); }
    QString notesText() const { return m_notes.text(); }
    void setNotesText(const QString& text);
    bool notesKept() const { return m_notesKept; }
    QString notesShown() const { return m_notesKept ? m_notesPreview : m_notes.text(); }
    static QString notesKeptText();
    OneTimeCodeState* oneTimeCode() const { return m_oneTimeCode; }

    bool nameValid() const { return m_nameValid; }
    QString nameError() const { return m_nameError; }
    bool usernameValid() const { return m_usernameValid; }
    QString usernameError() const { return m_usernameError; }

    bool passwordHidden() const { return m_passwordHidden; }
    bool generatorVisible() const { return m_generatorVisible; }
    PasswordGenerator* generator() const { return m_generator; }
    bool deleteDialogOpen() const { return m_deleteDialogOpen; }
    bool busy() const { return m_busy; }
    bool discardDialogOpen() const { return m_discardDialogOpen; }
    QString discardQuestion() const;
    // The form differs from what is stored (in create mode: anything was entered at all).
    bool formChanged() const;

    QString title() const;
    QString confirmTooltip() const;
    QString confirmIconName() const;
    QString generatorTooltip() const;
    QString generatorIconName() const;

    // Screen creation: starts loadEditingTile (not awaited). The body's fade starts with the view.
    Q_INVOKABLE void initState();
    // Decides the mode: the tile marked `editing` is loaded for editing; without one the editor
    // stays in create mode. Other failures propagate.
    QCoro::Task<void> loadEditingTile();

    // Trims a typed name (written back) and checks name and user name; limits and minimums count
    // characters as the owner sees them.
    Q_INVOKABLE void validate();
    static QCoro::Task<qint64> getTilesLength();
    // Validates, then stores the tile (create or edit) and closes the editor.
    QCoro::Task<void> submit();
    // Asks the icon picker and takes its answer as the tile's icon.
    QCoro::Task<void> chooseIcon();
    // Deletes the loaded tile, closes the dialog and the editor, and reports it.
    QCoro::Task<void> deleteTile();

    // Control uses (each fires one haptic impulse first).
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void openIconPicker();
    Q_INVOKABLE void toggleHidden();
    Q_INVOKABLE void toggleGenerator();
    Q_INVOKABLE void requestDelete();
    Q_INVOKABLE void declineDelete();
    Q_INVOKABLE void acceptDelete();
    // The delete dialog closed by a tap outside it: like "No" without the impulse.
    Q_INVOKABLE void deleteDialogDismissed();
    // Leaving the editor backwards (back arrow, Esc, the system's back): an unchanged form closes,
    // a changed one asks first and stays. Answers whether the editor may close now.
    bool mayLeave();
    // The discard question's answers; closing it any other way keeps editing without the impulse.
    Q_INVOKABLE void discardChanges();
    Q_INVOKABLE void keepEditing();
    Q_INVOKABLE void discardDialogDismissed();
    // The generator panel's Generate (the panel fires its own impulse): a new password, shown.
    Q_INVOKABLE void generatePassword();

signals:
    void editModeChanged();
    void iconCodeChanged();
    void nameTextChanged();
    void usernameTextChanged();
    void passwordTextChanged();
    void categoryTextChanged();
    void notesTextChanged();
    void validationChanged();
    void passwordHiddenChanged();
    void generatorVisibleChanged();
    void deleteDialogOpenChanged();
    void discardDialogOpenChanged();
    void busyChanged();
    // The view should take keyboard focus away from whatever control holds it.
    void clearFocusRequested();
    // Save found errors: the field named (its objectName) is to be scrolled into view and focused.
    void errorFocusRequested(const QString& field);

private:
    void setPasswordHidden(bool hidden);
    void setDeleteDialogOpen(bool open);
    void setDiscardDialogOpen(bool open);
    void setBusy(bool busy);
    // Pops the editor when it is still the top screen.
    void closeEditor();
    // The category to store: as loaded when the field still shows it, otherwise upper-cased.
    std::optional<QString> storedCategory() const;

    bool m_editMode = false;
    std::optional<qint64> m_tileId;
    // The tile as read in edit mode: fields left as loaded are stored unchanged.
    std::optional<Tile> m_loaded;
    qint64 m_iconCode;
    LimitedText<TilerState> m_name{this, &TilerState::nameTextChanged, nameMaxLength()};
    LimitedText<TilerState> m_username{this, &TilerState::usernameTextChanged, usernameMaxLength()};
    LimitedText<TilerState> m_password{this, &TilerState::passwordTextChanged, passwordMaxLength()};
    LimitedText<TilerState> m_category{this, &TilerState::categoryTextChanged, categoryMaxLength()};
    LimitedText<TilerState> m_notes{this, &TilerState::notesTextChanged, notesMaxLength()};
    bool m_notesKept = false;
    QString m_notesPreview;
    bool m_nameValid = true;
    QString m_nameError;
    bool m_usernameValid = true;
    QString m_usernameError;
    bool m_passwordHidden = true;
    bool m_generatorVisible = false;
    bool m_deleteDialogOpen = false;
    bool m_discardDialogOpen = false;
    bool m_busy = false;
    int m_notesLines;
    PasswordGenerator* m_generator;
    OneTimeCodeState* m_oneTimeCode;
};
