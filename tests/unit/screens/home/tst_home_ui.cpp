/*
 * Drives the real Home page in a window with synthetic mouse input and checks the outcome in the
 * items on screen, in the page's HomeState and in the rows read back from storage. A test seeds
 * its data first and then calls show(), which loads the page, picks up its state object and waits
 * until loading and animations are over. Items are found by objectName, so those names are a
 * contract between the QML and these tests. After an action, settle() comes before stored rows are
 * read, and polling checks cover what the page shows a little later. The view and the state
 * pointer last for one test and are dropped in cleanup().
 */
#include "Await.h"
#include "FakeServices.h"
#include "FastAnimationDriver.h"
#include "TestEnv.h"
#include "app/navigation/ModuleTypes.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "models/preferences/Preferences.h"
#include "screens/home/tst_home_support.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QStyleHints>
#include <QTest>

#include <memory>

// A statically linked QML plugin has to be imported by name, or the linker may drop it and the
// page's imports would not resolve.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

using namespace HomeTest;

// The real Home.qml over a seeded vault: what the cards show, and that taps, the heart, the drawer,
// delete mode, the categories grid and a drag reach the state and the database.
class TestHomeUi : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    // Owns the window and, through it, the page. Null until show() runs, so root() and the lookups
    // built on it must not be used before that.
    std::unique_ptr<QQuickView> m_view;
    // Borrowed from the page's "home" property, not owned. It is valid only while m_view lives.
    HomeState* m_state = nullptr;

    // Searches the visual tree (delegates are visual children only) and the object tree.
    static QQuickItem* child(QQuickItem* parent, const QString& name) {
        // Null in gives null out, so a lookup inside a card that does not exist ends as "not
        // found".
        if (!parent)
            return nullptr;
        // Direct children are compared before any of them is searched, so a match on this level
        // wins over a deeper one inside an earlier sibling.
        const auto items = parent->childItems();
        for (QQuickItem* item : items)
            if (item->objectName() == name)
                return item;
        for (QQuickItem* item : items)
            if (QQuickItem* found = child(item, name))
                return found;
        // Last resort for objects that are owned by this item but are not among its visual
        // children. The recursion runs it for each subtree too, before moving on to the next
        // sibling.
        return parent->findChild<QQuickItem*>(name);
    }
    QQuickItem* root() const { return m_view->rootObject(); }
    QQuickItem* item(const QString& name) const { return child(root(), name); }
    // The number is the card's current place in the list, not the tile's identity: after the drag
    // test moves A to the third place, card(2) shows A. The result is null while the list has no
    // delegate for that row.
    QQuickItem* card(int index) const { return item(QStringLiteral("titleID_%1").arg(index)); }
    // Items that belong to a popup (the drawer) hang below the window's overlay.
    QQuickItem* anywhere(const QString& name) const {
        // The page is searched first, so an item of the page wins over one of the same name
        // elsewhere in the window.
        if (QQuickItem* found = item(name))
            return found;
        return child(m_view->contentItem(), name);
    }
    static QPoint centre(QQuickItem* item) {
        // Scene coordinates are what the mouse functions of QTest expect for a view, rounded here
        // to whole pixels.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(QQuickItem* target) {
        QVERIFY(target);
        // The mouse event goes to a position, not to an item: with a hidden target it would land
        // on whatever lies there instead.
        QVERIFY(target->isVisible());
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre(target));
    }
    void show(QSize size = QSize(600, 800)) {
        m_view = std::make_unique<QQuickView>();
        // The import path must be known before setSource(), because the imports are resolved while
        // the page loads.
        m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // The page takes the window's size, so the size passed in decides the layout. The position
        // checks in the tests count on that.
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(size);
        m_view->setSource(ModuleTypes::fileOf(QStringLiteral("Home")));
        // A QML error leaves no usable root object. The first error becomes the failure message,
        // so a broken page explains itself.
        QVERIFY2(m_view->status() == QQuickView::Ready && root(),
                 qPrintable(m_view->errors().isEmpty() ? QString() : m_view->errors().first().toString()));
        m_view->show();
        // Positions and clicks mean something only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // The page makes its own state. Taking it from there lets the tests look at the very
        // object the cards are bound to.
        m_state = root()->property("home").value<HomeState*>();
        QVERIFY(m_state);
        settle();
        QVERIFY(FastAnimationDriver::waitIdle()); // the fade
    }
    void openDrawerAndChoose(const QString& entry) {
        click(item(QStringLiteral("menuButton")));
        // The entry is the end of the object name: "Delete" looks for "drawerDelete".
        QQuickItem* drawer = anywhere(QStringLiteral("drawer") + entry);
        QVERIFY(drawer);
        // While the drawer is off the left edge, the entry's x in the window is negative.
        QTRY_VERIFY(drawer->mapToScene(QPointF(0, 0)).x() >= 0); // slid in
        // x can reach 0 before the movement has ended. click() works out its position once, so the
        // entry has to be at rest.
        QVERIFY(FastAnimationDriver::waitIdle());
        click(drawer);
        settle();
        QVERIFY(FastAnimationDriver::waitIdle()); // the drawer slides out, the body fades in
    }

