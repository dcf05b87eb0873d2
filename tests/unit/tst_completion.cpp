// The one-shot bridge from a callback to a waiting coroutine.
#include "Async.h"
#include "Completion.h"
#include "TestEnv.h"

#include <QGuiApplication>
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
};

TESSELY_TEST_MAIN(TestCompletion)
#include "tst_completion.moc"
