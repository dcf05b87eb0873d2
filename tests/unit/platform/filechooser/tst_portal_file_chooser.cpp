// The system's file chooser through the desktop portal, with a stand-in portal on a private bus:
// what is asked (title, filters, proposed name, folder, parent window), what each answer leads to,
// and the own dialog whenever the portal cannot answer.

#include "Await.h"
#include "Drain.h"
#include "FakeServices.h"
#include "PrivateBus.h"
#include "TestEnv.h"
#include "platform/filechooser/PortalFileChooser.h"
#include "platform/filechooser/PortalFilter.h"
#include "platform/filechooser/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

namespace {
// The portal and the application use two separately named connections within one process, so their
// messages cross the bus as they would between two programs.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalConnection = QStringLiteral("tessely-fake-portal");
const QString kAppConnection = QStringLiteral("tessely-app");
} // namespace

// The portal's FileChooser interface, answering each question as told.
class FakeFileChooserPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    enum class Reply {
        Choose,      // Response 0 with `uri`
        Cancel,      // Response 1
        End,         // Response 2: the portal ended the question otherwise
        NoUris,      // Response 0 without a file
        CallError,   // the call itself fails
        Silent,      // takes the question and never answers
        LeaveBus,    // takes the question, then leaves the bus
        OtherHandle, // ignores handle_token: answers on a path of its own
    };

    // One question as it arrived over the bus. Structured options such as the filters are still in
    // D-Bus form here, so the tests convert them with qdbus_cast before looking inside.
    struct Call {
        QString method;
        QString parent;
        QString title;
        QVariantMap options;
    };

    // Copies of a QDBusConnection share one connection, so the portal sends its answers and gives
    // up its name on the connection it is registered on.
    explicit FakeFileChooserPortal(QDBusConnection bus) : m_bus(bus) {}

    Reply reply = Reply::Choose;
    // The time between taking a question and answering it. It matters for Reply::End, where the
    // outcome depends on whether the end comes before or after PortalRequest::quickEndMs.
    int answerAfterMs = 20;
    QString uri = QStringLiteral("file:///tmp/chosen/file.csv");
    QList<Call> calls;
    int silences = 0; // how often the moment to answer came and Silent let it pass

public slots:
    QDBusObjectPath OpenFile(const QString& parent, const QString& title, const QVariantMap& options) {
        return take(QStringLiteral("OpenFile"), parent, title, options);
    }
    QDBusObjectPath SaveFile(const QString& parent, const QString& title, const QVariantMap& options) {
        return take(QStringLiteral("SaveFile"), parent, title, options);
    }

private:
    // Common path of both slots. It has to run inside the D-Bus call, because message() and
    // sendErrorReply() refer to the call being handled. The question is recorded before the reply
    // is chosen, so a failing call is counted too.
    QDBusObjectPath take(const QString& method, const QString& parent, const QString& title,
                         const QVariantMap& options) {
        calls.append({method, parent, title, options});
        if (reply == Reply::CallError) {
            // Once an error reply has been sent, Qt ignores the slot's return value, so the empty
            // path below never reaches the caller.
            sendErrorReply(QDBusError::Failed, QStringLiteral("no chooser today"));
            return {};
        }
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        // The usual path follows from the caller's bus name and its token, so the caller can work
        // it out before the call returns. OtherHandle answers on a fixed path that has nothing to
        // do with the token, so the caller must go by the handle it gets back.
        const QString path = reply == Reply::OtherHandle
                                 ? QStringLiteral("/org/freedesktop/portal/desktop/request/other/x1")
                                 : PortalRequest::requestPath(message().service(), token);
        // The answer comes after the call has returned, as the owner's choice would.
        QTimer::singleShot(answerAfterMs, this, [this, path] { respond(path); });
        // The timer holds its own copy of the path and is tied to this object, so an answer still
        // outstanding when cleanup() destroys the portal is dropped.
        return QDBusObjectPath(path);
    }

    // Runs when answerAfterMs is over. Silent and LeaveBus return without a Response; the other
    // replies that get this far send exactly one.
    void respond(const QString& path) {
        if (reply == Reply::Silent) {
            ++silences;
            return;
        }
        if (reply == Reply::LeaveBus) {
            // Gives up the name but keeps the connection open: the bus announces that the service
            // has lost its owner, and that is all the caller gets to see.
            m_bus.unregisterService(kService);
            return;
        }
        // Choose and OtherHandle keep code 0 and add the file. NoUris also keeps code 0 but leaves
        // the map empty, so success alone does not mean that there is a path.
        uint code = 0;
        QVariantMap results;
        if (reply == Reply::Cancel)
            code = 1;
        else if (reply == Reply::End)
            code = 2;
        else if (reply != Reply::NoUris)
            results.insert(QStringLiteral("uris"), QStringList{uri});
        // The choice travels as a signal on the request's path, not as the reply to the call, so a
        // caller that listens on another path never hears it.
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << code << results;
        m_bus.send(response);
    }

    QDBusConnection m_bus;
};

