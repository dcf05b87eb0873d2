#pragma once

#include <QObject>

// Lets what is already under way run to its end, for tests that check that nothing more follows
// an action: the database worker answers every job posted so far, the answers are handled (an
// answer may post the next job, so this goes round several times), and objects scheduled for
// deletion are deleted. It waits on the work itself, never on a clock.
class Drain : public QObject {
    Q_OBJECT

public:
    explicit Drain(QObject* parent = nullptr);

    // False when the worker did not answer within `timeoutMs` in some round.
    static bool all(int rounds = 8, int timeoutMs = 5000);
    // The same for QML tests.
    Q_INVOKABLE bool finish(int rounds = 8) { return all(rounds); }
    // For QML tests: handles what is pending, then waits until no animation runs (a popup that
    // was told to close has closed by then).
    Q_INVOKABLE bool animations();
};
