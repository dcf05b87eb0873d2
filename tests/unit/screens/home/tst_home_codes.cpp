/*
 * Checks what Home puts on the clipboard, shows as a message or hands to the browser when a card's
 * code or web address is used. Each data row stores one tile whose notes hold the line under test,
 * starts a HomeState over it and calls the same actions for card row 0. Results are read from the
 * fake clipboard, the message history and a probe that stands in for the browser. These are shared
 * by all rows, so init() resets them before each one. Time is under the test's control twice over:
 * a fixed wall clock picks the code, and a manual countdown drives the clearing of the clipboard.
 */
#include "Await.h"
#include "FakeServices.h"
#include "ManualCountdown.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "platform/clipboard/ClipboardService.h"
#include "platform/clock/WallClock.h"
#include "screens/home/tst_home_support.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>
#include <QUrl>

using namespace HomeTest;

namespace {

// RFC 6238's SHA-1 key as 8-digit codes over 30 s.
const QString rfcLine =
    QStringLiteral("TOTP: otpauth://totp/RFC?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&digits=8");

// Takes the addresses the app hands to the system's browser instead of opening them.
class BrowserProbe : public QObject {
    Q_OBJECT
public:
    // Grows with each handed-over address until init() clears it, so its size also shows an
    // address opened twice.
    QList<QUrl> opened;
public slots:
    // Qt calls this by its name as a string, so it has to stay a slot named open that takes one
    // QUrl.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

// A card's one-time code and web address: the code of now (or the next when this one is about to
// change) copied as a secret with its message, the address copied as plain text or handed to the
// browser (http and https only), and what the card's menu offers.
class TestHomeCodes : public QObject {
    Q_OBJECT

    FakeServices m_fakes;
    // The clipboard service is given this object's address, so it must outlive every use there;
    // init() assigns a new value in place and the address stays the same.
    ManualCountdown m_clock;
    BrowserProbe m_browser;

    // The whole history since init() cleared it. Comparing it with a list of one message therefore
    // also proves that no second message was shown.
    static QStringList messages() { return Messenger::instance()->history(); }

    // Home over one tile with these notes.
    void homeWith(HomeState& state, const QString& notes) {
        Tile tile = makeTile(QStringLiteral("Shop"));
        tile.notes = notes;
        // The tile must be stored before initState(), whose first load then finds it; the count
        // after settling confirms that row 0 is this tile.
        awaitTask(DB::createTile(tile));
        state.initState();
        settle();
        QCOMPARE(state.cardList()->count(), 1);
    }

private slots:
    void initTestCase() {
        // The handlers are registered once for all rows. Qt keeps only a pointer to the probe,
        // which is why cleanupTestCase() takes both schemes back.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
    }
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        WallClock::setFixed(std::nullopt);
    }
    // Runs before every data row, not just once per test function. The history is cleared last, so
    // nothing said while starting at Home counts as a message of the row.
    void init() {
        HomeTest::startAtHome(m_fakes);
        m_fakes.clipboard = FakeClipboard();
        m_clock = ManualCountdown();
        m_browser.opened.clear();
        ClipboardService::instance()->setCountdown(&m_clock);
        Messenger::instance()->clear();
    }
    void cleanup() {
        // Detaches the countdown, so the shared clipboard service does not keep a pointer into
        // this test object.
        ClipboardService::instance()->setCountdown(nullptr);
        HomeTest::leaveHome();
    }

