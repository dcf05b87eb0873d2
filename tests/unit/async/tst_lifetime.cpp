// The lifetime guard of member coroutines: an object destroyed while its coroutine waits is never
// resumed into. Under the ASan build a resumption into the destroyed object would be reported.
#include "Await.h"
#include "DatabaseGate.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "async/Completion.h"
#include "async/Lifetime.h"
#include "screens/home/tst_home_support.h"
#include "screens/settings/SettingsState.h"

#include <QGuiApplication>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace HomeTest;

namespace {

// Work that answers once `answer` is completed, or fails then.
QCoro::Task<int> work(Completion<int> answer, bool fails) {
    auto waiting = answer.wait();
    const int value = co_await waiting;
    if (fails)
        throw std::runtime_error("the work failed");
    co_return value;
}

// The work, noting the value it answered with in `seen`.
QCoro::Task<int> noted(Completion<int> answer, bool fails, std::shared_ptr<int> seen) {
    auto waiting = work(std::move(answer), fails);
    const int value = co_await waiting;
    *seen = value;
    co_return value;
}

// A member coroutine's shape: awaits through the guard, then writes into its object.
class Owner : public QObject {
public:
    int written = -1;
    QCoro::Task<void> step(Completion<int> answer, bool fails) {
        auto waiting = Lifetime::guarded(this, work(std::move(answer), fails));
        // Taken into a local first: GCC looks at `this` for a member on the left of `= co_await`
        // as soon as the coroutine resumes, before the guard has spoken (UBSan's type check reads
        // the destroyed object there).
        const int value = co_await waiting;
        written = value;
    }
};

// How a task ended when its object was destroyed while it waited.
struct Ending {
    bool ended = false;
    std::exception_ptr failure;
};

QCoro::Task<void> watchEnding(QCoro::Task<void> task, std::shared_ptr<Ending> ending) {
    try {
        co_await task;
    } catch (const LifetimeEnded& e) {
        ending->ended = true;
        ending->failure = e.failure();
    }
}

} // namespace

class TestLifetime : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    QStringList m_unhandled;
    QStringList m_lines;

