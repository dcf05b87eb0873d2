#pragma once

// Helpers shared by the Home tests: seeding the vault and letting detached work finish.

#include "Await.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "models/records/Tile.h"
#include "models/records/User.h"
#include "models/vault/DB.h"
#include "screens/home/HomeState.h"
#include "screens/home/TileListModel.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTest>

#include <optional>
#include <stdexcept>

namespace HomeTest {

// Every Home test starts from no vault, no preferences, the fakes in place, Home as the only screen
// and the progress log silent (a test that reads it sets its own sink after this).
inline void startAtHome(FakeServices& fakes) {
    TestEnv::freshStart();
    fakes.haptics.impulses = 0;
    fakes.install();
    Navigator::instance()->clear();
    Navigator::instance()->setRoot(Screens::Home);
    ProgressLog::setSink([](const QString&) {});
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
        awaitTask(DB::createTile(makeTile(names[i], category, number)));
    }
}

inline void seedOwner(const QString& name) {
    User owner;
    owner.username = name;
    owner.password = QStringLiteral("master");
    awaitTask(DB::createUser(owner));
}

// The name of the tile the editor would open, or nothing when no tile carries the editing mark.
inline std::optional<QString> editorOpens() {
    try {
        return awaitTask(DB::returnEditingTile()).name;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

inline QList<Tile> stored() {
    return awaitTask(DB::loadTiles());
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

// The drops of one card on the list A B C D: the card's position before the drag, the gap of the
// drop (0..4, counted over the list before the lift; beyond it is its end) and the order after.
inline void addDropRows() {
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<int>("newIndex");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first before last") << 0 << 3 << QStringList{"B", "C", "A", "D"};
    QTest::newRow("last before second") << 3 << 1 << QStringList{"A", "D", "B", "C"};
    QTest::newRow("first into the last gap") << 0 << 4 << QStringList{"B", "C", "D", "A"};
    QTest::newRow("beyond the end is the end") << 0 << 9 << QStringList{"B", "C", "D", "A"};
    QTest::newRow("before the start is the start") << 2 << -3 << QStringList{"C", "A", "B", "D"};
    QTest::newRow("last to the front") << 3 << 0 << QStringList{"D", "A", "B", "C"};
    QTest::newRow("gap before itself") << 1 << 1 << QStringList{"A", "B", "C", "D"};
    QTest::newRow("gap after itself") << 1 << 2 << QStringList{"A", "B", "C", "D"};
    QTest::newRow("second one down") << 1 << 3 << QStringList{"A", "C", "B", "D"};
}

// Lets every detached task run to its end: each round trip through the database worker completes
// after every job posted before it, and the continuations of those jobs run before it resumes.
inline void settle(int rounds = 12) {
    for (int i = 0; i < rounds; ++i) {
        awaitTask(DB::getTilesLength());
        QCoreApplication::processEvents();
    }
}

// Every Home test ends by letting its detached work finish, emptying the screen stack (screens
// closing may start work of their own) and giving the progress log back.
inline void leaveHome() {
    settle();
    Navigator::instance()->clear();
    settle();
    ProgressLog::setSink({});
}

inline int rowOf(const TileListModel& model, const QString& name) {
    const QList<Tile>& tiles = model.tiles();
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles[i].name == name)
            return i;
    return -1;
}

} // namespace HomeTest
