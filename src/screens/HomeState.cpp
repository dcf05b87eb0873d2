#include "HomeState.h"

#include "Async.h"
#include "DB.h"
#include "Navigator.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProgressLog.h"
#include "Services.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

HomeState::HomeState(QObject* parent) : QObject(parent), m_cardList(this), m_filteredTiles(this) {}

QString HomeState::title() const {
    if (m_showCategories)
        return QStringLiteral("CATEGORIES");
    return m_filterOn ? m_filterCategory : QStringLiteral("HOME");
}

QString HomeState::bodyView() const {
    if (m_tilesLength < 1)
        return QStringLiteral("banner");
    if (m_showCategories)
        return QStringLiteral("categories");
    return m_filterOn ? QStringLiteral("filtered") : QStringLiteral("full");
}

QStringList HomeState::drawerEntries() const {
    QStringList entries{QStringLiteral("Add")};
    if (m_tilesLength >= 1 && !m_showCategories)
        entries << QStringLiteral("Delete");
    entries << QStringLiteral("Home");
    if (!m_categoryList.isEmpty())
        entries << QStringLiteral("Categories");
    entries << QStringLiteral("Settings");
    return entries;
}

int HomeState::heartGap() const {
    return m_filterOn || Platform::isPhone() ? 0 : 10;
}

int HomeState::checkBoxGap() const {
    return Platform::isPhone() ? 0 : 10;
}

void HomeState::initState() {
    // A run that ended inside the tile editor leaves its tile marked; the editor must only ever see
    // the mark Home sets itself. The database runs its jobs in the order issued, so the marks are
    // cleared before the first reload reads the tiles, without a round trip in between.
    Async::fireAndForget(DB::doneEditingTile());
    Async::fireAndForget(refresh());
    Async::fireAndForget(loadSettings());
    fadeAnimation();
}

QCoro::Task<void> HomeState::refresh() {
    QPointer self(this);
    const quint64 generation = m_orderGeneration;
    auto loading = DB::loadTiles();
    // Asked for at once: the worker runs it right after the load (nothing can come in between),
    // and its answer is there when the list is, without a second round trip to the worker.
    auto counting = DB::getTilesLength();
    QList<Tile> tiles = co_await loading;
    if (!self)
        co_return;
    // A list read before the latest drag shows the old order; the renumbering of that drag reloads.
    if (generation == m_orderGeneration && !dragging())
        m_cardList.setTiles(std::move(tiles));
    const qint64 length = co_await counting;
    if (!self)
        co_return;
    setTilesLength(length);
    loadCategories();
}

QCoro::Task<void> HomeState::loadSettings() {
    QPointer self(this);
    auto opening = Preferences::getInstance();
    Preferences* preferences = co_await opening;
    if (!self)
        co_return;
    auto loading = DB::loadUser();
    const QList<User> users = co_await loading;
    if (!self)
        co_return;
    if (!users.isEmpty() && users.first().username != m_ownerName) {
        m_ownerName = users.first().username;
        emit ownerNameChanged();
    }
    const bool showTileIcon = preferences->getBoolOr(Preferences::ShowTileIcon);
    const bool showFavoriteButton = preferences->getBoolOr(Preferences::ShowFavoriteButton);
    const bool useHaptic = preferences->getBoolOr(Preferences::UseHaptic);
    if (showTileIcon != m_showTileIcon || showFavoriteButton != m_showFavoriteButton ||
        useHaptic != m_useHaptic) {
        m_showTileIcon = showTileIcon;
        m_showFavoriteButton = showFavoriteButton;
        m_useHaptic = useHaptic;
        emit settingsChanged();
        emit cardLookChanged();
    }
}

QCoro::Task<void> HomeState::loadFilteredTiles(QString category) {
    QPointer self(this);
    auto loading = DB::loadFilteredTiles(category);
    QList<Tile> tiles = co_await loading;
    if (!self)
        co_return;
    m_filteredTiles.setTiles(std::move(tiles));
}

void HomeState::loadCategories() {
    // The printed block goes out in one write: with 10,000 tiles a flush per line costs more than
    // everything else here. The bytes are the same lines.
    QStringList lines{QStringLiteral("---"), QStringLiteral("Printing the default list.")};
    lines.reserve(m_cardList.count() + 3);
    QStringList categories;
    for (const Tile& tile : m_cardList.tiles()) {
        if (tile.category && !tile.category->isEmpty())
            categories << tile.category->toUpper();
        lines << (tile.category ? *tile.category : QStringLiteral("null"));
    }
    categories.removeDuplicates();
    // QString's operator< compares UTF-16 code units.
    std::sort(categories.begin(), categories.end());
    lines << QLatin1Char('[') + categories.join(QStringLiteral(", ")) + QLatin1Char(']');
    ProgressLog::printLine(lines.join(QLatin1Char('\n')));
    if (categories == m_categoryList)
        return;
    const QStringList oldEntries = drawerEntries();
    m_categoryList = categories;
    emit categoryListChanged();
    emitDerivedChanges(bodyView(), oldEntries);
}

