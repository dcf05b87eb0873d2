/*
 * Holds the entries of one folder in memory and serves them to a view as a flat list model. read()
 * replaces them all at once, and the row lookups answer from that list until the next read().
 * lists() applies the pattern rule to a single entry without reading a folder.
 */
#include "app/filedialog/FolderListing.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

namespace {
// The patterns as QDir takes them: none for every file.
QStringList filesOnly(QStringList patterns) {
    patterns.removeAll(QStringLiteral("*"));
    return patterns;
}
} // namespace

FolderListing::FolderListing(QObject* parent) : QAbstractListModel(parent) {}

int FolderListing::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant FolderListing::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const QFileInfo& info = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return info.fileName();
    case PathRole:
        return info.absoluteFilePath();
    case IsFolderRole:
        return info.isDir();
    case DetailsRole:
        return details(info);
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderListing::roleNames() const {
    return {{NameRole, "name"}, {PathRole, "path"}, {IsFolderRole, "isFolder"}, {DetailsRole, "details"}};
}

bool FolderListing::read(const QString& folder, const QStringList& patterns) {
    const QDir dir(folder);
    // An empty folder and an unreadable one both end with no entries; only this answer tells them
    // apart.
    const bool readable = dir.exists() && dir.isReadable();
    QList<QFileInfo> entries;
    if (readable) {
        // AllDirs: the patterns choose among the files only.
        entries = dir.entryInfoList(filesOnly(patterns), QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot,
                                    QDir::DirsFirst | QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    }
    const int before = count();
    // The swap must stay between these two calls, so that views drop the indexes they hold into
    // the old list.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (count() != before)
        emit countChanged();
    return readable;
}

QFileInfo FolderListing::entry(int row) const {
    return row >= 0 && row < count() ? m_entries.at(row) : QFileInfo();
}

int FolderListing::rowOf(const QString& name) const {
    // The match is exact, case included; an empty name finds nothing, which is how callers ask for
    // no mark.
    for (int row = 0; row < count(); ++row)
        if (m_entries.at(row).fileName() == name)
            return row;
    return -1;
}

bool FolderListing::lists(const QFileInfo& info, const QStringList& patterns) {
    if (info.isHidden() || !info.exists())
        return false;
    const QStringList filters = filesOnly(patterns);
    // The empty case needs its own test, as match() accepts nothing without patterns. With "*.db",
    // plain.db passes and notes.txt does not.
    return info.isDir() || filters.isEmpty() || QDir::match(filters, info.fileName());
}

QString FolderListing::details(const QFileInfo& info) {
    const QLocale locale;
    const QString changed = locale.toString(info.lastModified(), QLocale::ShortFormat);
    if (info.isDir())
        return changed;
    // SI units count in thousands, with one decimal: 12400 bytes read as 12.4 kB.
    const QString size = locale.formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
    return size + QStringLiteral(" · ") + changed;
}
