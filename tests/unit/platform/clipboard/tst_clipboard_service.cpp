/*
 * Drives the ClipboardService singleton against Qt's own clipboard and checks what is left there
 * after the countdown, a later copy, an explicit clear and the end of the event loop. The tests
 * copy through the service, look at the result through the clipboard itself, and move time by
 * advancing a manual clock, so no real seconds pass. Service and clipboard outlive the single
 * test, which is why each one starts with a reset clock and an empty clipboard. The service holds
 * a pointer to the clock, and it is withdrawn after the last test.
 */
#include "ManualCountdown.h"
#include "TestEnv.h"
#include "platform/clipboard/ClipboardService.h"
#include "platform/clipboard/SystemClipboard.h"
#include "platform/services/Services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QtTest>

using namespace std::chrono_literals;

// The clipboard service over the system's clipboard as Qt gives it (in-process under the offscreen
// platform), on a test clock.
class ClipboardServiceTest : public QObject {
    Q_OBJECT

    ManualCountdown m_clock;

    static ClipboardService* service() { return ClipboardService::instance(); }
    static QClipboard* board() { return QGuiApplication::clipboard(); }
    static QString onBoard() { return board()->text(QClipboard::Clipboard); }
    // A clipboard without data and data without this format both give an empty array, so the tests
    // compare with an empty array to say "not marked".
    static QByteArray hint() {
        const QMimeData* data = board()->mimeData(QClipboard::Clipboard);
        return data ? data->data(QStringLiteral("x-kde-passwordManagerHint")) : QByteArray();
    }

private slots:
    void initTestCase() {
        Services::reset();
        QVERIFY(board());
    }

    void init() {
        // Assigning to the member resets its state, including the starts counter that
        // copyingAgainRestartsTheCountdown expects to reach exactly 2, while its address stays the
        // same.
        m_clock = ManualCountdown();
        service()->setCountdown(&m_clock);
        board()->clear(QClipboard::Clipboard);
    }

    // The clock is a member of the test object and the service is a singleton, so the pointer is
    // taken back before the object goes.
    void cleanupTestCase() { service()->setCountdown(nullptr); }

    void secretIsMarkedAndClearedAfterTwentySeconds() {
        service()->copySecret(QStringLiteral("hunter2 ✓"));
        QCOMPARE(onBoard(), QStringLiteral("hunter2 ✓"));
        QCOMPARE(hint(), QByteArrayLiteral("secret"));
        QVERIFY(service()->clearPending());
        QCOMPARE(m_clock.left(), 20000ms);

        // Tests both sides of the limit: after 19999 ms one millisecond is left and the text must
        // still be there, and the next step uses it up.
        m_clock.advance(19999ms);
        QCOMPARE(onBoard(), QStringLiteral("hunter2 ✓"));
        m_clock.advance(1ms);
        QCOMPARE(onBoard(), QString());
        QVERIFY(!service()->clearPending());
    }

    // What the owner copied since stays, even when it is the same characters.
    void laterCopiesAreKept_data() {
        QTest::addColumn<QString>("laterCopy");
        QTest::newRow("other text") << QStringLiteral("a note");
        QTest::newRow("same text") << QStringLiteral("hunter2");
        QTest::newRow("empty text") << QString();
    }
    void laterCopiesAreKept() {
        QFETCH(QString, laterCopy);
        service()->copySecret(QStringLiteral("hunter2"));
        // Writes to the clipboard directly, past the service, as another program would. The
        // service has to notice that its copy was replaced, and the "same text" row shows that
        // comparing the characters is not enough.
        board()->setText(laterCopy, QClipboard::Clipboard);

        m_clock.advance(20s);
        QCOMPARE(onBoard(), laterCopy);
        QCOMPARE(hint(), QByteArray());

        // The same again for the explicit clear, which does not go through the countdown.
        service()->copySecret(QStringLiteral("hunter2"));
        board()->setText(laterCopy, QClipboard::Clipboard);
        service()->clearSecretNow();
        QCOMPARE(onBoard(), laterCopy);
    }

    void copyingAgainRestartsTheCountdown() {
        service()->copySecret(QStringLiteral("first"));
        m_clock.advance(15s);
        service()->copySecret(QStringLiteral("second"));
        QCOMPARE(m_clock.starts, 2);
        // Now 30 s after the first copy and 15 s after the second. A countdown still running from
        // the first would have ended at 20 s; the restarted one ends at 35 s, five seconds from
        // here.
        m_clock.advance(15s);
        QCOMPARE(onBoard(), QStringLiteral("second"));
        QCOMPARE(hint(), QByteArrayLiteral("secret"));
        m_clock.advance(5s);
        QCOMPARE(onBoard(), QString());
    }

    // What the lock calls.
    void clearSecretNowClearsOnlyOurCopy() {
        service()->copySecret(QStringLiteral("hunter2"));
        service()->clearSecretNow();
        QCOMPARE(onBoard(), QString());
        // The countdown has to go together with the text, or it would keep running for a copy that
        // is no longer there.
        QVERIFY(!service()->clearPending());

        // Nothing of ours on it: nothing happens.
        board()->setText(QStringLiteral("mine"), QClipboard::Clipboard);
        service()->clearSecretNow();
        QCOMPARE(onBoard(), QStringLiteral("mine"));
    }

    void plainTextIsNeitherMarkedNorCleared() {
        service()->copyPlain(QStringLiteral("alice@example.org"));
        QCOMPARE(onBoard(), QStringLiteral("alice@example.org"));
        QCOMPARE(hint(), QByteArray());
        QVERIFY(!service()->clearPending());

        // A user name copied after a password outlives the password's countdown.
        service()->copySecret(QStringLiteral("hunter2"));
        service()->copyPlain(QStringLiteral("alice@example.org"));
        m_clock.advance(20s);
        QCOMPARE(onBoard(), QStringLiteral("alice@example.org"));
    }

    // The formats that mark a secret on this system, all of them on the copy.
    void everySecretFormatIsOnTheCopy() {
        service()->copySecret(QStringLiteral("pw"));
        const QMimeData* data = board()->mimeData(QClipboard::Clipboard);
        QVERIFY(data);
        const auto formats = SystemClipboard::secretFormats();
        // An empty list would let the loop below pass without checking a single format.
        QVERIFY(!formats.isEmpty());
        for (const auto& [format, bytes] : formats)
            QCOMPARE(data->data(format), bytes);
    }

    // Leaving the event loop (the app quitting) takes our secret off, and only ours.
    void quittingClearsOurSecret() {
        service()->copySecret(QStringLiteral("hunter2"));
        // Queued rather than called directly, since quit() has no effect before exec() has started
        // the loop. The timer fires in the first round and exec() returns.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(onBoard(), QString());

        // A second run of the loop in the same process: Qt announces the end of each exec(), so
        // the clearing has to cope with being triggered again, this time with foreign text on the
        // clipboard.
        service()->copySecret(QStringLiteral("hunter2"));
        board()->setText(QStringLiteral("mine"), QClipboard::Clipboard);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(onBoard(), QStringLiteral("mine"));
    }
};

TESSELY_TEST_MAIN(ClipboardServiceTest)
#include "tst_clipboard_service.moc"
