/*
 * Creates files and folders below TestEnv::root() for QML tests, making parent folders where
 * tree() and write() need them. On failure write() and kdbxFixture() answer an empty string.
 */
#include "TestFiles.h"

#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

QString TestFiles::tree(const QString& name, const QStringList& entries) {
    const QString root = TestEnv::root() + QLatin1Char('/') + name;
    QDir().mkpath(root);
    qint64 size = 0;
    for (const QString& entry : entries) {
        const QString path = root + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Folders do not count: "docs/", "a.db", "docs/b.db" give files of 700 and 1400 bytes, so
        // sizes differ and rise in list order.
        size += 700;
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(size, 'x'));
    }
    return root;
}

QString TestFiles::write(const QString& name, const QString& text) {
    const QString path = TestEnv::root() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return QString();
    return path;
}

QUrl TestFiles::url(const QString& path) const {
    return QUrl::fromLocalFile(path);
}

QString TestFiles::kdbxFixture(const QString& name) {
    const QString path = TestEnv::root() + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(KDBX_FIXTURES "/") + name, path))
        return QString();
    // The copy takes over its source's permissions; a read-only source would leave a file the test
    // cannot change.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}
