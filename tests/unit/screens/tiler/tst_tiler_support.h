#pragma once

// The fixture of the tile editor tests: the editor driven as Home drives it (Home on the navigation
// stack, the tile to edit marked in the vault, then the editor pushed), with fake platform services
// and the unhandled asynchronous errors collected.

#include "Await.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/tasks/Async.h"
#include "models/records/Tile.h"
#include "models/vault/DB.h"
#include "platform/services/Platform.h"
#include "screens/tiler/TilerState.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

namespace TilerTest {

inline const QString deletedMessage = QStringLiteral("Tile deleted.");

inline Tile makeTile(const QString& name, std::optional<QString> category = QStringLiteral("WORK")) {
    Tile t;
    t.category = std::move(category);
    t.iconCode = 57898;
    t.name = name;
    t.username = name + QStringLiteral("_user");
    t.password = QStringLiteral("pw-") + name;
    t.notes = QStringLiteral("notes of ") + name;
    return t;
}

inline QList<Tile> storedTiles() {
    return awaitTask(DB::loadTiles());
}

inline Tile storedTile(qint64 id) {
    for (const Tile& t : storedTiles())
        if (t.id == id)
            return t;
    return Tile{};
}

// Stores `tile` and answers the stored record (with its id).
inline Tile store(const Tile& tile) {
    awaitTask(DB::createTile(tile));
    return storedTiles().constLast();
}

// What Home does before pushing the editor for a card.
inline void markEditing(Tile tile) {
    tile.editing = true;
    awaitTask(DB::updateTiles(tile));
}

// Home on the stack with the editor pushed over it.
inline void pushEditor() {
    Navigator::instance()->setRoot(Screens::Home);
    Async::fireAndForget(Navigator::instance()->push(Screens::Tiler));
    QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
}

// An editor as the screen creates it, after its mode decision has arrived.
inline std::unique_ptr<TilerState> openEditor() {
    pushEditor();
    auto state = std::make_unique<TilerState>();
    awaitTask(state->loadEditingTile());
    return state;
}

// Stands in for the dialog popup: an entry on the Navigator's stack while the state has it open.
inline void mirrorDeleteDialog(TilerState* state) {
    auto id = std::make_shared<int>(-1);
    QObject::connect(state, &TilerState::deleteDialogOpenChanged, state, [state, id] {
        if (state->deleteDialogOpen()) {
            *id = Navigator::instance()->openDialog(QStringLiteral("deleteAccount"));
        } else {
            Navigator::instance()->closeDialog(*id);
            *id = -1;
        }
    });
}

// Makes every later database operation fail: the vault file is replaced by garbage.
inline void breakDatabase() {
    DB::shutdown();
    QDir().mkpath(QFileInfo(DB::databasePath()).path());
    QFile file(DB::databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
}

inline void repairDatabase() {
    DB::shutdown();
    QFile::remove(DB::databasePath());
}

// A first start with fakes installed; call setUp() in init() and tearDown() in cleanup().
class Fixture {
public:
    void setUp() {
        TestEnv::freshStart();
        Navigator::instance()->clear();
        Messenger::instance()->clear();
        Platform::resetKind();
        m_fakes = std::make_unique<FakeServices>();
        m_fakes->install();
        unhandled.clear();
        Async::setUnhandledHandler([this](const QString& d) { unhandled << d; });
    }
    void tearDown() {
        Async::setUnhandledHandler({});
        Navigator::instance()->clear();
        m_fakes.reset();
    }
    int impulses() const { return m_fakes->haptics.impulses; }

    QStringList unhandled;

private:
    std::unique_ptr<FakeServices> m_fakes;
};

} // namespace TilerTest
