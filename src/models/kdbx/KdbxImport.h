#pragma once

#include "models/csv/CsvImportPlan.h"
#include "models/kdbx/KdbxEntry.h"
#include "models/records/Tile.h"

#include <QList>

// Turns the entries of a KeePass file into an import plan, as the CSV import does for its rows:
// title → name (the URL's host when empty), user name, password, notes followed by one
// "Name: value" line per other field, then the "URL: …" and "TOTP: …" lines; the group's own name
// → category (upper case; the root group → none); the tag "favorite" → the favourite mark.
// Entries without title, user name and password, and those already in the vault or earlier in the
// file, are skipped and counted.
class KdbxImport {
public:
    KdbxImport() = delete;

    static QString formatName() { return QStringLiteral("KeePass"); }
    static Tile tileOf(const KdbxEntry& entry);
    static CsvImportPlan plan(const QList<KdbxEntry>& entries, const QList<Tile>& existing);
};
