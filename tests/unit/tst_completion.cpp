// The one-shot bridge from a callback to a waiting coroutine, and a service built on it.
#include "TestEnv.h"
#include "app/Async.h"
#include "async/Completion.h"
#include "async/LifetimeEnded.h"
#include "platform/DesktopWindowSize.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Waits for a completion (its wait()) and keeps what it answered. Like every waiter it holds only
// the wait, not the completion.
QCoro::Task<void> keep(QCoro::Task<int> waiting, std::shared_ptr<std::optional<int>> answer) {
    const int value = co_await waiting;
    *answer = value;
}

QCoro::Task<void> keep(QCoro::Task<void> waiting, std::shared_ptr<bool> resumed) {
    co_await waiting;
    *resumed = true;
}

// Awaits a request of the window-size service and notes how it ended: done, failed, or cut off by
// the end of the service (LifetimeEnded, which fireAndForget would swallow, counts apart here).
struct Outcome {
    bool done = false;
    bool ended = false;
};

QCoro::Task<void> watch(QCoro::Task<void> request, std::shared_ptr<Outcome> outcome) {
    try {
        co_await request;
        outcome->done = true;
    } catch (const LifetimeEnded&) {
        outcome->ended = true;
    }
}

} // namespace

class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    void completeResumesTheWaiter() {
        Completion<int> completion;
        auto answer = std::make_shared<std::optional<int>>();
        Async::fireAndForget(keep(completion.wait(), answer));
        QVERIFY(!completion.done());
        QVERIFY(!answer->has_value());
        completion.complete(42);
        QVERIFY(completion.done());
        QTRY_COMPARE(*answer, std::optional<int>(42));
    }

    void voidCompletionResumesTheWaiter() {
        Completion<void> completion;
        auto resumed = std::make_shared<bool>(false);
        Async::fireAndForget(keep(completion.wait(), resumed));
        QVERIFY(!*resumed);
        completion.complete();
        QTRY_VERIFY(*resumed);
    }

    void firstCompletionCounts() {
        Completion<int> completion;
        const Completion<int> copy = completion;
        auto answer = std::make_shared<std::optional<int>>();
        Async::fireAndForget(keep(copy.wait(), answer));
        completion.complete(1);
        Completion<int>(copy).complete(2); // any copy: the same completion, answered already
        QTRY_COMPARE(*answer, std::optional<int>(1));
        QVERIFY(copy.done());
    }

    void answeredBeforeTheWaitIsThereAtOnce() {
        Completion<int> completion;
        completion.complete(7);
        auto answer = std::make_shared<std::optional<int>>();
        Async::fireAndForget(keep(completion.wait(), answer));
        QCOMPARE(*answer, std::optional<int>(7)); // no turn of the event loop needed
    }

    // The last copy going away unanswered must not leave the waiter on a promise that never
    // finishes: it resumes with the default.
    void abandonedCompletionResumesWithTheDefault() {
        auto answer = std::make_shared<std::optional<int>>();
        auto resumed = std::make_shared<bool>(false);
        {
            Completion<int> completion;
            Completion<void> closed;
            Async::fireAndForget(keep(completion.wait(), answer));
            Async::fireAndForget(keep(closed.wait(), resumed));
        }
        QTRY_COMPARE(*answer, std::optional<int>(0));
        QTRY_VERIFY(*resumed);
    }

    // The desktop window-size service answers requests made before its window exists once the
    // window is attached, in the order they were made.
    void windowSizeRequestsWaitForTheWindow() {
        DesktopWindowSize service;
        auto sized = std::make_shared<Outcome>();
        auto limited = std::make_shared<Outcome>();
        Async::fireAndForget(watch(service.setWindowSize(400, 500), sized));
        Async::fireAndForget(watch(service.setWindowMinSize(300.4, 200.6), limited));
        QCoreApplication::processEvents();
        QVERIFY(!sized->done && !limited->done);

        QWindow window;
        service.attach(&window);
        QTRY_VERIFY(sized->done && limited->done);
        QCOMPARE(window.size(), QSize(400, 500));
        QCOMPARE(window.minimumSize(), QSize(300, 201));
    }

    // A service that goes away before any window came ends its waiting requests instead of leaving
    // them suspended for ever or resuming them against the destroyed service.
    void windowSizeRequestsEndWithTheService() {
        auto service = std::make_unique<DesktopWindowSize>();
        auto outcome = std::make_shared<Outcome>();
        Async::fireAndForget(watch(service->setWindowSize(400, 500), outcome));
        QCoreApplication::processEvents();
        service.reset();
        QTRY_VERIFY(outcome->ended);
        QVERIFY(!outcome->done);
    }
};

TESSELY_TEST_MAIN(TestCompletion)
#include "tst_completion.moc"