private slots:
    void init() {
        HomeTest::startAtHome(m_fakes);
        Messenger::instance()->clear();
        m_unhandled.clear();
        m_lines.clear();
        Async::setUnhandledHandler([this](const QString& text) { m_unhandled << text; });
        ProgressLog::setSink([this](const QString& text) { m_lines << text; });
    }
    void cleanup() {
        settle();
        Async::setUnhandledHandler({});
        ProgressLog::setSink({});
        Navigator::instance()->clear();
    }

    void resumesWhileTheOwnerLives() {
        Owner owner;
        Completion<int> answer;
        Async::fireAndForget(owner.step(answer, false));
        QCOMPARE(owner.written, -1);
        answer.complete(5);
        QTRY_COMPARE(owner.written, 5);
        QVERIFY(m_unhandled.isEmpty());
    }

    void failureWhileTheOwnerLivesGoesToTheHandler() {
        Owner owner;
        Completion<int> answer;
        Async::fireAndForget(owner.step(answer, true));
        answer.complete(5);
        QTRY_COMPARE(m_unhandled.size(), 1);
        QVERIFY(m_unhandled.first().contains(QStringLiteral("the work failed")));
        QCOMPARE(owner.written, -1);
    }

    // A task with a result starts detached the same way: the result is dropped, a failure is
    // reported once, and the end of its owner while it waits is quiet unless the work failed.
    void taskWithAResultRunsDetached_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("ownerDestroyed");
        QTest::addColumn<int>("reports");
        QTest::newRow("answers") << false << false << 0;
        QTest::newRow("fails") << true << false << 1;
        QTest::newRow("owner gone, work answers") << false << true << 0;
        QTest::newRow("owner gone, work fails") << true << true << 1;
    }
    void taskWithAResultRunsDetached() {
        QFETCH(bool, fails);
        QFETCH(bool, ownerDestroyed);
        QFETCH(int, reports);
        auto* owner = new QObject;
        Completion<int> answer;
        auto seen = std::make_shared<int>(-1);
        Async::fireAndForget(Lifetime::guarded(owner, noted(answer, fails, seen)));
        if (ownerDestroyed)
            delete owner;
        answer.complete(5);
        QTRY_COMPARE(*seen, fails ? -1 : 5);
        QTRY_COMPARE(m_unhandled.size(), reports);
        if (fails)
            QVERIFY(m_unhandled.first().contains(QStringLiteral("the work failed")));
        settle();
        QCOMPARE(m_unhandled.size(), reports);
        if (!ownerDestroyed)
            delete owner;
    }

    // Destroyed while waiting: the body after the co_await never runs; only a failure of the
    // awaited work is still reported.
    void destroyedOwnerIsNeverResumedInto_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("work answers") << false;
        QTest::newRow("work fails") << true;
    }
    void destroyedOwnerIsNeverResumedInto() {
        QFETCH(bool, fails);
        auto* owner = new Owner;
        Completion<int> answer;
        auto ending = std::make_shared<Ending>();
        auto watching = watchEnding(owner->step(answer, fails), ending);
        // Were the body resumed, it would write into the destroyed object (ASan reports that).
        delete owner;
        answer.complete(5);
        QTRY_VERIFY(ending->ended);
        QCOMPARE(bool(ending->failure), fails);
        QVERIFY(watching.isReady());
    }

    void detachedTaskOfADestroyedOwnerEndsQuietly_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("reports");
        QTest::newRow("work answers") << false << 0;
        QTest::newRow("work fails") << true << 1;
    }
    void detachedTaskOfADestroyedOwnerEndsQuietly() {
        QFETCH(bool, fails);
        QFETCH(int, reports);
        auto* owner = new Owner;
        Completion<int> answer;
        Async::fireAndForget(owner->step(answer, fails));
        delete owner;
        answer.complete(5);
        // The failure, if any, is reported once; nothing else follows.
        QTRY_COMPARE(m_unhandled.size(), reports);
        settle();
        QCOMPARE(m_unhandled.size(), reports);
    }

    // Home destroyed while tapping a card waits for the database: the editing mark that would
    // follow is never written and the editor never opens. Alive, both happen.
    void homeDestroyedWhileWaitingWritesNothing_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("destroyed") << true;
        QTest::newRow("alive") << false;
    }
    void homeDestroyedWhileWaitingWritesNothing() {
        QFETCH(bool, destroyed);
        seed({QStringLiteral("A"), QStringLiteral("B")});
        QPointer<HomeState> state = new HomeState;
        awaitTask(state->refresh());
        DatabaseGate gate;
        gate.hold();
        state->tapCard(state->cardList(), 1); // clears the marks, waits, then marks B
        if (destroyed)
            delete state;
        gate.release();
        settle();
        QCOMPARE(editorOpens(), destroyed ? std::nullopt : std::optional<QString>(QStringLiteral("B")));
        QCOMPARE(Navigator::instance()->stack(),
                 destroyed ? QStringList{"Home"} : (QStringList{"Home", "Tiler"}));
        QVERIFY2(m_unhandled.isEmpty(), qPrintable(m_unhandled.join(QLatin1Char('\n'))));
        delete state;
    }

    // Settings destroyed while the new name is stored: the name is stored (the write was under
    // way), but nothing after it runs: no progress line, no message, the field keeps its text.
    void settingsDestroyedWhileChangingNameShowsNothing() {
        seedOwner(QStringLiteral("Alice"));
        auto* state = new SettingsState;
        state->setNameText(QStringLiteral("Ann"));
        DatabaseGate gate;
        gate.hold();
        state->confirmChangeName();
        delete state;
        gate.release();
        settle();
        QCOMPARE(awaitTask(DB::loadUser()).value(0).username, QStringLiteral("Ann"));
        QVERIFY(!m_lines.contains(QStringLiteral("correct")));
        QVERIFY(Messenger::instance()->history().isEmpty());
        QVERIFY(m_unhandled.isEmpty());
    }
};

TESSELY_TEST_MAIN(TestLifetime)
#include "tst_lifetime.moc"
