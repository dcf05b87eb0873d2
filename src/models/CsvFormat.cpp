/*
 * Works out from a CSV header row which export wrote it and which column holds which value. The
 * header becomes a map from name to position, and recognise() tests that map against the known
 * layouts in turn, the first match winning, before it falls back to lists of synonyms. Only column
 * positions are stored, so they hold for records of the same file and no other.
 */
#include "models/CsvFormat.h"

#include <QHash>

namespace {

QString key(const QString& name) {
    return name.trimmed().toLower();
}

// Positions of the header's names (lower case, trimmed); the first of equal names counts.
QHash<QString, int> positions(const QStringList& header) {
    // For the header "Name,URL,name" the map holds name at 0 and url at 1; the third column can
    // then be reached only by its position.
    QHash<QString, int> at;
    for (int i = 0; i < header.size(); ++i) {
        const QString k = key(header[i]);
        if (!at.contains(k))
            at.insert(k, i);
    }
    return at;
}

// The lookup is exact, so the names passed here must be lower case like the map's keys.
bool hasAll(const QHash<QString, int>& at, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!at.contains(QLatin1String(name)))
            return false;
    return true;
}

// The order of the names is the priority, not the order of the columns: with email in column 0 and
// username in column 2, the username list gives 2. The answer is -1 when none is there.
int find(const QHash<QString, int>& at, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (const auto it = at.constFind(QLatin1String(name)); it != at.constEnd())
            return it.value();
    return -1;
}

} // namespace

QString CsvFormat::name() const {
    switch (kind) {
    case KeePassXC:
        return QStringLiteral("KeePassXC");
    case Bitwarden:
        return QStringLiteral("Bitwarden");
    case Chromium:
        return QStringLiteral("Chromium");
    case Firefox:
        return QStringLiteral("Firefox");
    case Generic:
        break;
    }
    return QStringLiteral("CSV");
}

std::optional<CsvFormat> CsvFormat::recognise(const QStringList& header) {
    const QHash<QString, int> at = positions(header);
    CsvFormat f;
    f.header = header;
    // The six names are not enough: the group column must also come first, or the header goes on
    // to the later tests.
    if (!header.isEmpty() && key(header.first()) == QLatin1String("group") &&
        hasAll(at, {"group", "title", "username", "password", "url", "notes"})) {
        f.kind = KeePassXC;
        // value() gives 0, the first column, for a name that is absent, so it is used only for
        // names hasAll() has confirmed. Optional columns go through find().
        f.category = at.value(QStringLiteral("group"));
        f.categoryIsGroupPath = true;
        f.title = at.value(QStringLiteral("title"));
        f.username = at.value(QStringLiteral("username"));
        f.password = at.value(QStringLiteral("password"));
        f.url = at.value(QStringLiteral("url"));
        f.notes = at.value(QStringLiteral("notes"));
        f.totp = find(at, {"totp"});
        return f;
    }
    if (hasAll(at, {"type", "name", "login_username", "login_password"})) {
        f.kind = Bitwarden;
        f.category = find(at, {"folder"});
        f.favorite = find(at, {"favorite"});
        f.type = at.value(QStringLiteral("type"));
        f.title = at.value(QStringLiteral("name"));
        f.notes = find(at, {"notes"});
        f.fields = find(at, {"fields"});
        f.url = find(at, {"login_uri"});
        f.username = at.value(QStringLiteral("login_username"));
        f.password = at.value(QStringLiteral("login_password"));
        f.totp = find(at, {"login_totp"});
        return f;
    }
    // This comes before the synonyms, which would accept the same header and list httprealm,
    // formactionorigin and guid as extra columns.
    if (hasAll(at, {"url", "username", "password", "httprealm", "formactionorigin", "guid"})) {
        f.kind = Firefox;
        f.url = at.value(QStringLiteral("url"));
        f.username = at.value(QStringLiteral("username"));
        f.password = at.value(QStringLiteral("password"));
        return f;
    }
    // The column count keeps a wider file from losing data. With name, url, username, password and
    // folder there are five columns but no note, so the synonyms take over and folder becomes the
    // category.
    const bool chromium = hasAll(at, {"name", "url", "username", "password"}) &&
                          (header.size() == 4 || (header.size() == 5 && at.contains(QStringLiteral("note"))));
    if (chromium) {
        f.kind = Chromium;
        f.title = at.value(QStringLiteral("name"));
        f.url = at.value(QStringLiteral("url"));
        f.username = at.value(QStringLiteral("username"));
        f.password = at.value(QStringLiteral("password"));
        f.notes = find(at, {"note"});
        return f;
    }

    f.kind = Generic;
    f.title = find(at, {"title", "name", "account", "entry", "item"});
    f.username = find(at, {"username", "user name", "user", "login", "login name", "email", "e-mail"});
    f.password = find(at, {"password", "pass", "passwd"});
    f.url = find(at, {"url", "website", "web site", "uri", "site", "address", "web address", "login_uri"});
    f.notes = find(at, {"notes", "note", "comments", "comment", "extra"});
    f.category = find(at, {"group", "folder", "category", "grouping"});
    f.favorite = find(at, {"favorite", "favourite", "fav"});
    f.totp = find(at, {"totp", "otp", "otpauth", "2fa"});
    // A header of only password and notes is refused, since nothing in it would tell one account
    // from another.
    if (f.password < 0 || (f.title < 0 && f.username < 0 && f.url < 0))
        return std::nullopt;
    // Absent columns add -1 here, which no index equals. With username, email and password, the
    // username list takes column 0, so email in column 1 becomes an extra.
    const QList<int> used{f.title, f.username, f.password, f.url, f.notes, f.category, f.favorite, f.totp};
    for (int i = 0; i < header.size(); ++i)
        if (!used.contains(i))
            f.extra << i;
    return f;
}
