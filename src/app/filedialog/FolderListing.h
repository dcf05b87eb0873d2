#pragma once

#include <QAbstractListModel>
#include <QFileInfo>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

// The entries of one folder as the file dialog lists them: the folders first, then the files whose
// names match one of the patterns, each group sorted by name the way people sort (ignoring case,
// following the locale). Hidden entries are left out; folders are never filtered.
class FolderListing : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The file dialog's state owns its listing")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PathRole, IsFolderRole, DetailsRole };

    explicit FolderListing(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Lists `folder` (an absolute path), showing the files that match one of `patterns` ("*.db";
    // none or "*" for every file). Answers false, and lists nothing, when the folder cannot be read.
    bool read(const QString& folder, const QStringList& patterns);
    int count() const { return static_cast<int>(m_entries.size()); }
    // The entry in that row; an empty QFileInfo outside the list.
    QFileInfo entry(int row) const;
    // The row of the entry with that name, or -1.
    int rowOf(const QString& name) const;
    // Whether a listing with these patterns shows that entry.
    static bool lists(const QFileInfo& info, const QStringList& patterns);
    // The second line of a row: a file's size and the time it was last changed ("12.4 kB ·
    // 03/05/2024 14:02"), a folder's time alone.
    static QString details(const QFileInfo& info);

signals:
    void countChanged();

private:
    QList<QFileInfo> m_entries;
};