void HomeState::fadeAnimation() {
    emit fadeRequested();
}

void HomeState::beginDrag() {
    const bool was = dragging();
    m_dragBase = m_cardList.tiles();
    ++m_orderGeneration;
    if (!was)
        emit draggingChanged();
}

void HomeState::dragMove(int from, int to) {
    if (!m_dragBase)
        beginDrag();
    m_cardList.moveRow(from, to);
}

void HomeState::reorderCardList(int oldIndex, int newIndex) {
    QList<Tile> order = m_dragBase ? *m_dragBase : m_cardList.tiles();
    const bool wasDragging = dragging();
    m_dragBase.reset();
    ++m_orderGeneration;
    if (wasDragging)
        emit draggingChanged();
    const int length = static_cast<int>(order.size());
    if (oldIndex < 0 || oldIndex >= length) {
        m_cardList.setTiles(order); // nothing was held: take back any live move
        return;
    }
    newIndex = std::clamp(newIndex, 0, length);
    if (oldIndex < newIndex)
        newIndex -= 1;
    order.move(oldIndex, newIndex);
    // Usually the held card already stands there and this changes no row.
    m_cardList.setTiles(order);
    // The cards now carry the positions the renumbering stores, so a record handed to updateTiles
    // before the reload cannot write an old position back.
    m_cardList.numberByPosition();
    QHash<qint64, qint64> positions;
    positions.reserve(order.size());
    for (int i = 0; i < length; ++i)
        if (order[i].id)
            positions.insert(*order[i].id, i);
    m_filteredTiles.numberByTable(positions);
    Async::fireAndForget(sortCardList());
    Async::fireAndForget(loadFilteredTiles(m_filterCategory));
}

