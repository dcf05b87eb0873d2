#include "models/csv/CsvFormat.h"

#include <QHash>

#include <vector>

namespace {

QString key(const QString& name) {
    return name.trimmed().toLower();
}

// Positions of the header's names (lower case, trimmed); the first of equal names counts.
QHash<QString, int> positions(const QStringList& header) {
    QHash<QString, int> at;
    for (int i = 0; i < header.size(); ++i) {
        const QString k = key(header[i]);
        if (!at.contains(k))
            at.insert(k, i);
    }
    return at;
}

bool hasAll(const QHash<QString, int>& at, const std::vector<const char*>& names) {
    for (const char* name : names)
        if (!at.contains(QLatin1String(name)))
            return false;
    return true;
}

// The position of the first of `names` the header has, -1 for none.
int find(const QHash<QString, int>& at, const std::vector<const char*>& names) {
    for (const char* name : names)
        if (const auto it = at.constFind(QLatin1String(name)); it != at.constEnd())
            return it.value();
    return -1;
}

// A value of a tile and the header names that may hold it, the first one present counting.
struct Column {
    int CsvFormat::*field;
    std::vector<const char*> names;
};

// One format: the header names it must have (at least one, where `fits` reads the header), any
// further test of its header, and its columns.
struct Format {
    CsvFormat::Kind kind;
    const char* name;
    std::vector<const char*> required;
    bool (*fits)(const QStringList& header, const QHash<QString, int>& at);
    std::vector<Column> columns;
    // KeePassXC's group is a path whose first part is the root group.
    bool categoryIsGroupPath = false;
    // Columns that hold no value of a tile are kept as lines of its notes.
    bool keepsOtherColumns = false;
};

// The formats in the order they are tried; the last, any header, takes what no other did.
const std::vector<Format>& formats() {
    using F = CsvFormat;
    static const std::vector<Format> table{
        {F::KeePassXC,
         "KeePassXC",
         {"group", "title", "username", "password", "url", "notes"},
         [](const QStringList& header, const QHash<QString, int>&) {
             return key(header.first()) == QLatin1String("group");
         },
         {{&F::category, {"group"}},
          {&F::title, {"title"}},
          {&F::username, {"username"}},
          {&F::password, {"password"}},
          {&F::url, {"url"}},
          {&F::notes, {"notes"}},
          {&F::totp, {"totp"}}},
         true},
        {F::Bitwarden,
         "Bitwarden",
         {"type", "name", "login_username", "login_password"},
         nullptr,
         {{&F::category, {"folder"}},
          {&F::favorite, {"favorite"}},
          {&F::type, {"type"}},
          {&F::title, {"name"}},
          {&F::notes, {"notes"}},
          {&F::fields, {"fields"}},
          {&F::url, {"login_uri"}},
          {&F::username, {"login_username"}},
          {&F::password, {"login_password"}},
          {&F::totp, {"login_totp"}}}},
        {F::Firefox,
         "Firefox",
         {"url", "username", "password", "httprealm", "formactionorigin", "guid"},
         nullptr,
         {{&F::url, {"url"}}, {&F::username, {"username"}}, {&F::password, {"password"}}}},
        {F::Chromium,
         "Chromium",
         {"name", "url", "username", "password"},
         [](const QStringList& header, const QHash<QString, int>& at) {
             return header.size() == 4 || (header.size() == 5 && at.contains(QStringLiteral("note")));
         },
         {{&F::title, {"name"}},
          {&F::url, {"url"}},
          {&F::username, {"username"}},
          {&F::password, {"password"}},
          {&F::notes, {"note"}}}},
        {F::Generic,
         "CSV",
         {},
         nullptr,
         {{&F::title, {"title", "name", "account", "entry", "item"}},
          {&F::username, {"username", "user name", "user", "login", "login name", "email", "e-mail"}},
          {&F::password, {"password", "pass", "passwd"}},
          {&F::url, {"url", "website", "web site", "uri", "site", "address", "web address", "login_uri"}},
          {&F::notes, {"notes", "note", "comments", "comment", "extra"}},
          {&F::category, {"group", "folder", "category", "grouping"}},
          {&F::favorite, {"favorite", "favourite", "fav"}},
          {&F::totp, {"totp", "otp", "otpauth", "2fa"}}},
         false,
         true},
    };
    return table;
}

} // namespace

QString CsvFormat::name() const {
    for (const Format& format : formats())
        if (format.kind == kind)
            return QLatin1String(format.name);
    return QStringLiteral("CSV");
}

std::optional<CsvFormat> CsvFormat::recognise(const QStringList& header) {
    const QHash<QString, int> at = positions(header);
    for (const Format& format : formats()) {
        if (!hasAll(at, format.required) || (format.fits && !format.fits(header, at)))
            continue;
        CsvFormat f;
        f.kind = format.kind;
        f.header = header;
        f.categoryIsGroupPath = format.categoryIsGroupPath;
        for (const Column& column : format.columns)
            f.*column.field = find(at, column.names);
        // A file is only read with a password column and a name, user name or web address.
        if (f.password < 0 || (f.title < 0 && f.username < 0 && f.url < 0))
            return std::nullopt;
        if (format.keepsOtherColumns) {
            const QList<int> used{f.title, f.username, f.password, f.url,
                                  f.notes, f.category, f.favorite, f.totp};
            for (int i = 0; i < header.size(); ++i)
                if (!used.contains(i))
                    f.extra << i;
        }
        return f;
    }
    return std::nullopt;
}
