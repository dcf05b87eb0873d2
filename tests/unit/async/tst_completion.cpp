// The one-shot bridge from a callback to a waiting coroutine, the awaiting that always resumes from
// the event loop, and a service built on them.
#include "TestEnv.h"
#include "app/tasks/Async.h"
#include "async/Completion.h"
#include "async/LifetimeEnded.h"
#include "async/Queued.h"
#include "platform/display/DesktopWindowSize.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>
#include <stdexcept>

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

// Awaits a future through Queued and notes the result, the exception's kind, or the abandonment.
QCoro::Task<void> note(QFuture<int> future, std::shared_ptr<QString> outcome) {
    auto answered = Queued<int>(future);
    try {
        *outcome = QString::number(co_await answered);
    } catch (const std::out_of_range&) {
        *outcome = QStringLiteral("out_of_range");
    } catch (const std::runtime_error&) {
        *outcome = QStringLiteral("abandoned");
    }
}

QCoro::Task<int> immediately(int value, bool fails) {
    if (fails)
        throw std::out_of_range("at once");
    co_return value;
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

    // An answer that is there before the wait still resumes the waiter from the event loop, never
    // inside the call that started the wait.
    void answeredBeforeTheWaitResumesFromTheEventLoop() {
        Completion<int> completion;
        completion.complete(7);
        auto answer = std::make_shared<std::optional<int>>();
        Async::fireAndForget(keep(completion.wait(), answer));
        QVERIFY(!answer->has_value());
        QTRY_COMPARE(*answer, std::optional<int>(7));
    }

    // Finished or not when awaited, answered with a value, an exception or nothing at all: the
    // waiter resumes from the event loop, gets the exception with its own type, and an abandoned
    // answer fails instead of crashing.
    void queuedAwaitResumesFromTheEventLoop_data() {
        QTest::addColumn<bool>("finishedFirst");
        QTest::addColumn<QString>("how");
        for (bool first : {true, false}) {
            const char* when = first ? "finished before, " : "finished after, ";
            for (const char* how : {"value", "exception", "abandoned"})
                QTest::newRow(qPrintable(QString::fromLatin1(when) + QLatin1String(how)))
                    << first << QString::fromLatin1(how);
        }
    }

    void queuedAwaitResumesFromTheEventLoop() {
        QFETCH(bool, finishedFirst);
        QFETCH(QString, how);
        auto promise = std::make_unique<QPromise<int>>();
        promise->start();
        auto outcome = std::make_shared<QString>();
        const auto answer = [&] {
            if (how == QLatin1String("value"))
                promise->addResult(5);
            else if (how == QLatin1String("exception"))
                promise->setException(std::make_exception_ptr(std::out_of_range("none")));
            if (how == QLatin1String("abandoned"))
                promise.reset(); // destroyed unfinished: cancelled, no result
            else
                promise->finish();
        };
        QFuture<int> future = promise->future();
        if (finishedFirst)
            answer();
        Async::fireAndForget(note(future, outcome));
        QVERIFY(outcome->isEmpty());
        if (!finishedFirst) {
            QCoreApplication::processEvents();
            QVERIFY(outcome->isEmpty());
            answer();
            QVERIFY(outcome->isEmpty());
        }
        const QString expected = how == QLatin1String("value")       ? QStringLiteral("5")
                                 : how == QLatin1String("exception") ? QStringLiteral("out_of_range")
                                                                     : QStringLiteral("abandoned");
        QTRY_COMPARE(*outcome, expected);
    }

    // A task that answers at once (a fake service, a system without the service) is handed on
    // from the event loop too, with its value or its exception.
    void answeredTaskResumesFromTheEventLoop() {
        auto value = std::make_shared<std::optional<int>>();
        Async::fireAndForget(keep(Queue::answer(immediately(3, false)), value));
        QVERIFY(!value->has_value());
        QTRY_COMPARE(*value, std::optional<int>(3));

        QStringList reports;
        Async::setUnhandledHandler([&reports](const QString& line) { reports << line; });
        auto failed = std::make_shared<std::optional<int>>();
        Async::fireAndForget(keep(Queue::answer(immediately(3, true)), failed));
        QVERIFY(reports.isEmpty());
        QTRY_COMPARE(reports.size(), 1);
        Async::setUnhandledHandler({});
        QVERIFY2(reports.first().contains(QLatin1String("std::out_of_range")), qPrintable(reports.first()));
        QVERIFY(!failed->has_value());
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