class TestPortalFileChooser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void parentWindowHandles_data();
    void parentWindowHandles();
    void filtersFollowTheExtensions();
    void responses_data();
    void responses();
    void saveAsksWithNameFolderAndFilter();
    void openAsksWithFilterAndFolder();
    void theChosenFolderIsOfferedNext();
    void aTakenQuestionWaitsUntilThePortalLeaves();
    void withoutAPortalTheOwnDialogAsksAtOnce();
    void withoutAScreenTheOwnDialogAsks();

private:
    // One bus serves all tests; init() puts a new portal on it for each.
    PrivateBus m_bus;
    // Remembered instead of failing at once, so the tests for window handles and filters still run
    // where no bus can be started.
    bool m_busStarted = false;
    FakeServices m_fakes;
    std::unique_ptr<FakeFileChooserPortal> m_portal;
};

void TestPortalFileChooser::initTestCase() {
    m_busStarted = m_bus.start();
}

void TestPortalFileChooser::cleanupTestCase() {
    // Both connections stay open from test to test, since connecting again under a known name
    // returns the existing one. They are closed only here, after the last test.
    QDBusConnection::disconnectFromBus(kPortalConnection);
    QDBusConnection::disconnectFromBus(kAppConnection);
}

void TestPortalFileChooser::init() {
    // Empties the recorded titles, names and extensions and the prepared answers, as the tests
    // count on starting from none.
    m_fakes = {};
    if (!m_busStarted)
        return;
    QDBusConnection server = QDBusConnection::connectToBus(m_bus.address, kPortalConnection);
    QVERIFY(server.isConnected());
    // The filter types must be known to Qt's D-Bus type system before they can be sent as options
    // or read back with qdbus_cast.
    PortalFilter::registerTypes();
    m_portal = std::make_unique<FakeFileChooserPortal>(server);
    // Object first, name second: once the name is visible on the bus, a question already finds the
    // object.
    QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), m_portal.get(),
                                  QDBusConnection::ExportAllSlots));
    QVERIFY(server.registerService(kService));
}

// May run twice, because withoutAPortalTheOwnDialogAsksAtOnce calls it in the middle of the test.
// The second run finds nothing registered and an empty pointer, and without a bus the connection
// is merely a disconnected one.
void TestPortalFileChooser::cleanup() {
    QDBusConnection server(kPortalConnection);
    server.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    server.unregisterService(kService);
    // Last, when the bus no longer leads calls to the object.
    m_portal.reset();
}

// A macro because QSKIP returns from the function it is written in; inside a helper function it
// would end only the helper and the test would go on without a bus. The do-while makes it a single
// statement.
#define REQUIRE_BUS()                                                                                        \
    do {                                                                                                     \
        if (!m_busStarted)                                                                                   \
            QSKIP("dbus-daemon is not installed or does not start");                                         \
    } while (false)

void TestPortalFileChooser::parentWindowHandles_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<quintptr>("id");
    QTest::addColumn<QString>("handle");
    // The id is written in hexadecimal without the 0x, so 0x1a2b003 becomes "x11:1a2b003". An id
    // of 0 gives an empty handle, as do the other platforms, where a window number is no name the
    // portal could use.
    QTest::newRow("x11") << QStringLiteral("xcb") << quintptr(0x1a2b003) << QStringLiteral("x11:1a2b003");
    QTest::newRow("x11 without a window id") << QStringLiteral("xcb") << quintptr(0) << QString();
    QTest::newRow("wayland") << QStringLiteral("wayland") << quintptr(7) << QString();
    QTest::newRow("offscreen") << QStringLiteral("offscreen") << quintptr(7) << QString();
}

void TestPortalFileChooser::parentWindowHandles() {
    QFETCH(QString, platform);
    QFETCH(quintptr, id);
    QFETCH(QString, handle);
    QCOMPARE(PortalFileChooser::parentWindowHandle(platform, id), handle);
}

