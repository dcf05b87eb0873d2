#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

// What Home shows, apart from the tiles themselves: the view flags (categories view, filter),
// delete mode, the stored count and categories it depends on, the card look from the preferences,
// and what follows from them (title, body, drawer entries, the card's heart and gaps). Synchronous
// and without storage: HomeState loads, this decides.
class HomeFlags : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomeState")
    Q_PROPERTY(bool showCategories READ showCategories NOTIFY viewChanged)
    Q_PROPERTY(bool filterOn READ filterOn NOTIFY viewChanged)
    Q_PROPERTY(QString filterCategory READ filterCategory NOTIFY viewChanged)
    Q_PROPERTY(qint64 tilesLength READ tilesLength NOTIFY tilesLengthChanged)
    Q_PROPERTY(QStringList categoryList READ categoryList NOTIFY categoryListChanged)
    Q_PROPERTY(bool deleteMode READ deleteMode NOTIFY deleteModeChanged)
    Q_PROPERTY(bool showTileIcon READ showTileIcon NOTIFY cardLookChanged)
    Q_PROPERTY(bool showFavoriteButton READ showFavoriteButton NOTIFY cardLookChanged)
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    Q_PROPERTY(Body bodyView READ bodyView NOTIFY bodyViewChanged)
    // The drawer's entries in order: "Add", "Delete", "Home", "Categories", "Settings" as shown,
    // then "Password health".
    Q_PROPERTY(QStringList drawerEntries READ drawerEntries NOTIFY drawerEntriesChanged)
    Q_PROPERTY(bool heartShown READ heartShown NOTIFY cardLookChanged)
    Q_PROPERTY(int heartGap READ heartGap NOTIFY cardLookChanged)
    Q_PROPERTY(int checkBoxGap READ checkBoxGap CONSTANT)

public:
    // The body, chosen in this order: the empty banner, the categories grid, the filtered list,
    // the full (reorderable) list.
    enum Body { Banner, Categories, Filtered, Full };
    Q_ENUM(Body)

    explicit HomeFlags(QObject* parent = nullptr);

    bool showCategories() const { return m_showCategories; }
    bool filterOn() const { return m_filterOn; }
    QString filterCategory() const { return m_filterCategory; }
    qint64 tilesLength() const { return m_tilesLength; }
    QStringList categoryList() const { return m_categoryList; }
    bool deleteMode() const { return m_deleteMode; }
    bool showTileIcon() const { return m_showTileIcon; }
    bool showFavoriteButton() const { return m_showFavoriteButton; }
    QString title() const;
    Body bodyView() const;
    QStringList drawerEntries() const;
    bool heartShown() const { return m_showFavoriteButton && !m_deleteMode; }
    int heartGap() const;
    int checkBoxGap() const;

    void setView(bool showCategories, bool filterOn, const QString& filterCategory);
    // Turns the filter off; the categories view stays as it is.
    void setFilterOff(const QString& filterCategory);
    void setDeleteMode(bool on);
    void setTilesLength(qint64 length);
    void setCategoryList(const QStringList& categories);
    void setCardLook(bool showTileIcon, bool showFavoriteButton);

signals:
    void viewChanged();
    void tilesLengthChanged();
    void categoryListChanged();
    void deleteModeChanged();
    void cardLookChanged();
    void bodyViewChanged();
    void drawerEntriesChanged();

private:
    // Emits bodyViewChanged and drawerEntriesChanged where a change of the inputs changed them.
    void emitDerivedChanges(Body oldBody, const QStringList& oldEntries);

    bool m_showCategories = false;
    bool m_filterOn = false;
    QString m_filterCategory;
    qint64 m_tilesLength = 0;
    QStringList m_categoryList;
    bool m_deleteMode = false;
    bool m_showTileIcon = true;
    bool m_showFavoriteButton = true;
};
