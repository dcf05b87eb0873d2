#include "screens/tiler/TilerState.h"

#include "app/messages/DeletionUndo.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "async/Lifetime.h"
#include "domain/characters/Characters.h"
#include "domain/generator/PasswordGenerator.h"
#include "domain/icons/IconTable.h"
#include "models/records/Tile.h"
#include "models/vault/DB.h"
#include "platform/services/Platform.h"
#include "widgets/controls/Haptic.h"
#include "widgets/icons/IconPicker.h"

#include <QPointer>

#include <stdexcept>

namespace {
// The editor fires its impulses whatever the haptic preference says.
constexpr bool editorHaptics = true;

// Marks the state busy for the lifetime of one save or delete, also when it ends by an error.
class BusyScope {
public:
    BusyScope(TilerState* state, void (TilerState::*setter)(bool)) : m_state(state), m_setter(setter) {
        (m_state->*m_setter)(true);
    }
    ~BusyScope() {
        if (m_state)
            (m_state.data()->*m_setter)(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QPointer<TilerState> m_state;
    void (TilerState::*m_setter)(bool);
};

// The tile that carries the editing mark, or nothing when none does.
QCoro::Task<std::optional<Tile>> markedTile() {
    try {
        auto read = DB::returnEditingTile();
        Tile tile = co_await read;
        co_return tile;
    } catch (const std::out_of_range&) {
    }
    co_return std::nullopt;
}

// The first `length` characters of a long text, never cut inside a character; only the text's start
// is looked at, however long it is.
QString previewOf(const QString& text, int length) {
    const QString start = text.left(qsizetype(length) * 16);
    const int count = Characters::count(start);
    // The last character of the slice may be cut: it is kept only when more follow within it.
    return Characters::left(start, count > length ? length : qMax(0, count - 1));
}

// Runs the deletion `work`, then offers to take it back.
QCoro::Task<void> removedWithUndo(QCoro::Task<RemovedTiles::Ptr> work) {
    RemovedTiles::Ptr removed = co_await work;
    DeletionUndo::instance()->offer(std::move(removed));
}

} // namespace

TilerState::TilerState(QObject* parent)
    : QObject(parent), m_iconCode(IconTable::personCode), m_notesLines(Platform::isPhone() ? 2 : 6),
      m_generator(new PasswordGenerator(this)), m_oneTimeCode(new OneTimeCodeState(this)) {
    connect(this, &TilerState::notesTextChanged, m_oneTimeCode,
            [this] { m_oneTimeCode->setNotes(m_notes.text()); });
}

QString TilerState::selectedIcon() const {
    return IconTable::glyphFor(m_iconCode);
}

void TilerState::setNotesText(const QString& text) {
    // A note kept as it is changes only through a new tile.
    if (!m_notesKept)
        m_notes.edit(text);
}

QString TilerState::notesKeptText() {
    return QStringLiteral(
        "This note is too long to edit here: only its start is shown. It is kept as it is.");
}

QString TilerState::nameLimitText() {
    return QStringLiteral("Names are at most %1 characters.").arg(nameMaxLength());
}

QString TilerState::usernameLimitText() {
    return QStringLiteral("User names are at most %1 characters.").arg(usernameMaxLength());
}

QString TilerState::passwordLimitText() {
    return QStringLiteral("Passwords are at most %1 characters.").arg(passwordMaxLength());
}

QString TilerState::categoryLimitText() {
    return QStringLiteral("Categories are at most %1 characters.").arg(categoryMaxLength());
}

QString TilerState::title() const {
    return m_editMode ? QStringLiteral("EDIT") : QStringLiteral("CREATE");
}

QString TilerState::confirmTooltip() const {
    return m_editMode ? QStringLiteral("Save") : QStringLiteral("Add");
}

QString TilerState::confirmIconName() const {
    return m_editMode ? QStringLiteral("save") : QStringLiteral("add_box");
}

QString TilerState::generatorTooltip() const {
    return m_generatorVisible ? QStringLiteral("Close") : QStringLiteral("Password generator");
}

QString TilerState::generatorIconName() const {
    return PasswordGenerator::toggleIconName(m_generatorVisible);
}

void TilerState::initState() {
    Navigator::instance()->setLeaveGuard(Screens::Tiler, this, [this] { return mayLeave(); });
    Async::fireAndForget(loadEditingTile(), QStringLiteral("Could not read the tile"));
}

QCoro::Task<void> TilerState::loadEditingTile() {
    auto read = Lifetime::guarded(this, markedTile());
    const std::optional<Tile> tile = co_await read;
    if (!tile)
        co_return; // No tile carries the mark: a new tile is being created.
    m_editMode = true;
    m_tileId = tile->id;
    m_iconCode = tile->iconCode;
    // Loaded values are shown whole, however long: the limits only refuse typing.
    m_loaded = tile;
    m_category.load(tile->category.value_or(QString()));
    m_name.load(tile->name);
    m_username.load(tile->username);
    m_password.load(tile->password);
    m_notes.load(tile->notes);
    m_notesKept = tile->notes.size() > notesEditableLimit();
    if (m_notesKept)
        m_notesPreview = previewOf(tile->notes, notesPreviewLength());
    emit categoryTextChanged();
    emit nameTextChanged();
    emit usernameTextChanged();
    emit passwordTextChanged();
    emit notesTextChanged();
    emit iconCodeChanged();
    emit editModeChanged();
}

void TilerState::validate() {
    // A name left as it was loaded is kept as stored; a typed one is trimmed and written back.
    if (!m_loaded || m_name.text() != m_loaded->name)
        m_name.edit(m_name.text().trimmed());
    m_nameValid = !m_name.text().trimmed().isEmpty();
    m_nameError = m_nameValid ? QString() : QStringLiteral("Enter a name.");

    // The user name counts as typed, spaces included, in characters as the owner sees them. One left
    // as it was stored (empty or short, as imports bring them) is the owner's and stays valid.
    const int length = Characters::count(m_username.text());
    const bool asStored = m_loaded && m_username.text() == m_loaded->username;
    m_usernameValid = asStored || length >= 3;
    if (m_usernameValid)
        m_usernameError.clear();
    else if (length == 0)
        m_usernameError = QStringLiteral("This field is required.");
    else
        m_usernameError = QStringLiteral("Use 3 characters or more for your username.");
    emit validationChanged();
}

QCoro::Task<qint64> TilerState::getTilesLength() {
    auto count = DB::getTilesLength();
    const qint64 n = co_await count;
    co_return n;
}

QCoro::Task<void> TilerState::submit() {
    if (m_busy)
        co_return;
    validate();
    if (!m_nameValid || !m_usernameValid) {
        // The first field in error is brought into view and focused, so its message is seen.
        emit errorFocusRequested(!m_nameValid ? QStringLiteral("nameField")
                                              : QStringLiteral("usernameField"));
        co_return;
    }

    BusyScope busy(this, &TilerState::setBusy);
    Tile tile;
    tile.category = storedCategory();
    tile.iconCode = m_iconCode;
    tile.name = m_name.text();
    tile.username = m_username.text();
    tile.password = m_password.text();
    tile.notes = m_notes.text();

    if (m_editMode) {
        // The row is found by its editing mark and keeps its id, position and marks.
        auto save = Lifetime::guarded(this, DB::editTile(tile));
        co_await save;
    } else {
        auto count = Lifetime::guarded(this, getTilesLength());
        const qint64 n = co_await count;
        tile.indexNumber = n + 1;
        auto create = Lifetime::guarded(this, DB::createTile(tile));
        co_await create;
    }
    closeEditor();
    // Nothing of the editor is used from here on: the marks are cleared whether or not it is gone.
    auto done = DB::doneEditingTile();
    co_await done;
}

std::optional<QString> TilerState::storedCategory() const {
    // A category left as it was loaded is stored as it was, also in lower case or absent; a typed
    // one in upper case (which may make it longer, as "ß" becomes "SS").
    if (m_loaded && m_category.text() == m_loaded->category.value_or(QString()))
        return m_loaded->category;
    return m_category.text().toUpper();
}

QCoro::Task<void> TilerState::chooseIcon() {
    auto picked = Lifetime::guarded(this, IconPicker::showIconPicker());
    const qint64 code = co_await picked;
    if (code != m_iconCode) {
        m_iconCode = code;
        emit iconCodeChanged();
    }
}

QCoro::Task<void> TilerState::deleteTile() {
    if (m_busy || !m_tileId)
        co_return;
    BusyScope busy(this, &TilerState::setBusy);
    // The message and its way back belong to the deletion: they show whether or not the editor is
    // still open.
    auto remove = Lifetime::guarded(this, removedWithUndo(DB::takeTileWithID(*m_tileId)));
    co_await remove;
    setDeleteDialogOpen(false);
    closeEditor();
}

void TilerState::confirm() {
    Haptic::instance()->fire(editorHaptics);
    // On a failure the editor stays open with everything typed; the message says why.
    Async::fireAndForget(submit(),
                         m_editMode ? QStringLiteral("Could not save") : QStringLiteral("Could not add"));
}

void TilerState::openIconPicker() {
    Haptic::instance()->fire(editorHaptics);
    Async::fireAndForget(chooseIcon());
}

void TilerState::toggleHidden() {
    Haptic::instance()->fire(editorHaptics);
    setPasswordHidden(!m_passwordHidden);
}

void TilerState::toggleGenerator() {
    Haptic::instance()->fire(editorHaptics);
    m_generatorVisible = !m_generatorVisible;
    emit generatorVisibleChanged();
    // Opening the panel shows the password, closing it masks it again.
    setPasswordHidden(!m_generatorVisible);
    emit clearFocusRequested();
}

void TilerState::requestDelete() {
    if (!m_editMode)
        return;
    Haptic::instance()->fire(editorHaptics);
    setDeleteDialogOpen(true);
}

void TilerState::declineDelete() {
    Haptic::instance()->fire(editorHaptics);
    setDeleteDialogOpen(false);
}

void TilerState::acceptDelete() {
    Haptic::instance()->fire(editorHaptics);
    Async::fireAndForget(deleteTile(), QStringLiteral("Could not delete"));
}

void TilerState::deleteDialogDismissed() {
    setDeleteDialogOpen(false);
}

bool TilerState::formChanged() const {
    if (m_loaded) {
        return m_name.text() != m_loaded->name || m_username.text() != m_loaded->username ||
               m_password.text() != m_loaded->password ||
               m_category.text() != m_loaded->category.value_or(QString()) ||
               (!m_notesKept && m_notes.text() != m_loaded->notes) || m_iconCode != m_loaded->iconCode;
    }
    return !m_name.text().isEmpty() || !m_username.text().isEmpty() || !m_password.text().isEmpty() ||
           !m_category.text().isEmpty() || !m_notes.text().isEmpty() || m_iconCode != IconTable::personCode;
}

QString TilerState::discardQuestion() const {
    const QString name = m_loaded ? m_loaded->name : m_name.text().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Discard this new tile?");
    return QStringLiteral("Discard your changes to \u2018%1\u2019?").arg(name);
}

bool TilerState::mayLeave() {
    // A save or delete under way closes the editor itself.
    if (m_busy || !formChanged())
        return true;
    setDiscardDialogOpen(true);
    return false;
}

void TilerState::discardChanges() {
    Haptic::instance()->fire(editorHaptics);
    setDiscardDialogOpen(false);
    closeEditor();
}

void TilerState::keepEditing() {
    Haptic::instance()->fire(editorHaptics);
    setDiscardDialogOpen(false);
}

void TilerState::discardDialogDismissed() {
    setDiscardDialogOpen(false);
}

void TilerState::setDiscardDialogOpen(bool open) {
    if (open == m_discardDialogOpen)
        return;
    m_discardDialogOpen = open;
    emit discardDialogOpenChanged();
}

void TilerState::generatePassword() {
    ProgressLog::printLine(QStringLiteral("Generating Password"));
    emit clearFocusRequested();
    setPasswordHidden(false);
    m_password.edit(m_generator->generatePassword());
}

void TilerState::setPasswordHidden(bool hidden) {
    if (hidden == m_passwordHidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

void TilerState::setDeleteDialogOpen(bool open) {
    if (open == m_deleteDialogOpen)
        return;
    m_deleteDialogOpen = open;
    emit deleteDialogOpenChanged();
}

void TilerState::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void TilerState::closeEditor() {
    // Only the editor itself is closed; when something else stands on top now, it stays.
    Navigator* navigator = Navigator::instance();
    if (navigator->topScreen() == Screens::Tiler)
        navigator->leave();
}