QCoro::Task<void> HomeState::sortCardList() {
    // The order is taken now: the database's worker runs renumberings in the order they were
    // issued, so the last drop is the order stored last.
    QPointer self(this);
    const QList<qint64> ids = m_cardList.ids();
    auto storing = DB::storeOrder(ids);
    co_await storing;
    if (!self)
        co_return;
    Async::fireAndForget(loadFilteredTiles(m_filterCategory));
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::editTile(Tile tile) {
    QPointer self(this);
    ProgressLog::printLine(QStringLiteral("Editing Tile ") +
                           (tile.id ? QString::number(*tile.id) : QStringLiteral("null")) +
                           QStringLiteral(" with name ") + tile.name);
    // Only the tapped tile may carry the mark the editor looks for.
    auto clearing = DB::doneEditingTile();
    co_await clearing;
    if (!self)
        co_return;
    tile.editing = true;
    auto marking = DB::updateTiles(tile);
    co_await marking;
    if (!self)
        co_return;
    Async::fireAndForget(loadFilteredTiles(m_filterCategory));
    Async::fireAndForget(loadTilerPage());
}

QCoro::Task<void> HomeState::loadTilerPage() {
    QPointer self(this);
    Async::fireAndForget(cancelDelete());
    auto editing = Navigator::instance()->push(QStringLiteral("Tiler"));
    co_await editing;
    if (!self)
        co_return;
    setView(m_showCategories, false, m_filterCategory);
    Async::fireAndForget(loadSettings());
    Async::fireAndForget(loadFilteredTiles(m_filterCategory));
    auto clearing = DB::doneEditingTile();
    co_await clearing;
    if (!self)
        co_return;
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::loadSettingsPage() {
    QPointer self(this);
    auto settings = Navigator::instance()->push(QStringLiteral("Settings"));
    co_await settings;
    if (!self)
        co_return;
    Async::fireAndForget(loadSettings());
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::favoriteTile(Tile tile) {
    QPointer self(this);
    tile.favorite = !tile.favorite;
    tile.editing = false;
    auto writing = DB::updateTiles(tile);
    co_await writing;
    if (!self)
        co_return;
    Async::fireAndForget(loadFilteredTiles(m_filterCategory));
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::selectTile(Tile tile) {
    QPointer self(this);
    tile.selected = !tile.selected;
    tile.editing = false;
    auto writing = DB::updateTiles(tile);
    co_await writing;
    if (!self)
        co_return;
    Async::fireAndForget(loadFilteredTiles(m_filterCategory));
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::deleteTiles() {
    QPointer self(this);
    auto deleting = DB::deleteSelectedTiles();
    co_await deleting;
    if (!self)
        co_return;
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(loadFilteredTiles(m_filterCategory));
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::cancelDelete() {
    QPointer self(this);
    setDeleteMode(false);
    auto clearing = DB::unselectTiles();
    co_await clearing;
    if (!self)
        co_return;
    Async::fireAndForget(refresh());
}

void HomeState::setView(bool showCategories, bool filterOn, const QString& filterCategory) {
    if (showCategories == m_showCategories && filterOn == m_filterOn && filterCategory == m_filterCategory)
        return;
    const QString oldBody = bodyView();
    const QStringList oldEntries = drawerEntries();
    const bool filterChanged = filterOn != m_filterOn;
    m_showCategories = showCategories;
    m_filterOn = filterOn;
    m_filterCategory = filterCategory;
    emit viewChanged();
    if (filterChanged)
        emit cardLookChanged();
    emitDerivedChanges(oldBody, oldEntries);
}

void HomeState::setDeleteMode(bool on) {
    if (on == m_deleteMode)
        return;
    m_deleteMode = on;
    emit deleteModeChanged();
    emit cardLookChanged();
}

void HomeState::setTilesLength(qint64 length) {
    if (length == m_tilesLength)
        return;
    const QString oldBody = bodyView();
    const QStringList oldEntries = drawerEntries();
    m_tilesLength = length;
    emit tilesLengthChanged();
    emitDerivedChanges(oldBody, oldEntries);
}

void HomeState::emitDerivedChanges(const QString& oldBody, const QStringList& oldEntries) {
    if (bodyView() != oldBody)
        emit bodyViewChanged();
    if (drawerEntries() != oldEntries)
        emit drawerEntriesChanged();
}

// Control uses. Every drawer entry closes the drawer, fires the haptic impulse, then acts.

void HomeState::fireHaptic() {
    if (m_useHaptic)
        Services::haptics().lightImpact();
}

void HomeState::drawerEntryChosen() {
    emit drawerCloseRequested();
    fireHaptic();
}

void HomeState::drawerAdd() {
    drawerEntryChosen();
    Async::fireAndForget(loadTilerPage()); // leaves delete mode itself
}

void HomeState::drawerDelete() {
    drawerEntryChosen();
    setDeleteMode(!m_deleteMode);
    fadeAnimation();
    if (!m_deleteMode) {
        Async::fireAndForget(cancelDelete());
        fadeAnimation();
    }
}

void HomeState::drawerHome() {
    drawerEntryChosen();
    setView(false, false, QString());
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(refresh());
    fadeAnimation();
}

void HomeState::drawerCategories() {
    drawerEntryChosen();
    setView(true, false, QString());
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(refresh());
    fadeAnimation();
}

void HomeState::drawerSettings() {
    drawerEntryChosen();
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(loadSettingsPage());
}

void HomeState::bannerAdd() {
    Async::fireAndForget(loadTilerPage());
}

void HomeState::tapCard(TileListModel* list, int row) {
    if (!list || row < 0 || row >= list->count())
        return;
    fireHaptic();
    const Tile tile = list->tileAt(row);
    if (m_deleteMode)
        Async::fireAndForget(selectTile(tile));
    else
        Async::fireAndForget(editTile(tile));
}

void HomeState::tapFavorite(TileListModel* list, int row) {
    if (!list || row < 0 || row >= list->count())
        return;
    fireHaptic();
    Async::fireAndForget(favoriteTile(list->tileAt(row)));
}

void HomeState::tapCheckBox(TileListModel* list, int row) {
    if (!list || row < 0 || row >= list->count())
        return;
    fireHaptic();
    // The stored mark is flipped whatever the box reports.
    Async::fireAndForget(selectTile(list->tileAt(row)));
}

void HomeState::chooseCategory(const QString& category) {
    fireHaptic();
    Async::fireAndForget(loadFilteredTiles(category));
    setView(false, true, category);
    fadeAnimation();
}

void HomeState::turnOffFilter() {
    fireHaptic();
    setView(m_showCategories, false, QString());
    fadeAnimation();
}

void HomeState::confirmDelete() {
    Async::fireAndForget(deleteTiles());
}

void HomeState::cancelDeleteMode() {
    Async::fireAndForget(cancelDelete());
}