    // Codes worked out with Python's hmac module for the RFC key.
    void codeCopies_data() {
        QTest::addColumn<QString>("notes");
        // Whole Unix seconds. With 30 s steps, 1234567890 starts a step, so 1234567903 is 13 s
        // into it and leaves 17 s.
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("onClipboard");
        QTest::addColumn<QString>("message");
        const QString valid = QStringLiteral("One-time code copied. Valid for %1 s.");
        const QString next =
            QStringLiteral("The code was about to change: the next one-time code copied. Valid for %1 s.");
        QTest::newRow("17 s left") << "notes\n" + rfcLine << qint64(1234567903) << false << "89005924"
                                   << valid.arg(17);
        QTest::newRow("found row") << rfcLine << qint64(1234567903) << true << "89005924" << valid.arg(17);
        // Five seconds left is the last moment at which the current code is still copied; the next
        // row, one second later, switches over.
        QTest::newRow("5 s left: this one")
            << rfcLine << qint64(1234567915) << false << "89005924" << valid.arg(5);
        // The next code is valid for the 4 s left of this step plus its own 30 s, hence 34. In the
        // same way 1 s left gives 31 in the row below.
        QTest::newRow("4 s left: the next")
            << rfcLine << qint64(1234567916) << false << "38590587" << next.arg(34);
        QTest::newRow("1 s left: the next")
            << rfcLine << qint64(1111111109) << true << "14050471" << next.arg(31);
        // A bare secret falls back to 6 digits and may be lower case. Its code is the last six
        // digits of the 8-digit one from the same step, 89005924, and keeps its leading zeros.
        QTest::newRow("bare secret, 6 digits") << "TOTP: gezdgnbvgy3tqojqgezdgnbvgy3tqojq"
                                               << qint64(1234567905) << false << "005924" << valid.arg(15);
    }
    void codeCopies() {
        QFETCH(QString, notes);
        QFETCH(qint64, now);
        QFETCH(bool, found);
        QFETCH(QString, onClipboard);
        QFETCH(QString, message);
        HomeState state;
        homeWith(state, notes);
        // The clock takes milliseconds. The extra 400 put the time inside a second, and the
        // messages still count from the whole second: 16.6 s left reads as 17.
        WallClock::setFixed(now * 1000 + 400);
        // Known text from elsewhere, so that a copy which did nothing would show up as "before".
        m_fakes.clipboard.otherCopy(QStringLiteral("before"));
        if (found) {
            // The found list has its own copy call, and row 0 exists there only once the search
            // has matched the tile "Shop".
            state.startFind(QStringLiteral("shop"));
            state.copyFoundOneTimeCode(0);
        } else {
            state.copyOneTimeCode(state.cardList(), 0);
        }
        QCOMPARE(m_fakes.clipboard.text, onClipboard);
        QVERIFY(m_fakes.clipboard.secret);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(Navigator::instance()->top(), QStringLiteral("Home"));
        // Cleared as a password is.
        m_clock.advance(ClipboardService::clearAfter);
        // Clearing leaves the clipboard empty; it does not bring back "before".
        QCOMPARE(m_fakes.clipboard.text, QString());
    }

    void noCodeCopiesNothing_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("message");
        QTest::newRow("no line") << "URL: https://a.example"
                                 << "This tile has no one-time code.";
        QTest::newRow("bad Base32") << "TOTP: not-base32!"
                                    << "This one-time code line cannot be read: the secret is not Base32.";
        // The secret here is readable Base32, so the digits are the only thing wrong and the
        // message has to name them.
        QTest::newRow("digits out of range")
            << "TOTP: otpauth://totp/x?digits=4&secret=GEZDGNBV"
            << "This one-time code line cannot be read: the digits must be 6 to 10.";
    }
    void noCodeCopiesNothing() {
        QFETCH(QString, notes);
        QFETCH(QString, message);
        HomeState state;
        homeWith(state, notes);
        m_fakes.clipboard.otherCopy(QStringLiteral("before"));
        state.copyOneTimeCode(state.cardList(), 0);
        QCOMPARE(m_fakes.clipboard.text, QStringLiteral("before"));
        QCOMPARE(messages(), QStringList{message});
        // A refused copy must not start the countdown either, or it would later wipe text that the
        // user copied elsewhere.
        QVERIFY(!ClipboardService::instance()->clearPending());
    }

