/*
 * Stores a list of paths in a small file beside the database. add() and remove() read the whole
 * list, change it and write it back through write(). A file that is absent or cannot be opened
 * reads as an empty list.
 */
#include "TemporaryLedger.h"

#include "DB.h"
#include "Services.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
void write(const QStringList& list) {
    // An empty list is stored as no file at all, which entries() reads back as empty.
    if (list.isEmpty()) {
        QFile::remove(TemporaryLedger::path());
        return;
    }
    QFile file(TemporaryLedger::path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner))
        return;
    for (const QString& entry : list)
        file.write(QUrl::toPercentEncoding(entry) + '\n');
    // Closing writes out QFile's buffer before the flush by path.
    file.close();
    // Best effort, as the whole list.
    (void)Services::fileSteps().flush(TemporaryLedger::path());
}
} // namespace

QString TemporaryLedger::path() {
    return QFileInfo(DB::databasePath()).path() + QStringLiteral("/.tessely-temporaries");
}

QStringList TemporaryLedger::entries() {
    QStringList list;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // One percent-encoded path a line: any character of a path, line breaks included, survives.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            list << QUrl::fromPercentEncoding(line);
    return list;
}

void TemporaryLedger::add(const QString& temporary) {
    QStringList list = entries();
    list << temporary;
    write(list);
}

void TemporaryLedger::remove(const QString& temporary) {
    QStringList list = entries();
    // removeAll also drops repeated entries, which add() does not filter out. Without a match the
    // file is left untouched.
    if (list.removeAll(temporary) > 0)
        write(list);
}

void TemporaryLedger::clear() {
    QFile::remove(path());
}
