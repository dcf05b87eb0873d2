/*
 * Checks how a request for a file reaches a QML dialog and how the owner's answer gets back to the
 * waiting coroutine, and how dialog URLs become local paths. The table tests call the static
 * functions of FileDialogBridge directly. The dialog tests start askSave or askOpen, find the
 * dialog in the loaded QML, check what it shows, act as the owner and then wait for the shared
 * Answer. Before each of them init() loads a new window with a host, and cleanup() destroys it,
 * because the bridge instance is shared by the whole run.
 */
#include "DesktopFileChooser.h"
#include "FileDialogBridge.h"
#include "TestEnv.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Shared by a test and the coroutine it started. An empty `path` means cancelled only once `done`
// is true; before that it just means no answer yet.
struct Answer {
    bool done = false;
    std::optional<QString> path;
};

// Starts running when called and goes on after the test drops the returned task, as QCoro tasks
// do. Hence the parameters are taken by value and the chooser lives in the coroutine's frame: both
// must last until the dialog is answered.
QCoro::Task<void> askSave(QString title, QString name, std::shared_ptr<Answer> answer) {
    DesktopFileChooser chooser;
    auto asked = chooser.saveFile(title, name);
    // `path` is filled before `done` is set, so a test that has seen `done` can read the path.
    answer->path = co_await asked;
    answer->done = true;
}

// The counterpart of askSave for opening; the extensions are given without a dot, as in "db".
QCoro::Task<void> askOpen(QString title, QStringList extensions, std::shared_ptr<Answer> answer) {
    DesktopFileChooser chooser;
    auto asked = chooser.pickFile(title, extensions);
    answer->path = co_await asked;
    answer->done = true;
}

} // namespace

// The desktop file chooser: requests travel through FileDialogBridge to the FileDialogs of the
// shell's host and the chosen file comes back as a local path.
class TestFileDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // Finds a dialog by its objectName anywhere below the first root object; null when nothing was
    // loaded or no object has that name.
    QObject* dialog(const char* name) {
        QObject* root = m_engine->rootObjects().value(0);
        return root ? root->findChild<QObject*>(QLatin1String(name)) : nullptr;
    }

    // What the owner does in the dialog shown (Qt's own QML file dialog): picks a file, accepts.
    void choose(const QUrl& file) {
        // The host's dialog is shown through a separate implementation object, whose class is
        // private to Qt, so it is matched by class name. The visible check picks the one on
        // screen, as the host has a save and an open dialog.
        QObject* shown = nullptr;
        for (QObject* o : m_engine->rootObjects().value(0)->findChildren<QObject*>())
            if (o->inherits("QQuickFileDialogImpl") && o->property("visible").toBool())
                shown = o;
        QVERIFY(shown);
        // The file must be set before accept, which ends the dialog with the current selection.
        shown->setProperty("selectedFile", file);
        QMetaObject::invokeMethod(shown, "accept");
    }

