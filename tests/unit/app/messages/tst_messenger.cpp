/*
 * Drives the single Messenger instance through showing, dismissing, withdrawing, clearing and
 * pressing actions, and checks the text on display, the change signals, the history and the
 * callbacks. Plain messages go through a queue: the first is shown at once and later ones wait for
 * a dismiss. Messages with an action also carry an id, a duration of their own and two callbacks,
 * one for the press and one for leaving unpressed. The instance outlives each test, so every test
 * and data row starts by clearing it.
 */
#include "TestEnv.h"
#include "app/messages/Messenger.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TestMessenger : public QObject {
    Q_OBJECT

private slots:
    // The history comparisons below count on this clear emptying the history too, not just the
    // queue: each data row expects its own messages alone.
    void init() { Messenger::instance()->clear(); }

    // Messages are shown one at a time, in the order given; each dismiss brings the next.
    void queuedInOrder_data() {
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("one") << QStringList{"Saved"};
        QTest::newRow("three") << QStringList{"Name changed", "Tile deleted", "Exported"};
        // Equal texts must stay two separate messages, and moving from one to the other still
        // counts as a change: 1 for the first show plus 2 dismisses makes 3.
        QTest::newRow("repeated text") << QStringList{"Copied", "Copied"};
    }
    void queuedInOrder() {
        QFETCH(QStringList, messages);
        Messenger* m = Messenger::instance();
        QSignalSpy changed(m, &Messenger::currentChanged);
        for (const QString& text : messages)
            m->show(text);
        // However many messages were given, only the first became current; the ones queued behind
        // it announce nothing yet.
        QCOMPARE(changed.count(), 1);
        QStringList seen;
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

    // A dismiss with nothing on display must not be remembered and swallow the next message.
    void dismissWhenIdleChangesNothing() {
        Messenger* m = Messenger::instance();
        m->dismiss();
        QVERIFY(!m->showing());
        QCOMPARE(m->current(), QString());
        m->show(QStringLiteral("Only"));
        QCOMPARE(m->current(), QStringLiteral("Only"));
    }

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

    // A message with an action: how it leaves decides which of its callbacks runs, exactly once.
    void actionMessageEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("gone");
        QTest::addColumn<QString>("after");
        QTest::newRow("action pressed") << "trigger" << 1 << 0 << "Next";
        QTest::newRow("timed out") << "dismiss" << 0 << 1 << "Next";
        QTest::newRow("withdrawn") << "withdraw" << 0 << 1 << "Next";
        // Clearing drops the waiting "Next" as well, so nothing is current afterwards.
        QTest::newRow("cleared") << "clear" << 0 << 1 << "";
        // A newer action message takes the place of the one showing instead of queuing behind it,
        // which ends the old one unpressed.
        QTest::newRow("replaced by another action") << "replace" << 0 << 1 << "Newer";
        QTest::newRow("plain message waits behind it") << "plain" << 0 << 0 << "Undoable";
    }
    void actionMessageEnds() {
        QFETCH(QString, how);
        QFETCH(int, actions);
        QFETCH(int, gone);
        QFETCH(QString, after);
        Messenger* m = Messenger::instance();
        int actionRuns = 0;
        int goneRuns = 0;
        const int id = m->showWithAction(
            QStringLiteral("Undoable"), QStringLiteral("UNDO"), [&] { ++actionRuns; }, [&] { ++goneRuns; });
        QCOMPARE(m->actionText(), QStringLiteral("UNDO"));
        QCOMPARE(m->currentDurationMs(), m->actionDurationMs());
        // The replace row queues nothing, so there "Newer" can only follow "Undoable" directly.
        if (how != QLatin1String("replace"))
            m->show(QStringLiteral("Next"));
        if (how == QLatin1String("trigger"))
            m->triggerAction();
        else if (how == QLatin1String("dismiss"))
            m->dismiss();
        else if (how == QLatin1String("withdraw"))
            m->withdraw(id);
        else if (how == QLatin1String("clear"))
            m->clear();
        else if (how == QLatin1String("replace"))
            m->showWithAction(
                QStringLiteral("Newer"), QStringLiteral("UNDO"), [] {}, [] {});
        QCOMPARE(actionRuns, actions);
        QCOMPARE(goneRuns, gone);
        QCOMPARE(m->current(), after);
        // Pressing again, or withdrawing what has gone, changes nothing.
        m->withdraw(id);
        // True for the trigger, dismiss and withdraw rows. A plain message has no action, so
        // pressing must neither close it nor run the earlier callback again.
        if (after == QLatin1String("Next")) {
            QCOMPARE(m->actionText(), QString());
            QCOMPARE(m->currentDurationMs(), m->durationMs());
            m->triggerAction();
            QCOMPARE(m->current(), QStringLiteral("Next"));
        }
        QCOMPARE(actionRuns, actions);
        // In the plain row "Undoable" was still showing when the withdraw above came, so its
        // second callback runs only then: 0 before, 1 now.
        QCOMPARE(goneRuns, how == QLatin1String("plain") ? 1 : gone);
        m->clear();
    }

    // A queued message with an action can be withdrawn before it shows.
    void queuedActionWithdrawn() {
        Messenger* m = Messenger::instance();
        int goneRuns = 0;
        m->show(QStringLiteral("First"));
        const int id = m->showWithAction(
            QStringLiteral("Later"), QStringLiteral("UNDO"), [] {}, [&] { ++goneRuns; });
        QCOMPARE(m->current(), QStringLiteral("First"));
        // The second callback runs at withdrawal even though "Later" was never shown, and the
        // dismiss below then finds nothing left in the queue.
        m->withdraw(id);
        QCOMPARE(goneRuns, 1);
        m->dismiss();
        QVERIFY(!m->showing());
    }
};

TESSELY_TEST_MAIN(TestMessenger)
#include "tst_messenger.moc"
