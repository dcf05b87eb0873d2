#pragma once

#include "models/records/Tile.h"
#include "screens/home/CardOrder.h"
#include "screens/home/HomeFlags.h"
#include "screens/home/TileListModel.h"
#include "screens/home/find/FindState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The Home screen: the vault's tiles as cards (the full, drag-reorderable list or the list of one
// category), the categories grid, the favorite marks, delete mode, and the ways to the tile editor
// and to Settings. Home.qml binds to it and forwards every control use to one of its methods.
//
// It loads and writes; what the screen shows is decided by its HomeFlags (`flags`), and the full
// list's order by its CardOrder (`order`). The screen's fields are forwarded under their own names.
class HomeState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The categories view's cells: categoryList, then "NO CATEGORY" when some tiles have none.
    Q_PROPERTY(QStringList categoryCells READ categoryCells NOTIFY categoryListChanged)
    Q_PROPERTY(QString ownerName READ ownerName NOTIFY ownerNameChanged)
    Q_PROPERTY(TileListModel* cardList READ cardList CONSTANT)
    Q_PROPERTY(TileListModel* filteredTiles READ filteredTiles CONSTANT)
    Q_PROPERTY(QStringList categoryList READ categoryList NOTIFY categoryListChanged)
    Q_PROPERTY(bool showCategories READ showCategories NOTIFY viewChanged)
    Q_PROPERTY(bool filterOn READ filterOn NOTIFY viewChanged)
    Q_PROPERTY(QString filterCategory READ filterCategory NOTIFY viewChanged)
    Q_PROPERTY(qint64 tilesLength READ tilesLength NOTIFY tilesLengthChanged)
    Q_PROPERTY(bool deleteMode READ deleteMode NOTIFY deleteModeChanged)
    Q_PROPERTY(bool useHaptic READ useHaptic NOTIFY settingsChanged)
    Q_PROPERTY(bool showTileIcon READ showTileIcon NOTIFY settingsChanged)
    Q_PROPERTY(bool showFavoriteButton READ showFavoriteButton NOTIFY settingsChanged)
    Q_PROPERTY(HomeFlags* flags READ flags CONSTANT)
    Q_PROPERTY(CardOrder* order READ order CONSTANT)
    // The question Confirm asks before deleting the ticked tiles ("Delete 3 tiles?").
    Q_PROPERTY(bool deleteQuestionOpen READ deleteQuestionOpen NOTIFY deleteQuestionChanged)
    Q_PROPERTY(QString deleteQuestion READ deleteQuestion NOTIFY deleteQuestionChanged)
    // The "Find" dialog's query and results.
    Q_PROPERTY(FindState* finder READ finder CONSTANT)

public:
    explicit HomeState(QObject* parent = nullptr);

    QString ownerName() const { return m_ownerName; }
    TileListModel* cardList() { return m_order->cards(); }
    TileListModel* filteredTiles() { return &m_filteredTiles; }
    QStringList categoryList() const { return m_flags->categoryList(); }
    bool showCategories() const { return m_flags->showCategories(); }
    bool filterOn() const { return m_flags->filterOn(); }
    QString filterCategory() const { return m_flags->filterCategory(); }
    qint64 tilesLength() const { return m_flags->tilesLength(); }
    bool deleteMode() const { return m_flags->deleteMode(); }
    bool useHaptic() const { return m_useHaptic; }
    bool showTileIcon() const { return m_flags->showTileIcon(); }
    bool showFavoriteButton() const { return m_flags->showFavoriteButton(); }
    HomeFlags* flags() const { return m_flags; }
    CardOrder* order() const { return m_order; }
    FindState* finder() const { return m_finder; }
    bool deleteQuestionOpen() const { return m_deleteQuestionOpen; }
    QString deleteQuestion() const;

    // Screen creation (after start, and after an import, which leads through Login): clears every
    // editing and delete mark the vault holds (left by a run that was killed in the editor or in
    // delete mode, or brought by an imported vault), then starts refresh, loadSettings and the
    // first fade. Only what this screen's delete mode ticks is ever deleted.
    Q_INVOKABLE void initState();
    // Created from QML, the state starts itself as soon as it exists, so the first reload runs
    // while the rest of the page is still being built.
    void classBegin() override { initState(); }
    void componentComplete() override {}

    // The operations of the screen. Each one runs to its end unless an awaited step throws, or the
    // screen is destroyed while it waits.
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadSettings();
    QCoro::Task<void> loadFilteredTiles(QString category);
    QCoro::Task<void> sortCardList();
    QCoro::Task<void> editTile(Tile tile);
    QCoro::Task<void> favoriteTile(Tile tile);
    QCoro::Task<void> selectTile(Tile tile);
    QCoro::Task<void> deleteTiles();
    QCoro::Task<void> cancelDelete();
    QCoro::Task<void> loadTilerPage();
    QCoro::Task<void> loadSettingsPage();
    QCoro::Task<void> loadPasswordHealthPage();
    void loadCategories();
    Q_INVOKABLE void fadeAnimation();

    // The drop of a card of the full list (CardOrder::drop), then storing the new order.
    Q_INVOKABLE void reorderCardList(int oldIndex, int newIndex);

    // Control uses (the haptic impulse first where the control has one).
    Q_INVOKABLE void drawerAdd();
    Q_INVOKABLE void drawerDelete();
    Q_INVOKABLE void drawerHome();
    Q_INVOKABLE void drawerCategories();
    Q_INVOKABLE void drawerSettings();
    Q_INVOKABLE void drawerPasswordHealth();
    Q_INVOKABLE void bannerAdd();
    Q_INVOKABLE void tapCard(TileListModel* list, int row);
    Q_INVOKABLE void tapFavorite(TileListModel* list, int row);
    Q_INVOKABLE void tapCheckBox(TileListModel* list, int row);
    Q_INVOKABLE void chooseCategory(const QString& category);
    // A cell of the categories view: a category, or the last one, "NO CATEGORY", shown when some
    // tiles have none, which filters to those tiles.
    Q_INVOKABLE void chooseCategoryAt(int index);
    QStringList categoryCells() const;
    static QString noCategoryText() { return QStringLiteral("NO CATEGORY"); }
    Q_INVOKABLE void turnOffFilter();
    // "Confirm": asks how many ticked tiles to delete; with none ticked, leaves delete mode at once.
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDeleteMode();
    // The question's answers: "Yes" deletes, "No" (or a tap outside, Escape) stays in delete mode
    // with the ticks kept.
    Q_INVOKABLE void acceptDeleteQuestion();
    Q_INVOKABLE void declineDeleteQuestion();

    // A card's copy actions (its menu, Ctrl+C and Ctrl+B).
    Q_INVOKABLE void copyPassword(TileListModel* list, int row);
    Q_INVOKABLE void copyUsername(TileListModel* list, int row);
    // The one-time code and the web address of the card's notes (its menu and Ctrl+T).
    Q_INVOKABLE void copyOneTimeCode(TileListModel* list, int row);
    Q_INVOKABLE void copyWebAddress(TileListModel* list, int row);
    Q_INVOKABLE void openWebAddress(TileListModel* list, int row);
    // What the card's menu offers beside Open and the copies of user name and password:
    // { oneTimeCode: bool, webAddress: bool }.
    Q_INVOKABLE QVariantMap cardOffers(TileListModel* list, int row) const;

    // The finder: opening it takes in the list as loaded last (only when it changed since) and
    // starts with `text` as the query; a result row is opened as a tap on its card opens it, or
    // its password or user name is copied.
    Q_INVOKABLE void startFind(const QString& text);
    Q_INVOKABLE void openFound(int row);
    Q_INVOKABLE void copyFoundPassword(int row);
    Q_INVOKABLE void copyFoundUsername(int row);
    Q_INVOKABLE void copyFoundOneTimeCode(int row);

