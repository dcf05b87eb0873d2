#pragma once

#include "models/records/RowMap.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One stored account: a row of the `tiles` table. A plain value; a change is a new Tile.
struct Tile {
    std::optional<qint64> id;
    std::optional<QString> category;
    qint64 indexNumber = 0;
    qint64 iconCode = 0;
    QString name;
    QString username;
    QString password;
    QString notes;
    bool favorite = false;
    bool selected = false;
    bool editing = false;

    // Builds a tile from a row map keyed by column name (see TileReader). Marks are set only by
    // the integer 1. Throws RecordError when a required value is missing or of the wrong kind.
    static Tile fromJson(const QVariantMap& map);
    static Tile fromJson(const RowMap& row);
    // The map form: the eleven column keys in the table's order; id and category may be null;
    // marks as 1 or 0.
    RowMap toJson() const;
    // Column names in declaration order.
    static const QStringList& columns();

    bool operator==(const Tile&) const = default;
};
