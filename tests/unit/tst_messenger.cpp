/*
 * Checks how the shared Messenger queues texts: show displays one at once when idle and otherwise
 * makes it wait, and dismiss moves on to the next. The instance outlives each test, so it is
 * cleared before every test and data row; otherwise history and waiting texts would carry over.
 */
#include "TestEnv.h"
#include "app/Messenger.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TestMessenger : public QObject {
    Q_OBJECT

private slots:
    void init() { Messenger::instance()->clear(); }

    // Messages are shown one at a time, in the order given; each dismiss brings the next.
    void queuedInOrder_data() {
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("one") << QStringList{"Saved"};
        QTest::newRow("three") << QStringList{"Name changed", "Tile deleted", "Exported"};
        // Equal texts count as two messages; merging them would leave one entry in seen and in
        // history.
        QTest::newRow("repeated text") << QStringList{"Copied", "Copied"};
    }
    void queuedInOrder() {
        QFETCH(QStringList, messages);
        Messenger* m = Messenger::instance();
        QSignalSpy changed(m, &Messenger::currentChanged);
        for (const QString& text : messages)
            m->show(text);
        // Three shows still give one signal, since only the first changes the current text.
        QCOMPARE(changed.count(), 1);
        QStringList seen;
        // The last dismiss signals too, as current becomes empty, so three messages give 1 + 3 = 4
        // changes.
        while (m->showing()) {
            seen << m->current();
            m->dismiss();
        }
        QCOMPARE(seen, messages);
        QCOMPARE(m->current(), QString());
        QCOMPARE(m->history(), messages);
        // One change when the first shows, one per dismiss.
        QCOMPARE(changed.count(), 1 + messages.size());
    }

    void showWhileIdleShowsAtOnce() {
        Messenger* m = Messenger::instance();
        m->show(QStringLiteral("First"));
        m->dismiss();
        QVERIFY(!m->showing());
        m->show(QStringLiteral("Second"));
        QVERIFY(m->showing());
        QCOMPARE(m->current(), QStringLiteral("Second"));
        QCOMPARE(m->history(), (QStringList{"First", "Second"}));
    }

    // A dismiss while idle must not be remembered, or it would swallow the next message.
    void dismissWhenIdleChangesNothing() {
        Messenger* m = Messenger::instance();
        m->dismiss();
        QVERIFY(!m->showing());
        QCOMPARE(m->current(), QString());
        m->show(QStringLiteral("Only"));
        QCOMPARE(m->current(), QStringLiteral("Only"));
    }

    // D arrives while C shows and must wait its turn, even though the queue has already been
    // partly emptied.
    void messageArrivingWhileShowingWaits() {
        Messenger* m = Messenger::instance();
        m->show(QStringLiteral("A"));
        m->dismiss();
        m->show(QStringLiteral("B"));
        m->show(QStringLiteral("C"));
        QCOMPARE(m->current(), QStringLiteral("B"));
        m->dismiss();
        QCOMPARE(m->current(), QStringLiteral("C"));
        m->show(QStringLiteral("D"));
        QCOMPARE(m->current(), QStringLiteral("C"));
        m->dismiss();
        QCOMPARE(m->current(), QStringLiteral("D"));
    }
};

TESSELY_TEST_MAIN(TestMessenger)
#include "tst_messenger.moc"