private slots:
    // A hold is the platform's press-and-hold time: shortened here, so holding costs the tests less.
    void initTestCase() { QGuiApplication::styleHints()->setMousePressAndHoldInterval(250); }
    void init() { HomeTest::startAtHome(m_fakes); }
    void cleanup() {
        // The page goes before leaveHome() runs, and its state goes with it, so the pointer is
        // cleared at once.
        m_view.reset();
        m_state = nullptr;
        HomeTest::leaveHome();
    }

    void cardsShowNameAndUsernameOnly() {
        seed({"A", "B", "C"});
        show();
        // Delegates appear only after the loaded rows have reached the list, so the test polls for
        // the last card instead of expecting it at once.
        QTRY_VERIFY(card(2));
        QCOMPARE(child(card(0), QStringLiteral("tileName"))->property("text").toString(),
                 QStringLiteral("A"));
        QCOMPARE(child(card(0), QStringLiteral("tileUsername"))->property("text").toString(),
                 QStringLiteral("a@example.org"));
        QVERIFY(child(card(0), QStringLiteral("tileIcon"))->isVisible());
        QVERIFY(child(card(0), QStringLiteral("favoriteButton"))->isVisible());
        QVERIFY(!child(card(0), QStringLiteral("selectBox"))->isVisible());
        const auto texts = root()->findChildren<QQuickItem*>();
        for (QQuickItem* text : texts) {
            const QString shown = text->property("text").toString();
            QVERIFY2(!shown.contains(QStringLiteral("secret")) && !shown.contains(QStringLiteral("notes of")),
                     qPrintable(shown));
        }
    }

    void preferencesHideIconAndHeart() {
        seed({"A"});
        // Both switches are set before show(), so the page meets them on its first load.
        Preferences* preferences = awaitTask(Preferences::getInstance());
        preferences->setBool(Preferences::ShowTileIcon, false);
        preferences->setBool(Preferences::ShowFavoriteButton, false);
        show();
        QTRY_VERIFY(card(0));
        QVERIFY(!child(card(0), QStringLiteral("tileIcon"))->isVisible());
        QVERIFY(!child(card(0), QStringLiteral("favoriteButton"))->isVisible());
        QVERIFY(child(card(0), QStringLiteral("tileName"))->isVisible());
    }

    void tapOpensEditorOnTheTile() {
        seed({"A", "B"});
        show();
        QTRY_VERIFY(card(1));
        click(card(1));
        settle();
        // One tap is checked by three traces: the page on top, the tile the editor was opened for,
        // and a single haptic impulse.
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Tiler"));
        // If no editor was opened, the empty string makes this a plain mismatch.
        QCOMPARE(editorOpens().value_or(QString()), QStringLiteral("B"));
        QCOMPARE(m_fakes.haptics.impulses, 1);
    }

    void heartFlipsFavorite() {
        seed({"A", "B"});
        show();
        QTRY_VERIFY(card(0));
        // The same item is read again after the click, so its colour has to change in place.
        QQuickItem* heart = child(card(0), QStringLiteral("favoriteButton"));
        QCOMPARE(heart->property("iconColor").value<QColor>(), QColor(0xFF9E9E9E));
        click(heart);
        settle();
        // The stored row is read right after settle(), while the colour below is polled because
        // the page may follow a little later.
        QVERIFY(storedByName("A").favorite);
        QTRY_COMPARE(heart->property("iconColor").value<QColor>(), QColor(0xFFE57373));
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Home")); // the heart does not open the card
    }

    void dragReordersAndStores() {
        seed({"A", "B", "C", "D"});
        show();
        QTRY_VERIFY(card(3));
        QQuickItem* first = card(0);
        // Taken once, before the press. The card moves during the drag, so later pointer positions
        // are counted from this fixed point.
        const QPoint start = centre(first);
        const int rowHeight = int(first->height());
        // The button goes down without a release, and the pointer stays still until the hold has
        // turned into a drag.
        QTest::mousePress(m_view.get(), Qt::LeftButton, Qt::NoModifier, start);
        QTRY_VERIFY(m_state->order()->dragging()); // held for the platform's press-and-hold time
        // Down past B and C, into the gap before D; the cards that make room move aside.
        const int distance = rowHeight * 2 + rowHeight / 4;
        // With cards 80 pixels high the distance is 160 + 20 = 180, or two and a quarter rows.
        // Small steps with a wait after each let the neighbours finish moving before the pointer
        // goes on; one big jump would skip the places in between.
        for (int dy = 5; dy <= distance; dy += 5) {
            QTest::mouseMove(m_view.get(), start + QPoint(0, dy));
            QVERIFY(FastAnimationDriver::waitIdle());
        }
        // The list in memory already has the new order while the button is still down. The stored
        // order is checked only after the release.
        QCOMPARE(names(*m_state->cardList()), (QStringList{"B", "C", "A", "D"})); // live
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, distance));
        QVERIFY(!m_state->order()->dragging());
        settle();
        QCOMPARE(names(stored()), (QStringList{"B", "C", "A", "D"}));
        // The index numbers follow the new order from 0 without gaps, so A, now third, holds 2.
        QCOMPARE(indexNumbers(stored()), (QList<qint64>{0, 1, 2, 3}));
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Home")); // a drag is no tap
        QCOMPARE(m_fakes.haptics.impulses, 0);
        QTRY_COMPARE(child(card(2), QStringLiteral("tileName"))->property("text").toString(),
                     QStringLiteral("A"));
    }

    void heldCardScrollsTheList() {
        QStringList many;
        // Two digits with a leading zero give T00 to T39, all of the same length.
        for (int i = 0; i < 40; ++i)
            many << QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
        seed(many);
        show();
        QTRY_VERIFY(card(0));
        QQuickItem* list = item(QStringLiteral("cardList"));
        const QPoint start = centre(card(0));
        QTest::mousePress(m_view.get(), Qt::LeftButton, Qt::NoModifier, start);
        QTRY_VERIFY(m_state->order()->dragging()); // held for the platform's press-and-hold time
        // A point 20 pixels above the list's lower edge. The pointer stops near it and then rests,
        // so further scrolling has to come from the held card and not from mouse moves.
        const QPoint bottom = list->mapToScene(QPointF(list->width() / 2, list->height() - 20)).toPoint();
        for (int y = start.y() + 5; y <= bottom.y(); y += 8) {
            QTest::mouseMove(m_view.get(), QPoint(start.x(), y));
            QVERIFY(FastAnimationDriver::waitIdle());
        }
        // Scrolling past 1000 pixels takes time, hence a limit of 8 seconds instead of the usual
        // 5.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("contentY").toDouble() > 1000, 8000);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, bottom);
        settle();
        // indexOf gives -1 if the tile were lost, which fails the next check as well.
        const int at = static_cast<int>(names(stored()).indexOf(QStringLiteral("T00")));
        QVERIFY2(at > 20, qPrintable(QString::number(at))); // beyond the rows that were in view
        // Memory and database must agree on the whole order, not just on the card that was
        // dragged.
        QCOMPARE(names(*m_state->cardList()), names(stored()));
        QCOMPARE(indexNumbers(stored()).last(), 39);
    }

    void deleteModeThroughDrawerAndButtons() {
        seed({"A", "B", "C"});
        show();
        QTRY_VERIFY(card(2));
        QVERIFY(!item(QStringLiteral("deleteButtons"))->isVisible());
        openDrawerAndChoose(QStringLiteral("Delete"));
        QVERIFY(m_state->deleteMode());
        QQuickItem* confirm = item(QStringLiteral("confirmButton"));
        QQuickItem* cancel = item(QStringLiteral("cancelButton"));
        QVERIFY(confirm->isVisible() && cancel->isVisible());
        QCOMPARE(confirm->property("text").toString(), QStringLiteral("Confirm"));
        QCOMPARE(cancel->property("text").toString(), QStringLiteral("Cancel"));
        QCOMPARE(centre(confirm).y(), centre(cancel).y()); // side by side
        QVERIFY(centre(confirm).x() < centre(cancel).x());
        // 300 is half of the default window width of 600. Centres at 200 and 400, for example,
        // average to 300; the 2 pixels allow for rounding.
        QVERIFY(qAbs((centre(confirm).x() + centre(cancel).x()) / 2 - 300) <= 2); // bottom centre
        QVERIFY(centre(confirm).y() > 700);
        QVERIFY(!child(card(0), QStringLiteral("favoriteButton"))->isVisible());
        QVERIFY(child(card(0), QStringLiteral("selectBox"))->isVisible());

        click(card(0));                                     // a tap marks
        click(child(card(2), QStringLiteral("selectBox"))); // and so does the box
        settle();
        QTRY_VERIFY(child(card(0), QStringLiteral("selectBox"))->property("checked").toBool());
        QTRY_VERIFY(child(card(2), QStringLiteral("selectBox"))->property("checked").toBool());
        QVERIFY(!child(card(1), QStringLiteral("selectBox"))->property("checked").toBool());
        // Marking may have fired impulses already, so the count is taken here and compared after
        // the whole dialogue.
        const int impulses = m_fakes.haptics.impulses;
        click(confirm);
        // The question first, with the count of ticks; "No" keeps everything as it was.
        QObject* dialog = nullptr; // a popup: an object of the page, its items under the overlay
        // The lookup is part of the polled condition: it is repeated until the dialog exists, and
        // "opened" is read only once the pointer is set.
        QTRY_VERIFY((dialog = root()->findChild<QObject*>(QStringLiteral("deleteTilesDialog"))) &&
                    dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Delete Account"));
        QCOMPARE(anywhere(QStringLiteral("deleteTilesQuestion"))->property("text").toString(),
                 QStringLiteral("Delete 2 tiles?"));
        // An open dialog has its own entry in the navigator. After "No" that entry must be gone,
        // with Home on top again.
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("dialog:deleteTiles"));
        click(anywhere(QStringLiteral("noButton")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        settle();
        QCOMPARE(names(stored()), (QStringList{"A", "B", "C"}));
        QVERIFY(m_state->deleteMode());
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Home"));
        // No card is marked again here. The ticks on A and C must have outlived the "No", or the
        // second round would not leave just B.
        click(confirm);
        QTRY_VERIFY(dialog->property("opened").toBool());
        click(anywhere(QStringLiteral("yesButton")));
        settle();
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(m_fakes.haptics.impulses, impulses); // Confirm and the answers fire none
        QCOMPARE(names(stored()), QStringList{QStringLiteral("B")});
        QVERIFY(!m_state->deleteMode());
        QTRY_VERIFY(!item(QStringLiteral("deleteButtons"))->isVisible());
    }

    // In delete mode the end of the list makes room for the floating buttons: scrolled to the end,
    // the last card lies above them, in the full and in the filtered list, at both window sizes.
    void deleteModeLeavesTheLastCardFree_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("filtered");
        QTest::addRow("600x800") << QSize(600, 800) << false;
        QTest::addRow("400x500") << QSize(400, 500) << false;
        QTest::addRow("400x500 filtered") << QSize(400, 500) << true;
    }
    void deleteModeLeavesTheLastCardFree() {
        QFETCH(QSize, size);
        QFETCH(bool, filtered);
        QStringList names;
        for (int i = 0; i < 16; ++i)
            names << QStringLiteral("T%1").arg(i);
        // All sixteen tiles share one category, so the filtered list holds the same rows and
        // card(15) is the last one in either list.
        seed(names, QStringList(16, QStringLiteral("MAIL")));
        show(size);
        QTRY_VERIFY(card(0));
        if (filtered) {
            m_state->chooseCategory(QStringLiteral("MAIL"));
            QTRY_VERIFY(item(QStringLiteral("filteredList")));
        }
        QQuickItem* list = item(filtered ? QStringLiteral("filteredList") : QStringLiteral("cardList"));
        QVERIFY(list);
        QQuickItem* buttons = item(QStringLiteral("deleteButtons"));
        QVERIFY(buttons);
        // Gives how far the last card reaches below the top of the buttons. A bottom at 390 with
        // buttons from 400 gives -10, which is free; a result above 0 means overlap.
        const auto lastCardBottomOverButtons = [&] {
            // Repeated on each poll, because the end of the list moves when room is added for the
            // buttons.
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            QQuickItem* last = card(15);
            // No delegate for the last row yet: a huge overlap keeps the poll going.
            if (!last)
                return qreal(1e6);
            const qreal bottom = last->mapToScene(QPointF(0, last->height())).y();
            return bottom - buttons->mapToScene(QPointF(0, 0)).y();
        };
        // Delete mode is entered through the state directly; the way through the drawer has its
        // own test.
        m_state->drawerDelete();
        QTRY_VERIFY(buttons->isVisible());
        QTRY_VERIFY2(lastCardBottomOverButtons() <= 0,
                     qPrintable(QString::number(lastCardBottomOverButtons())));
        m_state->cancelDeleteMode();
        QTRY_VERIFY(!buttons->isVisible());
        // The extra room goes away with the mode, so the normal list ends without a gap.
        QCOMPARE(item(QStringLiteral("listEnd"))->height(), 0.0);
    }

    void categoriesGridAndFilter() {
        // Categories pair with names by position: A and C are MAIL, B is BANK.
        seed({"A", "B", "C"}, {"MAIL", "BANK", "MAIL"});
        show();
        openDrawerAndChoose(QStringLiteral("Categories"));
        QCOMPARE(m_state->flags()->title(), QStringLiteral("CATEGORIES"));
        QQuickItem* grid = item(QStringLiteral("categoriesGrid"));
        QVERIFY(grid);
        // Three tiles give two cells, one for each category. BANK comes first although MAIL was
        // seeded first.
        QTRY_VERIFY(item(QStringLiteral("categoryCell_1")));
        QQuickItem* bank = item(QStringLiteral("categoryCell_0"));
        QQuickItem* mail = item(QStringLiteral("categoryCell_1"));
        QCOMPARE(child(bank, QStringLiteral("categoryText"))->property("text").toString(),
                 QStringLiteral("BANK"));
        QCOMPARE(bank->height(), 150.0);
        QCOMPARE(bank->width(), grid->width() / 2);
        QCOMPARE(mail->x(), bank->width()); // two columns that touch
        QCOMPARE(mail->y(), bank->y());
        QVERIFY(!item(QStringLiteral("filterOffButton"))->isVisible());

        click(child(mail, QStringLiteral("categoryTap")));
        settle();
        QCOMPARE(m_state->flags()->title(), QStringLiteral("MAIL"));
        QTRY_VERIFY(item(QStringLiteral("filteredList")));
        // A and C remain under MAIL.
        QTRY_COMPARE(item(QStringLiteral("filteredList"))->property("count").toInt(), 2);
        QQuickItem* filterOff = item(QStringLiteral("filterOffButton"));
        QVERIFY(filterOff->isVisible());
        // The trailing space belongs to the expected text.
        QCOMPARE(filterOff->property("tooltip").toString(), QStringLiteral("Turn off the filter "));
        click(filterOff);
        // Read without settle(): the title has to change within the click itself, while the list
        // may follow later.
        QCOMPARE(m_state->flags()->title(), QStringLiteral("HOME"));
        QTRY_VERIFY(item(QStringLiteral("cardList")));
        QVERIFY(!filterOff->isVisible());
    }

    void drawerHeaderShowsOwner() {
        seedOwner(QStringLiteral("Alice"));
        show();
        // The header belongs to the drawer, which is never opened here, so the search has to cover
        // the whole window.
        QCOMPARE(anywhere(QStringLiteral("ownerName"))->property("text").toString(), QStringLiteral("Alice"));
        // An owner without tiles gets the banner for an empty vault.
        QVERIFY(item(QStringLiteral("emptyBanner")));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
TESSELY_TEST_MAIN(TestHomeUi)
#include "tst_home_ui.moc"