private slots:
    // The style has to be chosen before any QML using Qt Quick Controls is loaded, so it is set
    // once here, ahead of every init().
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void nameFilters_data() {
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QStringList>("filters");
        // A lone "db" gets the vault label, no extension at all admits every file, and several
        // share one neutral label with their patterns joined by spaces.
        QTest::newRow("vault") << QStringList{"db"} << QStringList{"Vault files (*.db)"};
        QTest::newRow("any") << QStringList{} << QStringList{"All files (*)"};
        QTest::newRow("several") << QStringList{"db", "sqlite"} << QStringList{"Files (*.db *.sqlite)"};
    }
    void nameFilters() {
        QFETCH(QStringList, extensions);
        QFETCH(QStringList, filters);
        QCOMPARE(FileDialogBridge::nameFilters(extensions), filters);
    }

    void toLocalPath_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("file url") << QUrl(QStringLiteral("file:///home/me/vault.db"))
                                  << QStringLiteral("/home/me/vault.db");
        // The %20 of a file URL is decoded to a space, while the content address further down must
        // keep its %3A as it is.
        QTest::newRow("escaped") << QUrl(QStringLiteral("file:///home/me/my%20vault.db"))
                                 << QStringLiteral("/home/me/my vault.db");
        // QUrl::toLocalFile() gives an empty string for a URL without the file scheme, so these
        // rows need the path taken from the URL another way.
        QTest::newRow("no scheme") << QUrl(QStringLiteral("/home/me/backup"))
                                   << QStringLiteral("/home/me/backup");
        QTest::newRow("no scheme, space")
            << QUrl(QStringLiteral("/home/me/my backup")) << QStringLiteral("/home/me/my backup");
        QTest::newRow("empty") << QUrl() << QString();
        // A web address names no local file and gives the same empty result as an empty URL.
        QTest::newRow("remote") << QUrl(QStringLiteral("https://example.org/vault.db")) << QString();
        // A phone's chooser: kept whole, never taken for a cancel.
        QTest::newRow("content uri")
            << QUrl(QStringLiteral("content://com.android.providers.downloads.documents/document/msf%3A12"))
            << QStringLiteral("content://com.android.providers.downloads.documents/document/msf%3A12");
    }
    void toLocalPath() {
        QFETCH(QUrl, url);
        QFETCH(QString, path);
        QCOMPARE(FileDialogBridge::toLocalPath(url), path);
    }

    // Qt's own dialog answers the folder it shows, a slash and whatever was typed as the name.
    void typedPathInShownFolder_data() {
        QTest::addColumn<QString>("answered");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("name only") << "/home/me/backup"
                                   << "/home/me"
                                   << "/home/me/backup";
        QTest::newRow("relative path") << "/home/me/sub/backup"
                                       << "/home/me"
                                       << "/home/me/sub/backup";
        // The ".." is resolved against the shown folder: /home/me/../backup becomes /home/backup.
        QTest::newRow("parent") << "/home/me/../backup"
                                << "/home/me"
                                << "/home/backup";
        // The doubled slash shows where the typed text begins: "/home/me", a slash, then "/exp/x".
        // What follows the folder and that slash is itself absolute, so it replaces the folder.
        QTest::newRow("absolute path typed") << "/home/me//exp/x"
                                             << "/home/me"
                                             << "/exp/x";
        // The root folder already ends in a slash, so the typed part starts one character earlier
        // than it does for "/home/me".
        QTest::newRow("absolute path typed in the root") << "//exp/x"
                                                         << "/"
                                                         << "/exp/x";
        // The closing slash of a typed folder is dropped as well: "/tmp/" becomes "/tmp".
        QTest::newRow("absolute folder typed") << "/home/me//tmp/"
                                               << "/home/me"
                                               << "/tmp";
        // An answer that does not start with the shown folder is kept as it is.
        QTest::newRow("another folder's file") << "/srv/data/x"
                                               << "/home/me"
                                               << "/srv/data/x";
        QTest::newRow("folder unknown") << "/home/me/x"
                                        << ""
                                        << "/home/me/x";
    }
    void typedPathInShownFolder() {
        QFETCH(QString, answered);
        QFETCH(QString, folder);
        QFETCH(QString, path);
        const QUrl shown = folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder);
        QCOMPARE(FileDialogBridge::toLocalPath(QUrl::fromLocalFile(answered), shown), path);
        // The scheme-less form a SaveFile dialog may answer, too (where it is not read as a host).
        if (!answered.startsWith(QLatin1String("//")))
            QCOMPARE(FileDialogBridge::toLocalPath(QUrl(answered), shown), path);
    }

    // Without the shell nobody can show a dialog: the request is answered "cancelled" at once.
    void withoutHostCancels() {
        // Holds only while no engine is loaded, which is why init() leaves this test out and
        // cleanup() destroys the host after each of the others.
        QVERIFY(!FileDialogBridge::instance()->hostReady());
        auto answer = std::make_shared<Answer>();
        askSave(QStringLiteral("Export Database"), QStringLiteral("vault"), answer);
        QTRY_VERIFY(answer->done);
        QVERIFY(!answer->path);
    }

    void init() {
        // Wrapped in QByteArray to compare the text; two plain char pointers would be compared by
        // address.
        if (QTest::currentTestFunction() == QByteArray("withoutHostCancels"))
            return;
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // Lets the engine find the Tessely module among the compiled-in resources.
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->loadData("import QtQuick\nimport Tessely\n"
                           "Window { width: 600; height: 800; visible: true\n FileDialogHost {} }\n");
        // A QML error leaves the list of root objects empty, so a broken import shows up here and
        // not as a missing dialog later.
        QVERIFY(!m_engine->rootObjects().isEmpty());
        QVERIFY(FileDialogBridge::instance()->hostReady());
    }
    // Runs after each data row too. After hostGoneCancels the pointer is already empty and this
    // does nothing.
    void cleanup() { m_engine.reset(); }

    void saveDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void saveDialog() {
        QFETCH(bool, accept);
        auto answer = std::make_shared<Answer>();
        askSave(QStringLiteral("Export Database"), QStringLiteral("vault-backup"), answer);
        QObject* save = dialog("saveFileDialog");
        QVERIFY(save);
        QTRY_VERIFY(save->property("visible").toBool());
        QCOMPARE(save->property("title").toString(), QStringLiteral("Export Database"));
        QCOMPARE(save->property("nameFilters").toStringList(), QStringList{"All files (*)"});
        // Only the end is compared, since the folder the dialog starts in depends on the system.
        QVERIFY(save->property("selectedFile").toUrl().toString().endsWith(QLatin1String("/vault-backup")));
        QVERIFY(!answer->done);
        QDir().mkpath(TestEnv::root() + QStringLiteral("/exports"));
        // The space in the name checks that the path survives the trip through a URL unchanged.
        const QString chosen = TestEnv::root() + QStringLiteral("/exports/my backup");
        if (accept) {
            // 6.4's SaveFile dialog may answer without the file:// scheme.
            choose(QUrl(chosen));
        } else {
            QMetaObject::invokeMethod(save, "reject");
        }
        QTRY_VERIFY(answer->done);
        // A cancel must give no path at all, not an empty one; the next comparison alone could not
        // tell the two apart.
        QCOMPARE(answer->path.has_value(), accept);
        QCOMPARE(answer->path.value_or(QString()), accept ? chosen : QString());
    }

    // The owner types into the save dialog's name field and presses its confirming button, which
    // reads "Save": the answer is exactly the path meant, absolute, relative or a name only.
    void saveDialogTypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const QString start = TestEnv::root() + QStringLiteral("/start");
        const QString elsewhere = TestEnv::root() + QStringLiteral("/elsewhere");
        QTest::newRow("name only") << "vault" << start + "/vault";
        // Resolved against the folder the dialog shows, so "sub/vault" has to end up as
        // <root>/start/sub/vault.
        QTest::newRow("relative path") << "sub/vault" << start + "/sub/vault";
        QTest::newRow("absolute path") << elsewhere + "/vault" << elsewhere + "/vault";
        QTest::newRow("absolute path of a folder") << elsewhere << elsewhere;
    }
    void saveDialogTypedName() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QDir().mkpath(TestEnv::root() + QStringLiteral("/start/sub"));
        // Made beforehand so that the last row really types the path of an existing folder; the
        // answer must still be that path, not something inside it.
        QDir().mkpath(TestEnv::root() + QStringLiteral("/elsewhere"));
        auto answer = std::make_shared<Answer>();
        askSave(QStringLiteral("Export Database"), QStringLiteral("1700000000000"), answer);
        QObject* save = dialog("saveFileDialog");
        QTRY_VERIFY(save->property("visible").toBool());
        QCOMPARE(save->property("acceptLabel").toString(), QStringLiteral("Save"));
        QObject* shown = nullptr;
        for (QObject* o : m_engine->rootObjects().value(0)->findChildren<QObject*>())
            if (o->inherits("QQuickFileDialogImpl") && o->property("visible").toBool())
                shown = o;
        QVERIFY(shown);
        // Fixes the folder that the rows with a name or a relative path are resolved against; it
        // must be set before the name is confirmed.
        shown->setProperty("currentFolder", QUrl::fromLocalFile(TestEnv::root() + QStringLiteral("/start")));
        QObject* name = shown->findChild<QObject*>(QStringLiteral("fileNameTextField"));
        QVERIFY(name);
        QVERIFY(name->property("visible").toBool());
        // The confirming button of the dialog's button box.
        QObject* accept = nullptr;
        // The button is created by the dialog's style, so it is looked up by its base class and
        // its text.
        for (QObject* o : shown->findChildren<QObject*>())
            if (o->inherits("QQuickAbstractButton") &&
                o->property("text").toString() == QStringLiteral("Save"))
                accept = o;
        QVERIFY2(accept, "a button reading Save");
        name->setProperty("text", typed);
        // Setting the text from code does not emit editingFinished as leaving the field or
        // pressing Return would, so the signal is raised by hand, before the button's click.
        QMetaObject::invokeMethod(name, "editingFinished");
        QMetaObject::invokeMethod(accept, "clicked");
        QTRY_VERIFY(answer->done);
        QCOMPARE(answer->path.value_or(QStringLiteral("<cancelled>")), expected);
    }

    void openDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void openDialog() {
        QFETCH(bool, accept);
        auto answer = std::make_shared<Answer>();
        askOpen(QStringLiteral("Import Database"), {QStringLiteral("db")}, answer);
        QObject* open = dialog("openFileDialog");
        QVERIFY(open);
        QTRY_VERIFY(open->property("visible").toBool());
        QCOMPARE(open->property("title").toString(), QStringLiteral("Import Database"));
        QCOMPARE(open->property("nameFilters").toStringList(), QStringList{"Vault files (*.db)"});
        const QString chosen = TestEnv::root() + QStringLiteral("/other vault.db");
        QFile file(chosen);
        // Opening for writing creates the file, so the dialog is given one that exists. It stays
        // empty, as this test never reads it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (accept) {
            choose(QUrl::fromLocalFile(chosen));
        } else {
            // Rejects the host's own dialog object, whereas choose() accepts on the implementation
            // object that is on screen.
            QMetaObject::invokeMethod(open, "reject");
        }
        QTRY_VERIFY(answer->done);
        QCOMPARE(answer->path.has_value(), accept);
        QCOMPARE(answer->path.value_or(QString()), accept ? chosen : QString());
    }

    // The host going away cancels what it was showing.
    void hostGoneCancels() {
        auto answer = std::make_shared<Answer>();
        askOpen(QStringLiteral("Import Database"), {QStringLiteral("db")}, answer);
        // Waits until the dialog is really showing, so that the reset hits a request in progress
        // and not one still being set up.
        QTRY_VERIFY(dialog("openFileDialog")->property("visible").toBool());
        m_engine.reset();
        QTRY_VERIFY(answer->done);
        QVERIFY(!answer->path);
        // The bridge outlives the engine, so it has to notice that its host is gone; otherwise
        // later requests would wait for a dialog nobody can show.
        QVERIFY(!FileDialogBridge::instance()->hostReady());
    }
};

TESSELY_TEST_MAIN(TestFileDialog)
#include "tst_file_dialog.moc"
