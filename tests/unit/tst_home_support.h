#pragma once

// Helpers shared by the Home tests: seeding the vault and letting detached work finish.

#include "DB.h"
#include "FakeServices.h"
#include "HomeState.h"
#include "Navigator.h"
#include "TestEnv.h"
#include "Tile.h"
#include "TileListModel.h"
#include "User.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTest>

#include <optional>
#include <stdexcept>

namespace HomeTest {

// Every Home test starts from no vault, no preferences, the fakes in place and Home as the only screen.
inline void startAtHome(FakeServices& fakes) {
    TestEnv::freshStart();
    fakes.haptics.impulses = 0;
    fakes.install();
    Navigator::instance()->clear();
    Navigator::instance()->setRoot(QStringLiteral("Home"));
}

inline Tile makeTile(const QString& name, std::optional<QString> category = QString(),
                     qint64 indexNumber = 0) {
    Tile tile;
    tile.category = std::move(category);
    tile.indexNumber = indexNumber;
    tile.iconCode = 58513;
    tile.name = name;
    tile.username = name.toLower() + QStringLiteral("@example.org");
    tile.password = QStringLiteral("secret-") + name;
    tile.notes = QStringLiteral("notes of ") + name;
    return tile;
}

// Stores tiles named `names` with indexNumber 1, 2, … (or the given numbers).
inline void seed(const QStringList& names, const QStringList& categories = {},
                 const QList<qint64>& numbers = {}) {
    for (int i = 0; i < names.size(); ++i) {
        const QString category = i < categories.size() ? categories[i] : QString();
        const qint64 number = i < numbers.size() ? numbers[i] : i + 1;
        QCoro::waitFor(DB::createTile(makeTile(names[i], category, number)));
    }
}

inline void seedOwner(const QString& name) {
    User owner;
    owner.username = name;
    owner.password = QStringLiteral("master");
    QCoro::waitFor(DB::createUser(owner));
}

// The name of the tile the editor would open, or nothing when no tile carries the editing mark.
// (QCoro::waitFor never returns when the awaited task throws, hence the catch inside a task.)
inline QCoro::Task<std::optional<QString>> editingTileName() {
    try {
        const Tile tile = co_await DB::returnEditingTile();
        co_return tile.name;
    } catch (const std::out_of_range&) {
        co_return std::nullopt;
    }
}
inline std::optional<QString> editorOpens() {
    return QCoro::waitFor(editingTileName());
}

inline QList<Tile> stored() {
    return QCoro::waitFor(DB::loadTiles());
}

inline Tile storedByName(const QString& name) {
    for (const Tile& tile : stored())
        if (tile.name == name)
            return tile;
    return Tile();
}

inline QStringList names(const QList<Tile>& tiles) {
    QStringList result;
    for (const Tile& tile : tiles)
        result << tile.name;
    return result;
}

inline QStringList names(const TileListModel& model) {
    return names(model.tiles());
}

inline QList<qint64> indexNumbers(const QList<Tile>& tiles) {
    QList<qint64> result;
    for (const Tile& tile : tiles)
        result << tile.indexNumber;
    return result;
}

// Lets every detached task run to its end: each round trip through the database worker completes
// after every job posted before it, and the continuations of those jobs run before it resumes.
inline void settle(int rounds = 12) {
    for (int i = 0; i < rounds; ++i) {
        QCoro::waitFor(DB::getTilesLength());
        QCoreApplication::processEvents();
    }
}

inline int rowOf(const TileListModel& model, const QString& name) {
    const QList<Tile>& tiles = model.tiles();
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i].name == name)
            return i;
    return -1;
}

} // namespace HomeTest
