#pragma once

#include "Tile.h"
#include "TileListModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>

#include <optional>

// The Home screen: the vault's tiles as cards (the full, drag-reorderable list or the list of one
// category), the categories grid, the favorite marks, delete mode, and the ways to the tile editor
// and to Settings. Home.qml binds to it and forwards every control use to one of its methods.
class HomeState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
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
    // What the screen shows, decided here so the QML only binds.
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    // "banner", "categories", "filtered" or "full".
    Q_PROPERTY(QString bodyView READ bodyView NOTIFY bodyViewChanged)
    // The drawer's entries in order: "Add", "Delete", "Home", "Categories", "Settings" as shown.
    Q_PROPERTY(QStringList drawerEntries READ drawerEntries NOTIFY drawerEntriesChanged)
    Q_PROPERTY(bool heartShown READ heartShown NOTIFY cardLookChanged)
    Q_PROPERTY(int heartGap READ heartGap NOTIFY cardLookChanged)
    Q_PROPERTY(int checkBoxGap READ checkBoxGap CONSTANT)
    // A card of the full list is held (the list must not scroll under it).
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit HomeState(QObject* parent = nullptr);

    QString ownerName() const { return m_ownerName; }
    TileListModel* cardList() { return &m_cardList; }
    TileListModel* filteredTiles() { return &m_filteredTiles; }
    QStringList categoryList() const { return m_categoryList; }
    bool showCategories() const { return m_showCategories; }
    bool filterOn() const { return m_filterOn; }
    QString filterCategory() const { return m_filterCategory; }
    qint64 tilesLength() const { return m_tilesLength; }
    bool deleteMode() const { return m_deleteMode; }
    bool useHaptic() const { return m_useHaptic; }
    bool showTileIcon() const { return m_showTileIcon; }
    bool showFavoriteButton() const { return m_showFavoriteButton; }
    QString title() const;
    QString bodyView() const;
    QStringList drawerEntries() const;
    bool heartShown() const { return m_showFavoriteButton && !m_deleteMode; }
    int heartGap() const;
    int checkBoxGap() const;

    // Screen creation: clears an editing mark left by an earlier run, then starts refresh,
    // loadSettings and the first fade.
    Q_INVOKABLE void initState();
    // Created from QML, the state starts itself as soon as it exists, so the first reload runs
    // while the rest of the page is still being built.
    void classBegin() override { initState(); }
    void componentComplete() override {}

    // The operations of the screen. Each one runs to its end unless an awaited step throws.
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
    void loadCategories();
    Q_INVOKABLE void fadeAnimation();

    // Drag reordering of the full list. newIndex is the gap of the drop, 0..n, counted over the list
    // as it was before the card was lifted.
    Q_INVOKABLE void reorderCardList(int oldIndex, int newIndex);
    // While a card is held, the rows move live; beginDrag remembers the order before the lift.
    Q_INVOKABLE void beginDrag();
    Q_INVOKABLE void dragMove(int from, int to);
    bool dragging() const { return m_dragBase.has_value(); }

    // Control uses (the haptic impulse first where the control has one).
    Q_INVOKABLE void drawerAdd();
    Q_INVOKABLE void drawerDelete();
    Q_INVOKABLE void drawerHome();
    Q_INVOKABLE void drawerCategories();
    Q_INVOKABLE void drawerSettings();
    Q_INVOKABLE void bannerAdd();
    Q_INVOKABLE void tapCard(TileListModel* list, int row);
    Q_INVOKABLE void tapFavorite(TileListModel* list, int row);
    Q_INVOKABLE void tapCheckBox(TileListModel* list, int row);
    Q_INVOKABLE void chooseCategory(const QString& category);
    Q_INVOKABLE void turnOffFilter();
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDeleteMode();

signals:
    void ownerNameChanged();
    void categoryListChanged();
    void viewChanged();
    void tilesLengthChanged();
    void deleteModeChanged();
    void settingsChanged();
    void bodyViewChanged();
    void drawerEntriesChanged();
    void cardLookChanged();
    void draggingChanged();
    // The body's fade starts over (Home.qml's FadeIn restarts on it).
    void fadeRequested();
    // A drawer entry was chosen: the drawer closes before the entry acts.
    void drawerCloseRequested();

private:
    void fireHaptic();
    void drawerEntryChosen();
    void setView(bool showCategories, bool filterOn, const QString& filterCategory);
    void setDeleteMode(bool on);
    void setTilesLength(qint64 length);
    void emitDerivedChanges(const QString& oldBody, const QStringList& oldEntries);

    TileListModel m_cardList;
    TileListModel m_filteredTiles;
    QString m_ownerName = QStringLiteral("Stranger");
    QStringList m_categoryList;
    bool m_showCategories = false;
    bool m_filterOn = false;
    QString m_filterCategory;
    qint64 m_tilesLength = 0;
    bool m_deleteMode = false;
    bool m_useHaptic = true;
    bool m_showTileIcon = true;
    bool m_showFavoriteButton = true;

    // The order before the held card was lifted, while a card is held.
    std::optional<QList<Tile>> m_dragBase;
    // Counts local changes of the order; a load started before the latest one is out of date for
    // cardList (the renumbering that follows every such change reloads again).
    quint64 m_orderGeneration = 0;
};