void TestPortalFileChooser::filtersFollowTheExtensions() {
    // No extensions means no filter at all, not a filter that matches nothing.
    QVERIFY(PortalFilter::forExtensions({}).isEmpty());
    const QList<PortalFilter> csv = PortalFilter::forExtensions({QStringLiteral("csv")});
    QCOMPARE(csv.size(), 1);
    QCOMPARE(csv.first().name, QStringLiteral("CSV files (*.csv)"));
    QCOMPARE(csv.first().rules.size(), 1);
    // Kind 0 is the portal's mark for a file name pattern, as opposed to a MIME type, which fits
    // the "*.csv" that follows.
    QCOMPARE(csv.first().rules.first().kind, 0u);
    QCOMPARE(csv.first().rules.first().pattern, QStringLiteral("*.csv"));
    // The label depends on the extension: csv is shown in capitals as it stands, while db gets the
    // word "Vault".
    const QList<PortalFilter> vault = PortalFilter::forExtensions({QStringLiteral("db")});
    QCOMPARE(vault.first().name, QStringLiteral("Vault files (*.db)"));
}

// Each answer of the portal, and what the caller receives; "own" marks where the own dialog was
// asked instead (its answer is the fake's "/own/choice").
void TestPortalFileChooser::responses_data() {
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("expected"); // "" = cancelled
    QTest::addColumn<bool>("own");
    QTest::addColumn<int>("after");
    using R = FakeFileChooserPortal::Reply;
    const QString file = QStringLiteral("file:///tmp/chosen/file.csv");
    // Ten cases for saving and the same ten for opening make 20 rows, so both ways must treat
    // every answer alike.
    for (const bool saving : {true, false}) {
        const char* op = saving ? "save" : "open";
        QTest::addRow("%s: chosen", op)
            << int(R::Choose) << file << saving << "/tmp/chosen/file.csv" << false << 20;
        // The portal sends a URI but the caller wants a path: %20 becomes a space, and the two
        // bytes %C3%A4 become one ä in UTF-8.
        QTest::addRow("%s: chosen, escaped", op)
            << int(R::Choose) << QStringLiteral("file:///tmp/my%20files/v%C3%A4ult.db") << saving
            << QStringLiteral("/tmp/my files/väult.db") << false << 20;
        QTest::addRow("%s: cancelled by the owner", op)
            << int(R::Cancel) << file << saving << "" << false << 20;
        // The same code 2 is judged by its timing. After 20 ms nobody can have closed a chooser,
        // so it counts as a failure and the own dialog steps in. In the next row it comes 200 ms
        // after quickEndMs and counts as a cancel.
        QTest::addRow("%s: ended at once (a failed chooser)", op)
            << int(R::End) << file << saving << "/own/choice" << true << 20;
        // The owner closed the chooser (Escape, the window's close button).
        QTest::addRow("%s: ended later (closed by the owner)", op)
            << int(R::End) << file << saving << "" << false << PortalRequest::quickEndMs + 200;
        QTest::addRow("%s: success without a file", op)
            << int(R::NoUris) << file << saving << "/own/choice" << true << 20;
        // Code 0 with a URI that has no local path. The caller could not open it as a file, so it
        // is handled like a failure.
        QTest::addRow("%s: not a local file", op)
            << int(R::Choose) << QStringLiteral("https://example.org/x.csv") << saving << "/own/choice"
            << true << 20;
        QTest::addRow("%s: the call fails", op)
            << int(R::CallError) << file << saving << "/own/choice" << true << 20;
        QTest::addRow("%s: the portal leaves the bus", op)
            << int(R::LeaveBus) << file << saving << "/own/choice" << true << 20;
        // The answer arrives on the path the call returned, not on the one worked out from the
        // token, and must still be found without the own dialog.
        QTest::addRow("%s: an older portal's own request path", op)
            << int(R::OtherHandle) << file << saving << "/tmp/chosen/file.csv" << false << 20;
    }
}