signals:
    void ownerNameChanged();
    void categoryListChanged();
    void viewChanged();
    void tilesLengthChanged();
    void deleteModeChanged();
    void settingsChanged();
    void deleteQuestionChanged();
    // The body's fade starts over (Home.qml's FadeIn restarts on it).
    void fadeRequested();
    // A drawer entry was chosen: the drawer closes before the entry acts.
    void drawerCloseRequested();
    // The editor opened from a card (by mouse, keyboard or the finder) has closed and the lists
    // are reloaded: the keyboard focus goes to that tile's card, so Ctrl+C and Ctrl+B act on it.
    void cardFocusRequested(qint64 id);

private:
    // How many cards are read ahead of the rest: more than any window shows at once.
    static constexpr int kFirstScreenCards = 120;

    void drawerEntryChosen();
    QCoro::Task<void> askDelete();
    void setDeleteQuestion(bool open, qsizetype count = 0);
    void toggleDeleteMode();
    void showCategoriesView();
    void filterBy(const QString& category);
    // Shows a list read in full with its length and categories; runs what waited for it.
    void showWholeList(QList<Tile> tiles, quint64 generation, qint64 length);
    // Resolves after the next frame of the window showing the page (at once when nothing is drawn).
    QCoro::Task<void> nextFrameDrawn();
    // Runs `act` once the whole list has been shown (at once when it has): what acts on the list
    // (delete mode, the categories, a filter, the finder) never sees only its first cards.
    void whenWholeListShown(std::function<void()> act);
    // Starts the reloads that follow a change written to the tiles.
    void reloadAfterWrite();
    // Locked, the cards and the finder keep no notes (a one-time code's secret may be among
    // them); unlocked, they are read again from the vault.
    void forgetNotes();
    QCoro::Task<void> readNotesAgain();
    // A list read before the lock and shown after it keeps no notes either.
    void keepNoNotesWhileLocked();
    // The tile of the full list with this id, if it is still there.
    std::optional<Tile> cardWithId(qint64 id) const;

    HomeFlags* m_flags;
    // The filter is "NO CATEGORY": the tiles without one.
    bool m_uncategorized = false;
    // The categories view ends with "NO CATEGORY".
    bool m_listsUncategorized = false;
    // The tile whose card opened the editor now open.
    std::optional<qint64> m_openedId;
    CardOrder* m_order;
    FindState* m_finder;
    TileListModel m_filteredTiles;
    QString m_ownerName = QStringLiteral("Stranger");
    bool m_wholeListShown = false;
    // The finder held the list when the vault locked: it takes it in again after the unlock.
    bool m_findAgain = false;
    QList<std::function<void()>> m_waitingForWholeList;
    bool m_useHaptic = true;
    bool m_deleteQuestionOpen = false;
    qsizetype m_deleteCount = 0;
};
