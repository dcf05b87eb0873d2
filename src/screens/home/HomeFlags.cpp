/*
 * Holds the flags behind Home's view and derives the title, body, drawer entries and card gaps
 * from them. A setter returns early when nothing changes; otherwise it stores the value and emits
 * its signals. Setters that can alter the body or the drawer also hand the earlier results to
 * emitDerivedChanges, which signals the ones that differ.
 */
#include "screens/home/HomeFlags.h"

#include "platform/services/Platform.h"

HomeFlags::HomeFlags(QObject* parent) : QObject(parent) {}

QString HomeFlags::title() const {
    // The categories view wins over a filter when both flags are set.
    if (m_showCategories)
        return QStringLiteral("CATEGORIES");
    return m_filterOn ? m_filterCategory : QStringLiteral("HOME");
}

HomeFlags::Body HomeFlags::bodyView() const {
    if (m_tilesLength < 1)
        return Banner;
    if (m_showCategories)
        return Categories;
    return m_filterOn ? Filtered : Full;
}

QStringList HomeFlags::drawerEntries() const {
    QStringList entries{QStringLiteral("Add")};
    // Five tiles in the full list with no categories give Add, Delete, Home, Settings, Password
    // health.
    if (m_tilesLength >= 1 && !m_showCategories)
        entries << QStringLiteral("Delete");
    entries << QStringLiteral("Home");
    if (!m_categoryList.isEmpty())
        entries << QStringLiteral("Categories");
    entries << QStringLiteral("Settings") << QStringLiteral("Password health");
    return entries;
}

int HomeFlags::heartGap() const {
    return m_filterOn || Platform::isPhone() ? 0 : 10;
}

int HomeFlags::checkBoxGap() const {
    return Platform::isPhone() ? 0 : 10;
}

void HomeFlags::setView(bool showCategories, bool filterOn, const QString& filterCategory) {
    if (showCategories == m_showCategories && filterOn == m_filterOn && filterCategory == m_filterCategory)
        return;
    // Both are computed from the members, so they must be taken before the new values are stored.
    const Body oldBody = bodyView();
    const QStringList oldEntries = drawerEntries();
    const bool filterChanged = filterOn != m_filterOn;
    m_showCategories = showCategories;
    m_filterOn = filterOn;
    m_filterCategory = filterCategory;
    emit viewChanged();
    // heartGap reads the filter flag but notifies through cardLookChanged. A new category with the
    // filter still on leaves the gap alone.
    if (filterChanged)
        emit cardLookChanged();
    emitDerivedChanges(oldBody, oldEntries);
}

void HomeFlags::setFilterOff(const QString& filterCategory) {
    setView(m_showCategories, false, filterCategory);
}

void HomeFlags::setDeleteMode(bool on) {
    if (on == m_deleteMode)
        return;
    m_deleteMode = on;
    emit deleteModeChanged();
    // heartShown is false in delete mode, so it changes along with the mode.
    emit cardLookChanged();
}

void HomeFlags::setTilesLength(qint64 length) {
    if (length == m_tilesLength)
        return;
    const Body oldBody = bodyView();
    const QStringList oldEntries = drawerEntries();
    m_tilesLength = length;
    emit tilesLengthChanged();
    emitDerivedChanges(oldBody, oldEntries);
}

void HomeFlags::setCategoryList(const QStringList& categories) {
    if (categories == m_categoryList)
        return;
    const QStringList oldEntries = drawerEntries();
    m_categoryList = categories;
    emit categoryListChanged();
    // The body does not depend on the categories, so the current one serves as the old one.
    emitDerivedChanges(bodyView(), oldEntries);
}

void HomeFlags::setCardLook(bool showTileIcon, bool showFavoriteButton) {
    if (showTileIcon == m_showTileIcon && showFavoriteButton == m_showFavoriteButton)
        return;
    m_showTileIcon = showTileIcon;
    m_showFavoriteButton = showFavoriteButton;
    emit cardLookChanged();
}

void HomeFlags::emitDerivedChanges(Body oldBody, const QStringList& oldEntries) {
    // Going from 0 tiles to 1 in the plain view turns Banner into Full and adds "Delete", so both
    // signals fire; going from 1 to 2 fires neither.
    if (bodyView() != oldBody)
        emit bodyViewChanged();
    if (drawerEntries() != oldEntries)
        emit drawerEntriesChanged();
}