    void menuOffers_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("code");
        QTest::addColumn<bool>("address");
        QTest::newRow("neither") << "plain notes" << false << false;
        QTest::newRow("both") << "URL: a.example\n" + rfcLine << true << true;
        // The digit 1 is not in the Base32 alphabet, so the line is present but yields no code,
        // and the menu leaves the entry out.
        QTest::newRow("unreadable code line") << "TOTP: 1234" << false << false;
        QTest::newRow("address line without a value") << "URL:   " << false << false;
        // The offer depends on an address being there, not on its scheme: an address that will not
        // be opened can still be copied.
        QTest::newRow("a refused address is still offered") << "URL: ftp://a.example" << false << true;
    }
    void menuOffers() {
        QFETCH(QString, notes);
        QFETCH(bool, code);
        QFETCH(bool, address);
        HomeState state;
        homeWith(state, notes);
        const QVariantMap offers = state.cardOffers(state.cardList(), 0);
        QCOMPARE(offers.value("oneTimeCode").toBool(), code);
        QCOMPARE(offers.value("webAddress").toBool(), address);
        // Row 3 lies past the only card, at row 0. A key missing from the map also reads as false
        // here.
        const QVariantMap none = state.cardOffers(state.cardList(), 3);
        QCOMPARE(none.value("oneTimeCode").toBool(), false);
        QCOMPARE(none.value("webAddress").toBool(), false);
    }

    void webAddress_data() {
        QTest::addColumn<QString>("notes");
        // Empty means that nothing may reach the browser.
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("openMessage");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("copyMessage");
        QTest::newRow("https") << "x\nURL: https://shop.example/login"
                               << "https://shop.example/login"
                               << "Opening the web address in your browser."
                               << "https://shop.example/login"
                               << "Web address copied.";
        // The https scheme is added for opening only; the copy keeps the address as it was written
        // in the notes.
        QTest::newRow("no scheme") << "URL: shop.example"
                                   << "https://shop.example"
                                   << "Opening the web address in your browser."
                                   << "shop.example"
                                   << "Web address copied.";
        QTest::newRow("file refused") << "URL: file:///etc/passwd"
                                      << ""
                                      << "Only http and https web addresses are opened."
                                      << "file:///etc/passwd"
                                      << "Web address copied.";
        QTest::newRow("javascript refused") << "URL: javascript:alert(1)"
                                            << ""
                                            << "Only http and https web addresses are opened."
                                            << "javascript:alert(1)"
                                            << "Web address copied.";
        // Both actions give the same message, and the clipboard still holds the earlier text.
        QTest::newRow("none") << "notes"
                              << ""
                              << "This tile has no web address."
                              << "before"
                              << "This tile has no web address.";
    }
    void webAddress() {
        QFETCH(QString, notes);
        QFETCH(QString, opened);
        QFETCH(QString, openMessage);
        QFETCH(QString, copied);
        QFETCH(QString, copyMessage);
        HomeState state;
        homeWith(state, notes);
        m_fakes.clipboard.otherCopy(QStringLiteral("before"));
        state.openWebAddress(state.cardList(), 0);
        // first() needs a non-empty list, so a row where nothing was opened is compared as an
        // empty string.
        QCOMPARE(m_browser.opened.isEmpty() ? QString() : m_browser.opened.first().toString(), opened);
        QCOMPARE(m_browser.opened.size(), opened.isEmpty() ? 0 : 1);
        // Opening comes before copying so that this can show that opening alone leaves the
        // clipboard untouched.
        QCOMPARE(m_fakes.clipboard.text, QStringLiteral("before"));
        state.copyWebAddress(state.cardList(), 0);
        QCOMPARE(m_fakes.clipboard.text, copied);
        // Plain text: neither marked nor cleared.
        QVERIFY(!m_fakes.clipboard.secret);
        QVERIFY(!ClipboardService::instance()->clearPending());
        QCOMPARE(messages(), (QStringList{openMessage, copyMessage}));
    }
};

TESSELY_TEST_MAIN(TestHomeCodes)
#include "tst_home_codes.moc"
