#include "screens/home/HomeState.h"

#include "app/lock/LockState.h"
#include "app/messages/DeletionUndo.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "async/Completion.h"
#include "async/Lifetime.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "screens/home/TileCopy.h"
#include "widgets/controls/Haptic.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <utility>

HomeState::HomeState(QObject* parent)
    : QObject(parent), m_flags(new HomeFlags(this)), m_order(new CardOrder(this)),
      m_finder(new FindState(this)), m_filteredTiles(this) {
    // The screen's fields, as the view holds them.
    connect(m_flags, &HomeFlags::viewChanged, this, &HomeState::viewChanged);
    connect(m_flags, &HomeFlags::categoryListChanged, this, &HomeState::categoryListChanged);
    connect(m_flags, &HomeFlags::tilesLengthChanged, this, &HomeState::tilesLengthChanged);
    connect(m_flags, &HomeFlags::deleteModeChanged, this, &HomeState::deleteModeChanged);
    // Any change of the full list (a load, a drop) makes the finder take it in again when it opens.
    TileListModel* cards = m_order->cards();
    const auto stale = [this] { m_finder->markStale(); };
    connect(cards, &QAbstractItemModel::modelReset, this, stale);
    connect(cards, &QAbstractItemModel::rowsInserted, this, stale);
    connect(cards, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(cards, &QAbstractItemModel::rowsMoved, this, stale);
    connect(cards, &QAbstractItemModel::dataChanged, this, stale);
    // Deleted tiles that came back are shown where they were.
    connect(DeletionUndo::instance(), &DeletionUndo::restored, this,
            [this] { Async::fireAndForget(refresh()); });
    connect(LockState::instance(), &LockState::vaultLocked, this, &HomeState::forgetNotes);
    connect(LockState::instance(), &LockState::vaultUnlocked, this,
            [this] { Async::fireAndForget(readNotesAgain()); });
}

void HomeState::forgetNotes() {
    // The dropped texts are freed, and so zeroed; the finder's folded copy is made again without.
    m_order->cards()->forgetNotes();
    m_filteredTiles.forgetNotes();
    m_findAgain = m_finder->current();
    m_finder->markStale();
    if (m_findAgain)
        m_finder->load(m_order->cards()->tiles());
}

void HomeState::keepNoNotesWhileLocked() {
    if (!LockState::instance()->isLocked())
        return;
    m_order->cards()->forgetNotes();
    m_filteredTiles.forgetNotes();
}

QCoro::Task<void> HomeState::readNotesAgain() {
    Async::fireAndForget(loadFilteredTiles(filterCategory()));
    auto reading = Lifetime::guarded(this, refresh());
    co_await reading;
    m_finder->markStale();
    if (std::exchange(m_findAgain, false))
        m_finder->load(m_order->cards()->tiles());
}

void HomeState::initState() {
    // A run that ended inside the tile editor leaves its tile marked, one killed in delete mode its
    // ticks, and an imported vault may carry either: the editor must only ever see the mark Home
    // sets itself, and Confirm delete only what this screen ticked. The database runs its jobs in
    // the order issued, so the marks are cleared before the first reload reads the tiles, without
    // a round trip in between.
    Async::fireAndForget(DB::doneEditingTile());
    Async::fireAndForget(DB::unselectTiles());
    Async::fireAndForget(refresh());
    Async::fireAndForget(loadSettings());
    fadeAnimation();
}

QCoro::Task<void> HomeState::refresh() {
    const quint64 generation = m_order->generation();
    if (!m_wholeListShown) {
        // Until the whole list has been shown once, the cards of the first screen come first and
        // the rest is shown after the frame that shows them. All four are asked for at once: the
        // worker reads the whole list while that frame is drawn.
        auto first = Lifetime::guarded(this, DB::loadFirstCards(kFirstScreenCards));
        auto firstCounting = Lifetime::guarded(this, DB::getTilesLength());
        auto loading = Lifetime::guarded(this, DB::loadCards());
        auto counting = Lifetime::guarded(this, DB::getTilesLength());
        QList<Tile> firstTiles = co_await first;
        const qint64 firstLength = co_await firstCounting;
        if (!m_wholeListShown && firstTiles.size() < firstLength &&
            m_order->showLoaded(std::move(firstTiles), generation, false)) {
            keepNoNotesWhileLocked();
            m_flags->setTilesLength(firstLength);
            auto drawn = Lifetime::guarded(this, nextFrameDrawn());
            co_await drawn;
        }
        QList<Tile> tiles = co_await loading;
        const qint64 length = co_await counting;
        showWholeList(std::move(tiles), generation, length);
        co_return;
    }
    auto loading = Lifetime::guarded(this, DB::loadCards());
    // Asked for at once: the worker runs it right after the load (nothing can come in between),
    // and its answer is there when the list is, without a second round trip to the worker.
    auto counting = Lifetime::guarded(this, DB::getTilesLength());
    QList<Tile> tiles = co_await loading;
    const qint64 length = co_await counting;
    showWholeList(std::move(tiles), generation, length);
}

void HomeState::showWholeList(QList<Tile> tiles, quint64 generation, qint64 length) {
    const bool shown = m_order->showLoaded(std::move(tiles), generation);
    keepNoNotesWhileLocked();
    m_flags->setTilesLength(length);
    loadCategories();
    if (shown && !m_wholeListShown) {
        m_wholeListShown = true;
        // What waited for the whole list acts now, in the order it was asked for.
        const QList<std::function<void()>> waiting = std::exchange(m_waitingForWholeList, {});
        for (const auto& act : waiting)
            act();
    }
}

QCoro::Task<void> HomeState::nextFrameDrawn() {
    auto* page = qobject_cast<QQuickItem*>(parent());
    QQuickWindow* window = page ? page->window() : nullptr;
    if (!window || !window->isExposed())
        co_return;    // nothing is drawn: there is no frame to wait for
    window->update(); // a frame follows even when nothing on the page asked for one
    // frameSwapped may come from the render thread; the queued call completes on this one. When the
    // window goes first, the connection's copy goes with it and the wait ends as well.
    Completion<void> swapped;
    auto waiting = swapped.wait();
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [swapped = std::move(swapped)]() mutable { swapped.complete(); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    co_await waiting;
}

void HomeState::whenWholeListShown(std::function<void()> act) {
    if (m_wholeListShown)
        act();
    else
        m_waitingForWholeList.append(std::move(act));
}

QCoro::Task<void> HomeState::loadSettings() {
    auto opening = Lifetime::guarded(this, Preferences::getInstance());
    Preferences* preferences = co_await opening;
    auto loading = Lifetime::guarded(this, DB::loadUser());
    const QList<User> users = co_await loading;
    if (!users.isEmpty() && users.first().username != m_ownerName) {
        m_ownerName = users.first().username;
        emit ownerNameChanged();
    }
    const bool showTileIcon = preferences->getBoolOr(Preferences::ShowTileIcon);
    const bool showFavoriteButton = preferences->getBoolOr(Preferences::ShowFavoriteButton);
    const bool useHaptic = preferences->getBoolOr(Preferences::UseHaptic);
    if (showTileIcon != m_flags->showTileIcon() || showFavoriteButton != m_flags->showFavoriteButton() ||
        useHaptic != m_useHaptic) {
        m_useHaptic = useHaptic;
        m_flags->setCardLook(showTileIcon, showFavoriteButton);
        emit settingsChanged();
    }
}

QCoro::Task<void> HomeState::loadFilteredTiles(QString category) {
    auto loading = Lifetime::guarded(this, m_uncategorized ? DB::loadUncategorizedCards()
                                                           : DB::loadFilteredCards(category));
    QList<Tile> tiles = co_await loading;
    m_filteredTiles.setTiles(std::move(tiles));
    keepNoNotesWhileLocked();
}

void HomeState::loadCategories() {
    // The printed block is one text: the output gathers it into the turn's single write anyway,
    // and a list of 100,000 lines joined afterwards cost an allocation per line.
    const QList<Tile>& tiles = cardList()->tiles();
    QString text = QStringLiteral("---\nPrinting the default list.");
    text.reserve(text.size() + tiles.size() * 8 + 64);
    // Each distinct stored text is upper-cased once: most tiles share a few categories.
    QSet<QString> seen;
    QStringList categories;
    bool uncategorized = false;
    for (const Tile& tile : tiles) {
        text += QLatin1Char('\n');
        if (!tile.category) {
            text += QLatin1String("null");
            uncategorized = true;
            continue;
        }
        text += *tile.category;
        uncategorized = uncategorized || tile.category->isEmpty();
        if (!tile.category->isEmpty() && !seen.contains(*tile.category)) {
            seen.insert(*tile.category);
            categories << tile.category->toUpper();
        }
    }
    categories.removeDuplicates();
    // QString's operator< compares UTF-16 code units.
    std::sort(categories.begin(), categories.end());
    text += QLatin1String("\n[") + categories.join(QStringLiteral(", ")) + QLatin1Char(']');
    ProgressLog::printLine(text);
    // Tiles without a category are reached through a last cell of their own.
    const bool cellChanged = uncategorized != m_listsUncategorized;
    m_listsUncategorized = uncategorized;
    const bool listChanged = categories != m_flags->categoryList();
    m_flags->setCategoryList(categories);
    if (cellChanged && !listChanged)
        emit categoryListChanged();
}

QStringList HomeState::categoryCells() const {
    QStringList cells = m_flags->categoryList();
    if (m_listsUncategorized && !cells.isEmpty())
        cells << noCategoryText();
    return cells;
}

void HomeState::fadeAnimation() {
    emit fadeRequested();
}

void HomeState::reorderCardList(int oldIndex, int newIndex) {
    // The drop is refused while only the first cards are shown (CardOrder holds no card then).
    const auto positions = m_order->drop(oldIndex, newIndex);
    if (!positions)
        return;
    m_filteredTiles.numberByTable(*positions);
    Async::fireAndForget(sortCardList());
    Async::fireAndForget(loadFilteredTiles(filterCategory()));
}

QCoro::Task<void> HomeState::sortCardList() {
    auto storing = Lifetime::guarded(this, m_order->store());
    try {
        co_await storing;
    } catch (const LifetimeEnded&) {
        throw;
    } catch (...) {
        // The order shown was not stored (a full disk, a locked vault): the list goes back to what
        // the vault holds at once, and the failure still reaches the screen.
        reloadAfterWrite();
        throw;
    }
    reloadAfterWrite();
}

void HomeState::reloadAfterWrite() {
    Async::fireAndForget(loadFilteredTiles(filterCategory()));
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::editTile(Tile tile) {
    ProgressLog::printLine(QStringLiteral("Editing Tile ") +
                           (tile.id ? QString::number(*tile.id) : QStringLiteral("null")) +
                           QStringLiteral(" with name ") + tile.name);
    // Only the tapped tile may carry the mark the editor looks for.
    auto clearing = Lifetime::guarded(this, DB::doneEditingTile());
    co_await clearing;
    tile.editing = true;
    auto marking = Lifetime::guarded(this, DB::updateTileMarks(tile));
    co_await marking;
    Async::fireAndForget(loadFilteredTiles(filterCategory()));
    m_openedId = tile.id;
    Async::fireAndForget(loadTilerPage());
}

QCoro::Task<void> HomeState::loadTilerPage() {
    // A new tile opens from no card; a tapped one has set its id just before.
    const std::optional<qint64> opened = std::exchange(m_openedId, std::nullopt);
    Async::fireAndForget(cancelDelete());
    auto editing = Lifetime::guarded(this, Navigator::instance()->push(Screens::Tiler));
    co_await editing;
    m_flags->setFilterOff(filterCategory());
    Async::fireAndForget(loadSettings());
    Async::fireAndForget(loadFilteredTiles(filterCategory()));
    auto clearing = Lifetime::guarded(this, DB::doneEditingTile());
    co_await clearing;
    // The database answers in the order asked: once the full list is read, so is the filtered one.
    auto reloading = Lifetime::guarded(this, refresh());
    co_await reloading;
    if (opened)
        emit cardFocusRequested(*opened);
}

QCoro::Task<void> HomeState::loadSettingsPage() {
    auto settings = Lifetime::guarded(this, Navigator::instance()->push(Screens::Settings));
    co_await settings;
    Async::fireAndForget(loadSettings());
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::loadPasswordHealthPage() {
    auto health = Lifetime::guarded(this, Navigator::instance()->push(Screens::PasswordHealth));
    co_await health;
    Async::fireAndForget(refresh());
}

QCoro::Task<void> HomeState::favoriteTile(Tile tile) {
    tile.favorite = !tile.favorite;
    tile.editing = false;
    auto writing = Lifetime::guarded(this, DB::updateTileMarks(tile));
    co_await writing;
    reloadAfterWrite();
}

QCoro::Task<void> HomeState::selectTile(Tile tile) {
    tile.selected = !tile.selected;
    tile.editing = false;
    auto writing = Lifetime::guarded(this, DB::updateTileMarks(tile));
    co_await writing;
    reloadAfterWrite();
}

QCoro::Task<void> HomeState::deleteTiles() {
    auto deleting = Lifetime::guarded(this, DB::takeSelectedTiles());
    RemovedTiles::Ptr removed = co_await deleting;
    DeletionUndo::instance()->offer(std::move(removed));
    Async::fireAndForget(cancelDelete());
    reloadAfterWrite();
}

QCoro::Task<void> HomeState::cancelDelete() {
    m_flags->setDeleteMode(false);
    setDeleteQuestion(false);
    auto clearing = Lifetime::guarded(this, DB::unselectTiles());
    co_await clearing;
    Async::fireAndForget(refresh());
}

// Control uses. Every drawer entry closes the drawer, fires the haptic impulse, then acts.

void HomeState::drawerEntryChosen() {
    emit drawerCloseRequested();
    Haptic::instance()->fire(m_useHaptic);
}

void HomeState::drawerAdd() {
    drawerEntryChosen();
    Async::fireAndForget(loadTilerPage()); // leaves delete mode itself
}

void HomeState::drawerDelete() {
    drawerEntryChosen();
    whenWholeListShown([this] { toggleDeleteMode(); });
}

void HomeState::toggleDeleteMode() {
    m_flags->setDeleteMode(!deleteMode());
    fadeAnimation();
    if (!deleteMode()) {
        Async::fireAndForget(cancelDelete());
        fadeAnimation();
    }
}

void HomeState::drawerHome() {
    drawerEntryChosen();
    m_flags->setView(false, false, QString());
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(refresh());
    fadeAnimation();
}

void HomeState::drawerCategories() {
    drawerEntryChosen();
    whenWholeListShown([this] { showCategoriesView(); });
}

void HomeState::showCategoriesView() {
    m_flags->setView(true, false, QString());
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(refresh());
    fadeAnimation();
}

void HomeState::drawerSettings() {
    drawerEntryChosen();
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(loadSettingsPage());
}

void HomeState::drawerPasswordHealth() {
    drawerEntryChosen();
    Async::fireAndForget(cancelDelete());
    Async::fireAndForget(loadPasswordHealthPage());
}

void HomeState::bannerAdd() {
    Async::fireAndForget(loadTilerPage());
}

void HomeState::tapCard(TileListModel* list, int row) {
    if (!list || row < 0 || row >= list->count())
        return;
    Haptic::instance()->fire(m_useHaptic);
    const Tile tile = list->tileAt(row);
    if (deleteMode())
        Async::fireAndForget(selectTile(tile));
    else
        Async::fireAndForget(editTile(tile));
}

void HomeState::tapFavorite(TileListModel* list, int row) {
    if (!list || row < 0 || row >= list->count())
        return;
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(favoriteTile(list->tileAt(row)));
}

void HomeState::tapCheckBox(TileListModel* list, int row) {
    if (!list || row < 0 || row >= list->count())
        return;
    Haptic::instance()->fire(m_useHaptic);
    // The stored mark is flipped whatever the box reports.
    Async::fireAndForget(selectTile(list->tileAt(row)));
}

void HomeState::chooseCategoryAt(int index) {
    const QStringList categories = categoryCells();
    if (index < 0 || index >= categories.size())
        return;
    if (m_listsUncategorized && index == categories.size() - 1) {
        Haptic::instance()->fire(m_useHaptic);
        m_uncategorized = true;
        Async::fireAndForget(loadFilteredTiles(noCategoryText()));
        m_flags->setView(false, true, noCategoryText());
        fadeAnimation();
        return;
    }
    chooseCategory(categories.at(index));
}

void HomeState::chooseCategory(const QString& category) {
    m_uncategorized = false;
    Haptic::instance()->fire(m_useHaptic);
    whenWholeListShown([this, category] { filterBy(category); });
}

void HomeState::filterBy(const QString& category) {
    Async::fireAndForget(loadFilteredTiles(category));
    m_flags->setView(false, true, category);
    fadeAnimation();
}

void HomeState::turnOffFilter() {
    Haptic::instance()->fire(m_useHaptic);
    m_flags->setFilterOff(QString());
    fadeAnimation();
}

void HomeState::confirmDelete() {
    Async::fireAndForget(askDelete());
}

QCoro::Task<void> HomeState::askDelete() {
    // The stored ticks, read after every tick written so far (the database runs its jobs in the
    // order issued): a Confirm right after a tap counts that tap too.
    auto loading = Lifetime::guarded(this, DB::loadTiles());
    const QList<Tile> tiles = co_await loading;
    if (!deleteMode())
        co_return;
    const qsizetype ticked =
        std::count_if(tiles.cbegin(), tiles.cend(), [](const Tile& tile) { return tile.selected; });
    if (ticked == 0)
        Async::fireAndForget(deleteTiles());
    else
        setDeleteQuestion(true, ticked);
}

void HomeState::acceptDeleteQuestion() {
    if (!m_deleteQuestionOpen)
        return;
    setDeleteQuestion(false);
    Async::fireAndForget(deleteTiles());
}

void HomeState::declineDeleteQuestion() {
    setDeleteQuestion(false);
}

QString HomeState::deleteQuestion() const {
    return m_deleteCount == 1 ? QStringLiteral("Delete 1 tile?")
                              : QStringLiteral("Delete %1 tiles?").arg(m_deleteCount);
}

void HomeState::setDeleteQuestion(bool open, qsizetype count) {
    if (open == m_deleteQuestionOpen && (!open || count == m_deleteCount))
        return;
    m_deleteQuestionOpen = open;
    if (open)
        m_deleteCount = count;
    emit deleteQuestionChanged();
}

void HomeState::cancelDeleteMode() {
    Async::fireAndForget(cancelDelete());
}

// Copying and finding.

void HomeState::copyPassword(TileListModel* list, int row) {
    if (list && row >= 0 && row < list->count())
        Async::fireAndForget(TileCopy::password(list->tileAt(row)));
}

void HomeState::copyUsername(TileListModel* list, int row) {
    if (list && row >= 0 && row < list->count())
        TileCopy::username(list->tileAt(row));
}

void HomeState::copyOneTimeCode(TileListModel* list, int row) {
    if (list && row >= 0 && row < list->count())
        TileCopy::oneTimeCode(list->tileAt(row));
}

void HomeState::copyWebAddress(TileListModel* list, int row) {
    if (list && row >= 0 && row < list->count())
        TileCopy::webAddress(list->tileAt(row));
}

void HomeState::openWebAddress(TileListModel* list, int row) {
    if (list && row >= 0 && row < list->count())
        TileCopy::openWebAddress(list->tileAt(row));
}

QVariantMap HomeState::cardOffers(TileListModel* list, int row) const {
    const bool valid = list && row >= 0 && row < list->count();
    const Tile tile = valid ? list->tileAt(row) : Tile();
    return {{QStringLiteral("oneTimeCode"), valid && TileCopy::hasOneTimeCode(tile)},
            {QStringLiteral("webAddress"), valid && TileCopy::hasWebAddress(tile)}};
}

std::optional<Tile> HomeState::cardWithId(qint64 id) const {
    for (const Tile& tile : m_order->cards()->tiles())
        if (tile.id == id)
            return tile;
    return std::nullopt;
}

void HomeState::startFind(const QString& text) {
    // The query starts at once (what is typed is kept); the matching takes in the whole list only.
    if (m_wholeListShown)
        m_finder->load(m_order->cards()->tiles());
    m_finder->setQuery(text);
    m_finder->setCurrentIndex(0);
    if (!m_wholeListShown)
        whenWholeListShown([this] { m_finder->load(m_order->cards()->tiles()); });
}

void HomeState::openFound(int row) {
    const std::optional<Tile> tile = cardWithId(m_finder->idAt(row));
    if (!tile)
        return;
    Haptic::instance()->fire(m_useHaptic);
    Async::fireAndForget(editTile(*tile));
}

void HomeState::copyFoundPassword(int row) {
    if (const std::optional<Tile> tile = cardWithId(m_finder->idAt(row)))
        Async::fireAndForget(TileCopy::password(*tile));
}

void HomeState::copyFoundUsername(int row) {
    if (const std::optional<Tile> tile = cardWithId(m_finder->idAt(row)))
        TileCopy::username(*tile);
}

void HomeState::copyFoundOneTimeCode(int row) {
    if (const std::optional<Tile> tile = cardWithId(m_finder->idAt(row)))
        TileCopy::oneTimeCode(*tile);
}
