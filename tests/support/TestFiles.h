#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// Folders and files for the file dialog's UI tests, below the test's temporary directory.
class TestFiles : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Makes <temporary directory>/<name> holding `entries` ("docs/" is a folder, "docs/a.db" a file
    // in it; the n-th file holds 700 * n bytes) and answers its absolute path.
    Q_INVOKABLE QString tree(const QString& name, const QStringList& entries);
    // Writes `text` as UTF-8 to <temporary directory>/<name> and answers its absolute path.
    Q_INVOKABLE QString write(const QString& name, const QString& text);
    // Copies the KeePass file `name` that keepassxc-cli made (tests/support/kdbx) to
    // <temporary directory>/<name> and answers its absolute path.
    Q_INVOKABLE QString kdbxFixture(const QString& name);
    // The file URL of a local path, as a dialog answers it.
    Q_INVOKABLE QUrl url(const QString& path) const;
};
