/*
 * Builds tiles whose texts derive from their name, so a test can work out a value again instead of
 * keeping the tile: makeTile("Beta") has the password "pw-Beta" and the notes "notes of Beta".
 */
#pragma once

#include "models/records/Tile.h"

#include <QList>
#include <QStringList>

// Tiles for tests: every field filled, marks as asked.
inline Tile makeTile(const QString& name, qint64 indexNumber = 0,
                     std::optional<QString> category = QString("WORK"), bool marks = false) {
    Tile tile;
    tile.category = std::move(category);
    tile.indexNumber = indexNumber;
    // Tiles with different index numbers also get different icons.
    tile.iconCode = 0xe88a + indexNumber;
    tile.name = name;
    tile.username = name + QStringLiteral("@example.org");
    tile.password = QStringLiteral("pw-") + name;
    tile.notes = QStringLiteral("notes of ") + name;
    tile.favorite = tile.selected = tile.editing = marks;
    return tile;
}

// The tiles' names, in list order.
inline QStringList names(const QList<Tile>& tiles) {
    QStringList result;
    for (const Tile& tile : tiles)
        result.append(tile.name);
    return result;
}