void TestPortalFileChooser::responses() {
    REQUIRE_BUS();
    QFETCH(int, reply);
    QFETCH(QString, uri);
    QFETCH(bool, saving);
    QFETCH(QString, expected);
    QFETCH(bool, own);
    QFETCH(int, after);
    m_portal->reply = FakeFileChooserPortal::Reply(reply);
    m_portal->answerAfterMs = after;
    m_portal->uri = uri;
    // Both kinds of question get the same prepared answer, so the table needs only one expected
    // path. It differs from the portal's paths, which shows who answered.
    m_fakes.fileChooser.nextSave = QStringLiteral("/own/choice");
    m_fakes.fileChooser.nextPick = QStringLiteral("/own/choice");

    // The last argument lets the portal be asked although the tests run without a screen;
    // withoutAScreenTheOwnDialogAsks leaves it out and gets the own dialog.
    PortalFileChooser chooser(QDBusConnection::connectToBus(m_bus.address, kAppConnection),
                              m_fakes.fileChooser, true);
    const std::optional<QString> answer =
        saving
            ? awaitTask(chooser.saveFile(QStringLiteral("Export as CSV"), QStringLiteral("a.csv"),
                                         {QStringLiteral("csv")}),
                        10000)
            : awaitTask(chooser.pickFile(QStringLiteral("Import from CSV"), {QStringLiteral("csv")}), 10000);
    // Holds for the failures too: the portal is asked once and not tried again before the own
    // dialog takes over.
    QCOMPARE(m_portal->calls.size(), 1);
    QCOMPARE(m_portal->calls.first().method,
             saving ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    QCOMPARE(answer.value_or(QString()), expected);
    // value_or() turns a missing answer into an empty text, so this second check is needed to tell
    // a cancel, which has no value, from an answer holding an empty path.
    QCOMPARE(answer.has_value(), !expected.isEmpty());
    // The own dialog is asked the same question, and only after a failure.
    const QStringList ownTitles = saving ? m_fakes.fileChooser.saveTitles : m_fakes.fileChooser.pickTitles;
    // A cancel must not open a second dialog: only the rows with own set may show a title here.
    QCOMPARE(ownTitles.size(), own ? 1 : 0);
    if (own) {
        QCOMPARE(ownTitles.first(),
                 saving ? QStringLiteral("Export as CSV") : QStringLiteral("Import from CSV"));
        const QList<QStringList> extensions =
            saving ? m_fakes.fileChooser.saveExtensions : m_fakes.fileChooser.pickExtensions;
        QCOMPARE(extensions.first(), QStringList{QStringLiteral("csv")});
        if (saving)
            QCOMPARE(m_fakes.fileChooser.proposedNames, QStringList{QStringLiteral("a.csv")});
    }
}

void TestPortalFileChooser::saveAsksWithNameFolderAndFilter() {
    REQUIRE_BUS();
    PortalFileChooser chooser(QDBusConnection::connectToBus(m_bus.address, kAppConnection),
                              m_fakes.fileChooser, true);
    awaitTask(chooser.saveFile(QStringLiteral("Export as CSV"), QStringLiteral("tessely-2027-01-04.csv"),
                               {QStringLiteral("csv")}),
              10000);
    QCOMPARE(m_portal->calls.size(), 1);
    // A copy of the recorded question, whose options are then taken apart one by one.
    const FakeFileChooserPortal::Call call = m_portal->calls.first();
    QCOMPARE(call.title, QStringLiteral("Export as CSV"));
    // No window on this platform to name.
    QCOMPARE(call.parent, QString());
    QCOMPARE(call.options.value(QStringLiteral("current_name")).toString(),
             QStringLiteral("tessely-2027-01-04.csv"));
    // The portal expects the folder as bytes in the file system's encoding with a closing NUL, not
    // as a string. For a home of "/home/u" that makes 7 bytes plus the NUL. It is the home folder
    // because this chooser has no earlier choice to go by.
    QByteArray folder = QFile::encodeName(QDir::homePath());
    folder.append('\0');
    QCOMPARE(call.options.value(QStringLiteral("current_folder")).toByteArray(), folder);
    QVERIFY(call.options.value(QStringLiteral("modal")).toBool());
    QVERIFY(!call.options.value(QStringLiteral("handle_token")).toString().isEmpty());
    // Nested structures arrive packed as a D-Bus argument, so a plain QVariant conversion would
    // not give the list.
    const auto filters = qdbus_cast<QList<PortalFilter>>(call.options.value(QStringLiteral("filters")));
    QCOMPARE(filters.size(), 1);
    QCOMPARE(filters.first().name, QStringLiteral("CSV files (*.csv)"));
    QCOMPARE(filters.first().rules.size(), 1);
    QCOMPARE(filters.first().rules.first().pattern, QStringLiteral("*.csv"));
    // The filter to start with has to be one of those offered, hence the same name as above.
    const auto current = qdbus_cast<PortalFilter>(call.options.value(QStringLiteral("current_filter")));
    QCOMPARE(current.name, QStringLiteral("CSV files (*.csv)"));
}

void TestPortalFileChooser::openAsksWithFilterAndFolder() {
    REQUIRE_BUS();
    PortalFileChooser chooser(QDBusConnection::connectToBus(m_bus.address, kAppConnection),
                              m_fakes.fileChooser, true);
    // The first question has ended before the second starts, so calls holds them in this order:
    // index 0 with the filter, index 1 without.
    awaitTask(chooser.pickFile(QStringLiteral("Import Database"), {QStringLiteral("db")}), 10000);
    // Every file: no filter at all.
    awaitTask(chooser.pickFile(QStringLiteral("Import Database"), {}), 10000);
    QCOMPARE(m_portal->calls.size(), 2);
    const FakeFileChooserPortal::Call call = m_portal->calls.first();
    QCOMPARE(call.title, QStringLiteral("Import Database"));
    // A proposed name makes sense only when saving, so the option must be absent here and not just
    // empty.
    QVERIFY(!call.options.contains(QStringLiteral("current_name")));
    QCOMPARE(call.options.value(QStringLiteral("multiple")), QVariant(false));
    const auto filters = qdbus_cast<QList<PortalFilter>>(call.options.value(QStringLiteral("filters")));
    QCOMPARE(filters.size(), 1);
    QCOMPARE(filters.first().name, QStringLiteral("Vault files (*.db)"));
    QCOMPARE(filters.first().rules.first().pattern, QStringLiteral("*.db"));
    QVERIFY(m_portal->calls.at(1).options.value(QStringLiteral("current_folder")).isValid());
    // The key itself is missing, as an empty list of filters would be a different message to the
    // portal.
    QVERIFY(!m_portal->calls.at(1).options.contains(QStringLiteral("filters")));
    // Two questions, two request paths.
    QVERIFY(call.options.value(QStringLiteral("handle_token")) !=
            m_portal->calls.at(1).options.value(QStringLiteral("handle_token")));
}

void TestPortalFileChooser::theChosenFolderIsOfferedNext() {
    REQUIRE_BUS();
    PortalFileChooser chooser(QDBusConnection::connectToBus(m_bus.address, kAppConnection),
                              m_fakes.fileChooser, true);
    // Nothing has been chosen yet, so the home folder is the starting point.
    QCOMPARE(chooser.currentFolder(), QDir::homePath());
    m_portal->uri = QStringLiteral("file:///srv/backups/tessely-2027-01-04.db");
    QCOMPARE(
        awaitTask(chooser.saveFile(QStringLiteral("Export Database"), QStringLiteral("x.db"), {}), 10000),
        std::optional<QString>(QStringLiteral("/srv/backups/tessely-2027-01-04.db")));
    // The folder is the chosen file's path without its last part, and it is kept in the chooser
    // object, so it carries over from saving to opening.
    QCOMPARE(chooser.currentFolder(), QStringLiteral("/srv/backups"));
    // A cancel keeps it.
    m_portal->reply = FakeFileChooserPortal::Reply::Cancel;
    awaitTask(chooser.pickFile(QStringLiteral("Import Database"), {QStringLiteral("db")}), 10000);
    QCOMPARE(chooser.currentFolder(), QStringLiteral("/srv/backups"));
    // Index 1 is the cancelled question, which was already asked with the new folder.
    // "/srv/backups" has 12 characters, so 13 includes the closing NUL; without the length the
    // byte array would end before it.
    QCOMPARE(m_portal->calls.at(1).options.value(QStringLiteral("current_folder")).toByteArray(),
             QByteArray("/srv/backups\0", 13));
}

// A portal that has taken the question keeps the caller waiting for the owner's answer, however
// long it takes; when the portal leaves the bus meanwhile, the own dialog asks.
void TestPortalFileChooser::aTakenQuestionWaitsUntilThePortalLeaves() {
    REQUIRE_BUS();
    m_portal->reply = FakeFileChooserPortal::Reply::Silent;
    m_fakes.fileChooser.nextPick = QStringLiteral("/own/vault.db");
    PortalFileChooser chooser(QDBusConnection::connectToBus(m_bus.address, kAppConnection),
                              m_fakes.fileChooser, true);
    // Two layers with different meanings: the outer one stays empty while the question is open,
    // and an empty inner one would be a cancel. With a single layer, waiting and cancelled would
    // look the same.
    std::optional<std::optional<QString>> answer;
    // Chooser and result come in as parameters rather than captures, because captures live in the
    // lambda object and not in the coroutine's frame. Both are references, so the two variables
    // have to exist until the coroutine has finished.
    auto asking = [](PortalFileChooser& c, std::optional<std::optional<QString>>& out) -> QCoro::Task<void> {
        auto picked = c.pickFile(QStringLiteral("Import Database"), {QStringLiteral("db")});
        out = co_await picked;
    };
    // Runs up to its first wait and then comes back here, so the test can watch the question while
    // it is still open.
    auto run = asking(chooser, answer);
    QTRY_COMPARE(m_portal->calls.size(), 1);
    // The portal took the question and let the moment of its answer pass.
    QTRY_COMPARE(m_portal->silences, 1);
    // A ping's reply reaches the caller after everything the portal sent before it, so once it is
    // handled, so is the portal's reply to the question; then what that led to runs to its end.
    QDBusPendingCallWatcher ping(
        QDBusConnection(kAppConnection)
            .asyncCall(QDBusMessage::createMethodCall(
                kService, QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
    // The reply is handled by the event loop, which has not run since the call was sent, so the
    // spy cannot miss it.
    QSignalSpy pinged(&ping, &QDBusPendingCallWatcher::finished);
    QTRY_COMPARE(pinged.count(), 1);
    // Qt answers the Peer interface by itself for each connection, so the fake portal needs no
    // Ping of its own.
    QVERIFY2(!ping.isError(), qPrintable(ping.error().message()));
    QVERIFY(Drain::all());
    // The outer layer is checked: the caller is still waiting, although the portal's reply has
    // been dealt with. The next line shows that the own dialog was not brought in early.
    QVERIFY(!answer);
    QVERIFY(m_fakes.fileChooser.pickTitles.isEmpty());

    // Takes the name away from outside while the request is open. From the caller's side this is
    // the LeaveBus case, only much later after the question.
    QDBusConnection(kPortalConnection).unregisterService(kService);
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
    QCOMPARE(*answer, std::optional<QString>(QStringLiteral("/own/vault.db")));
    QCOMPARE(m_fakes.fileChooser.pickTitles, QStringList{QStringLiteral("Import Database")});
}

void TestPortalFileChooser::withoutAPortalTheOwnDialogAsksAtOnce() {
    REQUIRE_BUS();
    // After this m_portal is empty, so the test can look only at the own dialog.
    cleanup(); // nobody owns the portal's name
    m_fakes.fileChooser.nextPick = QStringLiteral("/own/vault.db");
    PortalFileChooser chooser(QDBusConnection::connectToBus(m_bus.address, kAppConnection),
                              m_fakes.fileChooser, true);
    QCOMPARE(awaitTask(chooser.pickFile(QStringLiteral("Import Database"), {QStringLiteral("db")}), 10000),
             std::optional<QString>(QStringLiteral("/own/vault.db")));
    QCOMPARE(m_fakes.fileChooser.pickTitles, QStringList{QStringLiteral("Import Database")});

    // No session bus at all.
    PortalFileChooser unconnected(QDBusConnection(QStringLiteral("tessely-no-bus")), m_fakes.fileChooser,
                                  true);
    // The second chooser stands on a connection that was never opened, so it has to reach the own
    // dialog without any message being sent.
    m_fakes.fileChooser.nextSave = QStringLiteral("/own/x.csv");
    QCOMPARE(
        awaitTask(unconnected.saveFile(QStringLiteral("Export as CSV"), QStringLiteral("x.csv"), {}), 10000),
        std::optional<QString>(QStringLiteral("/own/x.csv")));
}

void TestPortalFileChooser::withoutAScreenTheOwnDialogAsks() {
    // The bus is required although the portal is not to be used: with a portal present and ready
    // to answer, only the platform can be the reason for the own dialog.
    REQUIRE_BUS();
    // Makes the precondition explicit; on a platform with a screen the expectation below would not
    // hold.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    m_fakes.fileChooser.nextSave = QStringLiteral("/own/x.db");
    PortalFileChooser chooser(QDBusConnection::connectToBus(m_bus.address, kAppConnection),
                              m_fakes.fileChooser);
    QCOMPARE(
        awaitTask(chooser.saveFile(QStringLiteral("Export Database"), QStringLiteral("x.db"), {}), 10000),
        std::optional<QString>(QStringLiteral("/own/x.db")));
    // An answer from the own dialog would also follow a failed portal call, so this shows that the
    // portal was not asked in the first place.
    QVERIFY(m_portal->calls.isEmpty());
}

TESSELY_TEST_MAIN(TestPortalFileChooser)
#include "tst_portal_file_chooser.moc"
