// A held card near a list's edge scrolls the list: the step, and the scrolling of a real Flickable.
#include "TestEnv.h"
#include "widgets/scrolling/EdgeScroll.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Checks edge scrolling first as plain arithmetic, through the data-driven tests of nearEdge and
// nextContentY, then as behaviour, with an EdgeScroll object moving a Flickable built from inline
// QML. The object tests set the list, item height and item position before setActive, and read
// running() to see whether scrolling started. The engine is a member, so it outlives the lists
// that the tests create from it.
class TestEdgeScroll : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;

    // A list 200 high over 1000 of content.
    std::unique_ptr<QQuickItem> makeList() {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nFlickable { width: 100; height: 200; contentHeight: 1000 }",
                          QUrl());
        auto* list = qobject_cast<QQuickItem*>(component.create());
        if (!list)
            qWarning() << component.errors();
        // The created item has no parent, so the caller owns it. A failed load gives null, which
        // callers must check before use.
        return std::unique_ptr<QQuickItem>(list);
    }
    // Read by property name, since Flickable's C++ class is not part of Qt's public API.
    static qreal contentY(QQuickItem* list) { return list->property("contentY").toReal(); }

private slots:
    void nearEdge_data() {
        QTest::addColumn<qreal>("itemY");
        QTest::addColumn<bool>("near");
        // A 72 high item over a 400 high view; the edges are 32 deep.
        QTest::newRow("at the top") << qreal(0) << true;
        QTest::newRow("just inside the top edge") << qreal(31.5) << true;
        // The limit itself is outside the edge: 31.5 counts as near, 32 does not.
        QTest::newRow("just below the top edge") << qreal(32) << false;
        QTest::newRow("middle") << qreal(150) << false;
        // The bottom edge begins at 400 - 32 = 368. Here the item ends at 296 + 72 = 368 and only
        // touches it; one further down, it ends at 369 and is in.
        QTest::newRow("bottom touches the edge") << qreal(296) << false;
        QTest::newRow("bottom in the edge") << qreal(297) << true;
        QTest::newRow("above the view") << qreal(-40) << true;
    }
    void nearEdge() {
        QFETCH(qreal, itemY);
        QFETCH(bool, near);
        QCOMPARE(EdgeScroll::nearEdge(itemY, 72, 400), near);
    }

    void nextContentY_data() {
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("originY");
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("itemY");
        QTest::addColumn<qreal>("next");
        // The view is 400 high.
        QTest::newRow("down a step") << qreal(100) << qreal(0) << qreal(1000) << qreal(350) << qreal(112);
        QTest::newRow("up a step") << qreal(100) << qreal(0) << qreal(1000) << qreal(0) << qreal(88);
        // A step is 12, and 5 - 12 = -7 would pass the origin, so the result is held at 0.
        QTest::newRow("stops at the top") << qreal(5) << qreal(0) << qreal(1000) << qreal(0) << qreal(0);
        // The furthest position is 1000 - 400 = 600, short of 595 + 12 = 607.
        QTest::newRow("stops at the last screenful")
            << qreal(595) << qreal(0) << qreal(1000) << qreal(350) << qreal(600);
        // Here 300 - 400 is negative, so the lower limit has to win and the list stays at its
        // origin.
        QTest::newRow("content shorter than the view")
            << qreal(0) << qreal(0) << qreal(300) << qreal(350) << qreal(0);
        // The upper stop is originY, not zero: -45 - 12 = -57 is held at -50.
        QTest::newRow("content starting above zero")
            << qreal(-45) << qreal(-50) << qreal(1000) << qreal(0) << qreal(-50);
    }
    void nextContentY() {
        QFETCH(qreal, contentY);
        QFETCH(qreal, originY);
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, itemY);
        QFETCH(qreal, next);
        QCOMPARE(EdgeScroll::nextContentY(contentY, originY, contentHeight, 400, itemY), next);
    }

    // Held at the bottom edge, the list scrolls to its end and stands; moved to the middle, it stops.
    void scrollsTheListWhileHeldAtAnEdge() {
        const auto list = makeList();
        QVERIFY(list);
        // Declared after the list, so it is destroyed first, while the Flickable it was given
        // still exists.
        EdgeScroll scroll;
        QSignalSpy scrolled(&scroll, &EdgeScroll::scrolled);
        scroll.setFlickable(list.get());
        scroll.setItemHeight(72);
        // The item ends at 180 + 72 = 252, past the bottom edge that begins at 200 - 32 = 168.
        scroll.setItemY(180);
        QVERIFY(!scroll.running()); // nothing held
        scroll.setActive(true);
        QVERIFY(scroll.running());
        QTRY_COMPARE(contentY(list.get()), qreal(800));
        QCOMPARE(scrolled.size(), 67); // 66 steps of 12 and the last of 8
        // Clear of both edges: the top is at 64, beyond 32, and the bottom at 136, short of 168.
        // The stop must take effect within the call, as no events run before the check.
        scroll.setItemY(64);
        QVERIFY(!scroll.running());
        scroll.setItemY(0);
        QVERIFY(scroll.running());
        QTRY_VERIFY(contentY(list.get()) < 800);
        scroll.setActive(false); // dropped
        QVERIFY(!scroll.running());
    }

    void aListLosingItsHeightStartsScrolling() {
        const auto list = makeList();
        QVERIFY(list);
        EdgeScroll scroll;
        scroll.setFlickable(list.get());
        scroll.setItemHeight(72);
        // The item ends at 162, just short of the edge at 168.
        scroll.setItemY(90);
        scroll.setActive(true);
        QVERIFY(!scroll.running());
        // The edge moves up to 150 - 32 = 118. Nothing is set on scroll itself, so it has to
        // notice the list's height change by itself.
        list->setHeight(150); // the item's bottom now stands in the bottom edge
        QVERIFY(scroll.running());
    }
};

TESSELY_TEST_MAIN(TestEdgeScroll)
#include "tst_edge_scroll.moc"
