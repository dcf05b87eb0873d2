#include "models/csv/CsvTileMapper.h"

#include "domain/icons/IconKeywords.h"

#include <QUrl>

namespace {

QString at(const QStringList& record, int column) {
    return column >= 0 && column < record.size() ? record[column] : QString();
}

QString categoryOf(const CsvFormat& format, const QStringList& record) {
    QString category = at(record, format.category).trimmed();
    if (format.categoryIsGroupPath) {
        const qsizetype slash = category.indexOf(QLatin1Char('/'));
        // The group's own name, trimmed as every other category is: " Mail " and "Mail" are one.
        category =
            slash < 0 ? QString() : category.sliced(category.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    }
    return category.toUpper();
}

bool isFavorite(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes") ||
           v == QLatin1String("y") || v == QLatin1String("x");
}

} // namespace

QString CsvTileMapper::hostOf(const QString& url) {
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return QString();
    QUrl parsed(trimmed, QUrl::TolerantMode);
    if (parsed.host().isEmpty())
        parsed = QUrl(QStringLiteral("https://") + trimmed, QUrl::TolerantMode);
    return parsed.host();
}

CsvTileMapper::Outcome CsvTileMapper::map(const CsvFormat& format, const QStringList& record, Tile& tile) {
    if (format.type >= 0 &&
        at(record, format.type).trimmed().compare(QLatin1String("login"), Qt::CaseInsensitive) != 0) {
        // A Bitwarden card, identity or secure note: not an account with a password. A record of
        // nothing at all is empty whatever its type.
        bool anything = false;
        for (const QString& value : record)
            anything = anything || !value.isEmpty();
        return anything ? NotLogin : Empty;
    }
    const QString name = at(record, format.title);
    const QString username = at(record, format.username);
    const QString password = at(record, format.password);
    if (name.isEmpty() && username.isEmpty() && password.isEmpty())
        return Empty;

    const QString url = at(record, format.url);
    const QString totp = at(record, format.totp);
    QStringList notes;
    if (const QString n = at(record, format.notes); !n.isEmpty())
        notes << n;
    if (const QString fields = at(record, format.fields); !fields.isEmpty())
        notes << fields;
    for (int column : format.extra)
        if (const QString value = at(record, column); !value.isEmpty())
            notes << QStringLiteral("%1: %2").arg(format.header.value(column).trimmed(), value);
    // Values beyond the header's columns.
    for (qsizetype column = format.header.size(); column < record.size(); ++column)
        if (!record[column].isEmpty())
            notes << record[column];
    // The web address and one-time code lines come last: an export moves them to their own
    // columns and a re-import appends them again, so the notes come back in the same order.
    if (!url.isEmpty())
        notes << QStringLiteral("URL: ") + url;
    if (!totp.isEmpty())
        notes << QStringLiteral("TOTP: ") + totp;

    tile = Tile();
    tile.category = categoryOf(format, record);
    tile.name = name.isEmpty() ? hostOf(url) : name;
    tile.username = username;
    tile.password = password;
    // One part is shared as it is, not copied (a large field is held once).
    tile.notes = notes.size() == 1 ? notes.first() : notes.join(QLatin1Char('\n'));
    tile.favorite = isFavorite(at(record, format.favorite));
    tile.iconCode = IconKeywords::iconFor(tile.name, *tile.category);
    return Mapped;
}
