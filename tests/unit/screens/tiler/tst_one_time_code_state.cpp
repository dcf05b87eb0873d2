/*
 * Pins the wall clock to a known moment, hands notes text to a OneTimeCodeState and checks what it
 * then reports: status, grouped code, seconds left and spoken description. The notes decide which
 * of NoLine, Code or Unreadable holds, the clock decides the code and its remaining time, and
 * setShown() decides whether a timer keeps the two in step. Tests that move the clock do it
 * through WallClock, so no test waits out a real 30-second step. The last test reaches the same
 * object through TilerState and its notes field.
 */
#include "platform/clock/WallClock.h"
#include "screens/tiler/OneTimeCodeState.h"
#include "screens/tiler/TilerState.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// The line names no period, so the 30 seconds expected below are the default; digits=8 overrides
// the usual six.
const QString rfcLine =
    QStringLiteral("TOTP: otpauth://totp/RFC?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&digits=8");
// 1234567903 s: code 89005924 with 17 s left (RFC 6238's step 41152263).
constexpr qint64 rfcMoment = 1234567903LL * 1000;
} // namespace

// The editor's code row: what it shows for the notes as they stand, and a timer that runs only
// while a code is on screen.
class TestOneTimeCodeState : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so time advanced by one test does not shift the
    // codes of the next.
    void init() { WallClock::setFixed(rfcMoment); }
    void cleanupTestCase() { WallClock::setFixed(std::nullopt); }

    // Two equal groups for 6, 8 and 10 characters, three groups of three for 9. A five-character
    // code and an empty one stay unbroken.
    void grouping_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("6") << "123456"
                           << "123 456";
        // An odd length puts the shorter group first: 7 is 3 + 4.
        QTest::newRow("7") << "1234567"
                           << "123 4567";
        QTest::newRow("8") << "12345678"
                           << "1234 5678";
        QTest::newRow("9") << "123456789"
                           << "123 456 789";
        QTest::newRow("10") << "1234567890"
                            << "12345 67890";
        QTest::newRow("Steam") << "FR8RV"
                               << "FR8RV";
        QTest::newRow("none") << ""
                              << "";
    }
    void grouping() {
        QFETCH(QString, code);
        QFETCH(QString, grouped);
        QCOMPARE(OneTimeCodeState::grouped(code), grouped);
    }

    void showsTheCodeOfNow() {
        // The row is not shown yet: setNotes() alone must already yield the code and its time.
        OneTimeCodeState state;
        state.setNotes("notes\n" + rfcLine);
        QCOMPARE(state.status(), OneTimeCodeState::Code);
        QCOMPARE(state.groupedCode(), QStringLiteral("8900 5924"));
        QCOMPARE(state.secondsLeft(), 17);
        QCOMPARE(state.period(), 30);
        QCOMPARE(state.description(), QStringLiteral("89005924, 17 seconds left"));
        QCOMPARE(state.unreadableText(), QString());
        // 16 of the 17 seconds pass, so the step and its code stay the same and the description
        // must switch to the singular "second".
        WallClock::setFixed(rfcMoment + 16000);
        state.setShown(true);
        QCOMPARE(state.description(), QStringLiteral("89005924, 1 second left"));
    }

    // The timer runs only while the row is shown and holds a code.
    void ticksOnlyWhileShown() {
        // Takes the two conditions in turn, shown without a line and then a code without being
        // shown, so neither can start the timer alone.
        OneTimeCodeState state;
        QVERIFY(!state.ticking());
        state.setShown(true);
        QVERIFY2(!state.ticking(), "no line, no timer");
        state.setNotes(rfcLine);
        QVERIFY(state.ticking());
        state.setShown(false);
        QVERIFY(!state.ticking());
        state.setShown(true);
        QVERIFY(state.ticking());
        // The row is still shown here, so the loss of a readable code is what has to stop the
        // timer.
        state.setNotes(QStringLiteral("TOTP: ABC1"));
        QCOMPARE(state.status(), OneTimeCodeState::Unreadable);
        QVERIFY2(!state.ticking(), "an unreadable line has nothing to count");
        state.setNotes(QStringLiteral("nothing"));
        QCOMPARE(state.status(), OneTimeCodeState::NoLine);
        QVERIFY(!state.ticking());
        // No earlier code may linger once its line is gone from the notes.
        QCOMPARE(state.groupedCode(), QString());
    }

    // Each change of second shows the seconds left, and the next code once the step ends.
    void followsTheClock() {
        OneTimeCodeState state;
        state.setNotes(rfcLine);
        state.setShown(true);
        // Attached after the set-up calls, so that the signals they send are not counted.
        QSignalSpy changes(&state, &OneTimeCodeState::codeChanged);
        // A running timer notices the advance, so the checks wait with QTRY_COMPARE, which lets
        // events run.
        WallClock::advance(1000);
        QTRY_COMPARE(state.secondsLeft(), 16);
        // 903 + 1 + 16 ends in 920, the first second of step 41152264. A new step starts at 30
        // seconds left, not at 0.
        WallClock::advance(16000);
        QTRY_COMPARE(state.secondsLeft(), 30);
        QCOMPARE(state.groupedCode(), QStringLiteral("3859 0587"));
        // One signal for each advance: a jump of 16 seconds is a single change, and so is a new
        // code arriving together with its new time.
        QCOMPARE(changes.count(), 2);
        // Hidden, it no longer follows.
        state.setShown(false);
        // The clock moves to 25 seconds left, but the hidden row must keep its 30 even after
        // pending events have run.
        WallClock::advance(5000);
        QVERIFY(!state.ticking());
        QCoreApplication::processEvents();
        QCOMPARE(state.secondsLeft(), 30);
        // Shown again, it is up to date at once.
        state.setShown(true);
        // Compared without waiting, since setShown(true) has to read the clock itself and not
        // leave that to the first tick.
        QCOMPARE(state.secondsLeft(), 25);
    }

    void unreadableLine() {
        OneTimeCodeState state;
        // Listens before the notes are set, to catch the one change from NoLine to Unreadable.
        QSignalSpy status(&state, &OneTimeCodeState::statusChanged);
        state.setNotes(QStringLiteral("TOTP: otpauth://totp/x?secret=GEZDGNBV&algorithm=MD5"));
        QCOMPARE(state.status(), OneTimeCodeState::Unreadable);
        QCOMPARE(state.unreadableText(),
                 QStringLiteral(
                     "This one-time code line cannot be read: the algorithm is not SHA1, SHA256 or SHA512."));
        QCOMPARE(state.groupedCode(), QString());
        QCOMPARE(state.description(), QString());
        QCOMPARE(status.count(), 1);
    }

    // The editor's row follows its notes field as the owner types.
    void editorRowFollowsTheNotes() {
        TilerState editor;
        // The pointer is fetched once and used to the end: the editor must update this same row,
        // not replace it.
        OneTimeCodeState* row = editor.oneTimeCode();
        QCOMPARE(row->status(), OneTimeCodeState::NoLine);
        editor.setNotesText("a\n" + rfcLine);
        QCOMPARE(row->status(), OneTimeCodeState::Code);
        QCOMPARE(row->code(), QStringLiteral("89005924"));
        editor.setNotesText(QStringLiteral("a\nTOTP: 1"));
        QCOMPARE(row->status(), OneTimeCodeState::Unreadable);
        editor.setNotesText(QStringLiteral("a"));
        QCOMPARE(row->status(), OneTimeCodeState::NoLine);
    }
};

// A QCoreApplication is enough: the timer needs an event loop but no window system.
QTEST_GUILESS_MAIN(TestOneTimeCodeState)
#include "tst_one_time_code_state.moc"
