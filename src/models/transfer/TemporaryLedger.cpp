/*
 * Stores a list of paths as a small text file in the given folder. Adding and removing read the
 * whole list back, change it in memory and rewrite the file, so two changes to the same folder's
 * list must not overlap. A missing or unreadable file counts as an empty list.
 */
#include "models/transfer/TemporaryLedger.h"

#include "platform/services/Services.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {
void write(const QString& folder, const QStringList& list) {
    const QString path = TemporaryLedger::path(folder);
    // An empty list is kept as no file at all, which entries reads back as empty again.
    if (list.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner))
        return;
    for (const QString& entry : list)
        file.write(QUrl::toPercentEncoding(entry) + '\n');
    // QFile buffers its writes, so the file is closed first: the flush by path then finds every
    // line handed to the system.
    file.close();
    // Best effort, as the whole list.
    (void)Services::fileSteps().flush(path);
}
} // namespace

QString TemporaryLedger::path(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".tessely-temporaries"));
}

QStringList TemporaryLedger::entries(const QString& folder) {
    QStringList list;
    QFile file(path(folder));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // One percent-encoded path a line: any character of a path, line breaks included, survives.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            list << QUrl::fromPercentEncoding(line);
    return list;
}

void TemporaryLedger::add(const QString& folder, const QString& temporary) {
    QStringList list = entries(folder);
    list << temporary;
    write(folder, list);
}

void TemporaryLedger::remove(const QString& folder, const QString& temporary) {
    QStringList list = entries(folder);
    // Drops repeated entries of the path too; a path that isn't listed causes no rewrite.
    if (list.removeAll(temporary) > 0)
        write(folder, list);
}

void TemporaryLedger::clear(const QString& folder) {
    QFile::remove(path(folder));
}
