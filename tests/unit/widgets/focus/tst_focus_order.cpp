#include "TestEnv.h"
#include "widgets/focus/FocusOrder.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// FocusOrder keeps a view's delegates in list order among their siblings, which is the order Tab
// and Shift+Tab follow.
class TestFocusOrder : public QObject {
    Q_OBJECT

    // Names of the children of `parent`, in their order.
    static QStringList order(const QQuickItem& parent) {
        QStringList names;
        for (const QQuickItem* child : parent.childItems())
            names << child->objectName();
        return names;
    }
    static QQuickItem* child(QQuickItem& parent, const QString& name) {
        auto* item = new QQuickItem(&parent);
        item->setObjectName(name);
        item->setParentItem(&parent);
        return item;
    }

private slots:
    void placesAfterTheRowBefore() {
        QQuickItem parent;
        QQuickItem* a = child(parent, QStringLiteral("a"));
        QQuickItem* b = child(parent, QStringLiteral("b"));
        child(parent, QStringLiteral("c"));
        QQuickItem* made = child(parent, QStringLiteral("made"));
        FocusOrder order;
        QVERIFY(order.keepInListOrder(made, a, b));
        QCOMPARE(TestFocusOrder::order(parent), QStringList({"a", "made", "b", "c"}));
    }

    void placesBeforeTheRowAfterWhenNoneBefore() {
        // Scrolling up makes the row above the first one shown, last among the children.
        QQuickItem parent;
        QQuickItem* five = child(parent, QStringLiteral("5"));
        child(parent, QStringLiteral("6"));
        QQuickItem* four = child(parent, QStringLiteral("4"));
        FocusOrder order;
        QVERIFY(order.keepInListOrder(four, nullptr, five));
        QCOMPARE(TestFocusOrder::order(parent), QStringList({"4", "5", "6"}));
    }

    void ignoresItemsOfOtherParents() {
        QQuickItem parent;
        QQuickItem elsewhere;
        QQuickItem* stranger = child(elsewhere, QStringLiteral("x"));
        child(parent, QStringLiteral("a"));
        QQuickItem* b = child(parent, QStringLiteral("b"));
        QQuickItem* made = child(parent, QStringLiteral("made"));
        FocusOrder order;
        // A row before that is not a sibling (e.g. lifted out while dragged) gives way to the row after.
        QVERIFY(order.keepInListOrder(made, stranger, b));
        QCOMPARE(TestFocusOrder::order(parent), QStringList({"a", "made", "b"}));
        // With no sibling to go by, nothing moves.
        QVERIFY(!order.keepInListOrder(made, stranger, nullptr));
        QVERIFY(!order.keepInListOrder(made, made, nullptr));
        QVERIFY(!order.keepInListOrder(nullptr, b, nullptr));
        QCOMPARE(TestFocusOrder::order(parent), QStringList({"a", "made", "b"}));
    }

    void tabFollowsThePlacedOrder() {
        QQuickWindow window;
        QQuickItem* root = window.contentItem();
        const auto focusable = [root](const QString& name) {
            QQuickItem* item = child(*root, name);
            item->setActiveFocusOnTab(true);
            return item;
        };
        QQuickItem* head = focusable(QStringLiteral("head"));
        QQuickItem* five = focusable(QStringLiteral("5"));
        QQuickItem* six = focusable(QStringLiteral("6"));
        QQuickItem* four = focusable(QStringLiteral("4"));
        QQuickItem* tail = focusable(QStringLiteral("tail"));
        // Made last, row 4 comes after row 6 for Tab.
        QCOMPARE(head->nextItemInFocusChain(true), five);
        QCOMPARE(six->nextItemInFocusChain(true), four);
        FocusOrder order;
        QVERIFY(order.keepInListOrder(four, nullptr, five));
        QCOMPARE(head->nextItemInFocusChain(true), four);
        QCOMPARE(four->nextItemInFocusChain(true), five);
        QCOMPARE(six->nextItemInFocusChain(true), tail);
        QCOMPARE(tail->nextItemInFocusChain(false), six);
        QCOMPARE(five->nextItemInFocusChain(false), four);
    }
};

TESSELY_TEST_MAIN(TestFocusOrder)

#include "tst_focus_order.moc"
