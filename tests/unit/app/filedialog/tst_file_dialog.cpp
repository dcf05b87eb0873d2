/*
 * Drives the file chooser from request to answer, in a small QML window that holds only a
 * FileDialogHost. A test asks with askSave or askOpen, waits for the dialog, acts on it through
 * its FileDialogState or with clicks and keys, and then polls the FileAnswer it passed in: done
 * tells that an answer came, and a path without a value means cancelled. The table tests for
 * filters and paths call static functions of the bridge and need no dialog. The bridge is one
 * instance for the whole process, while init and cleanup create and destroy the host around each
 * test, so its hostReady changes with them.
 */
#include "FileQuestion.h"
#include "Step.h"
#include "TestEnv.h"
#include "app/filedialog/FileDialogState.h"
#include "platform/filechooser/DesktopFileChooser.h"
#include "platform/filechooser/FileDialogBridge.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <optional>

// The desktop file chooser: requests travel through FileDialogBridge to the file dialog of the
// shell's host and the chosen file comes back as a local path.
class TestFileDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // The one dialog of the shell's host, built on the first request.
    QObject* dialog() {
        // Looked up anew on each call, because the dialog doesn't exist until a request has been
        // made. An empty root list gives null, but the engine itself must exist, so this can't be
        // called in withoutHostCancels or after the engine is reset.
        QObject* root = m_engine->rootObjects().value(0);
        return root ? root->findChild<QObject*>(QStringLiteral("fileDialog")) : nullptr;
    }
    // Null as long as there is no dialog. Tests use the result unchecked, but only after waitShown
    // has verified it.
    FileDialogState* chooser() {
        QObject* shown = dialog();
        return shown ? shown->property("chooser").value<FileDialogState*>() : nullptr;
    }
    QQuickWindow* window() { return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0)); }
    // A named part of the dialog (its content, buttons and field).
    QQuickItem* part(const QString& name) {
        QObject* shown = dialog();
        return shown ? shown->findChild<QQuickItem*>(name) : nullptr;
    }
    void waitShown() {
        // For a Quick Controls popup, opened becomes true only when the opening transition has
        // finished, later than visible. Clicks sent before that could miss buttons that are still
        // moving.
        QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
        QVERIFY(chooser());
    }
    void click(QQuickItem* target) {
        QVERIFY(target);
        // A click on a hidden or disabled item would simply have no effect, and the test would
        // fail much later while waiting for an answer.
        QVERIFY(target->isVisible() && target->isEnabled());
        // The centre is mapped to the scene because the mouse event is sent to the window and not
        // to the item.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private slots:
    // The style has to be chosen before the first QML that uses Quick Controls is loaded; later
    // calls have no effect.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // One known extension gets a label of its own, several share the plain label "Files", and an
    // empty list means every file.
    void nameFilters_data() {
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("vault") << QStringList{"db"} << QStringList{"Vault files (*.db)"};
        QTest::newRow("csv") << QStringList{"csv"} << QStringList{"CSV files (*.csv)"};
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
        // The percent escape is decoded, so %20 comes back as a space in the path.
        QTest::newRow("escaped") << QUrl(QStringLiteral("file:///home/me/my%20vault.db"))
                                 << QStringLiteral("/home/me/my vault.db");
        QTest::newRow("no scheme") << QUrl(QStringLiteral("/home/me/backup"))
                                   << QStringLiteral("/home/me/backup");
        QTest::newRow("no scheme, space")
            << QUrl(QStringLiteral("/home/me/my backup")) << QStringLiteral("/home/me/my backup");
        QTest::newRow("empty") << QUrl() << QString();
        // A remote address has no local path and gives an empty string, the same as an empty URL.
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
        // The parent step is resolved in the result: /home/me/../backup becomes /home/backup.
        QTest::newRow("parent") << "/home/me/../backup"
                                << "/home/me"
                                << "/home/backup";
        // With the shown folder /home/me and its slash taken off, /exp/x is left. That is itself
        // absolute, so it is what was typed and becomes the answer.
        QTest::newRow("absolute path typed") << "/home/me//exp/x"
                                             << "/home/me"
                                             << "/exp/x";
        // The root already ends in a slash, so only that one character is taken off //exp/x.
        QTest::newRow("absolute path typed in the root") << "//exp/x"
                                                         << "/"
                                                         << "/exp/x";
        // As above, /tmp/ is left after the folder, and its trailing slash is dropped too.
        QTest::newRow("absolute folder typed") << "/home/me//tmp/"
                                               << "/home/me"
                                               << "/tmp";
        // The answer doesn't lie under the shown folder, so it is kept as it is.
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
        // An empty column stands for an unknown folder and is passed on as an empty URL.
        const QUrl shown = folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder);
        // For //exp/x, fromLocalFile stores exp as the host, and toLocalFile puts the two slashes
        // back. This form can therefore carry the row that the form without a scheme has to leave
        // out.
        QCOMPARE(FileDialogBridge::toLocalPath(QUrl::fromLocalFile(answered), shown), path);
        // The scheme-less form a SaveFile dialog may answer, too (where it is not read as a host).
        if (!answered.startsWith(QLatin1String("//")))
            QCOMPARE(FileDialogBridge::toLocalPath(QUrl(answered), shown), path);
    }

    // Without the shell nobody can show a dialog: the request is answered "cancelled" at once.
    void withoutHostCancels() {
        // Holds because init builds no engine for this test and cleanup has destroyed the one of
        // the test before.
        QVERIFY(!FileDialogBridge::instance()->hostReady());
        auto answer = std::make_shared<FileAnswer>();
        askSave(QStringLiteral("Export Database"), QStringLiteral("vault"), answer);
        // Polled, since the answer may arrive only after the event loop has run. The missing path
        // then tells a cancel from a choice.
        QTRY_VERIFY(answer->done);
        QVERIFY(!answer->path);
    }

    // Qt Test runs this before each test and each data row, so every row starts with a fresh
    // engine whose dialog has not been built yet.
    void init() {
        // currentTestFunction returns a plain C string; the QByteArray makes this compare the
        // characters and not two pointers.
        if (QTest::currentTestFunction() == QByteArray("withoutHostCancels"))
            return;
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // Lets the engine find the Tessely module among the compiled-in resources.
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // loadData works synchronously, so the root object and the host can be checked right after
        // it.
        m_engine->loadData("import QtQuick\nimport Tessely\n"
                           "Window { width: 600; height: 800; visible: true\n FileDialogHost {} }\n");
        QVERIFY(!m_engine->rootObjects().isEmpty());
        QVERIFY(FileDialogBridge::instance()->hostReady());
        // Tests that type or press Escape need an active window, as the keyboard focus depends on
        // it.
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }
    // Harmless when there is no engine, as after withoutHostCancels and hostGoneCancels.
    void cleanup() { m_engine.reset(); }

    // Nothing of the dialog is built before the first request.
    void loadedOnFirstUse() {
        // Has to be checked before asking, because the request is what builds the dialog.
        QVERIFY(!dialog());
        auto answer = std::make_shared<FileAnswer>();
        askOpen(QStringLiteral("Import Database"), {QStringLiteral("db")}, answer);
        STEP(waitShown());
        // Called by name, since the dialog is known here only as a QObject.
        QMetaObject::invokeMethod(dialog(), "reject");
        QTRY_VERIFY(answer->done);
        QVERIFY(!answer->path);
    }

    // The filter column is the label expected for the extensions; an empty list must give "All
    // files (*)".
    void saveDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("filter");
        QTest::newRow("chosen") << true << QStringList() << QStringLiteral("All files (*)");
        QTest::newRow("cancelled") << false << QStringList() << QStringLiteral("All files (*)");
        QTest::newRow("csv chosen") << true << QStringList{QStringLiteral("csv")}
                                    << QStringLiteral("CSV files (*.csv)");
    }
    void saveDialog() {
        QFETCH(bool, accept);
        QFETCH(QStringList, extensions);
        QFETCH(QString, filter);
        auto answer = std::make_shared<FileAnswer>();
        askSave(QStringLiteral("Export Database"), QStringLiteral("vault-backup"), answer, extensions);
        STEP(waitShown());
        QObject* save = dialog();
        QCOMPARE(save->property("title").toString(), QStringLiteral("Export Database"));
        QCOMPARE(chooser()->nameFilters(), QStringList{filter});
        QVERIFY(chooser()->saving());
        QCOMPARE(chooser()->fileName(), QStringLiteral("vault-backup"));
        QCOMPARE(part(QStringLiteral("acceptButton"))->property("text").toString(), QStringLiteral("Save"));
        // Opening the dialog alone must not answer the request.
        QVERIFY(!answer->done);
        QDir().mkpath(TestEnv::root() + QStringLiteral("/exports"));
        const QString chosen = TestEnv::root() + QStringLiteral("/exports/my backup");
        if (accept) {
            // An absolute path given as the file name is taken whole, whichever folder the dialog
            // shows. The space in "my backup" checks that it comes back unescaped.
            chooser()->setFileName(chosen);
            STEP(click(part(QStringLiteral("acceptButton"))));
        } else {
            QMetaObject::invokeMethod(save, "reject");
        }
        QTRY_VERIFY(answer->done);
        // A cancel must leave the path without a value, which is not the same as an empty string.
        QCOMPARE(answer->path.has_value(), accept);
        QCOMPARE(answer->path.value_or(QString()), accept ? chosen : QString());
        // Waited for separately, because the dialog may still be closing when the answer arrives.
        QTRY_VERIFY(!save->property("visible").toBool());
    }

    // The owner types into the save dialog's name field and presses its confirming button, which
    // reads "Save": the answer is exactly the path meant, absolute, relative or a name only.
    void saveDialogTypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const QString start = TestEnv::root() + QStringLiteral("/start");
        const QString elsewhere = TestEnv::root() + QStringLiteral("/elsewhere");
        QTest::newRow("name only") << "vault" << start + "/vault";
        QTest::newRow("relative path") << "sub/vault" << start + "/sub/vault";
        QTest::newRow("absolute path") << elsewhere + "/vault" << elsewhere + "/vault";
        // The folder exists, yet it is answered as the path that was typed and is not opened in
        // the dialog.
        QTest::newRow("absolute path of a folder") << elsewhere << elsewhere;
    }
    void saveDialogTypedName() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // The folders are created first, so that "sub" and "elsewhere" are real folders when the
        // names are typed.
        QDir().mkpath(TestEnv::root() + QStringLiteral("/start/sub"));
        QDir().mkpath(TestEnv::root() + QStringLiteral("/elsewhere"));
        auto answer = std::make_shared<FileAnswer>();
        askSave(QStringLiteral("Export Database"), QStringLiteral("1700000000000"), answer);
        STEP(waitShown());
        // Names that aren't absolute are resolved against this folder: "sub/vault" becomes the
        // path of start followed by /sub/vault.
        chooser()->setFolder(TestEnv::root() + QStringLiteral("/start"));
        QQuickItem* name = part(QStringLiteral("fileNameField"));
        QVERIFY(name);
        QVERIFY(name->isVisible());
        // The proposed name has the keyboard, selected: typing replaces it.
        QQuickItem* input = name->property("field").value<QQuickItem*>();
        QTRY_VERIFY(input->hasActiveFocus());
        QCOMPARE(input->property("selectedText").toString(), QStringLiteral("1700000000000"));
        // Sends one key event per character, so the typed paths, the test root among them, must
        // stay within Latin-1.
        for (const QChar c : typed)
            QTest::keyClick(window(), c.toLatin1());
        // Shows that the first key replaced the selected proposal; otherwise the field would hold
        // something like "1700000000000vault".
        QCOMPARE(chooser()->fileName(), typed);
        QQuickItem* accept = part(QStringLiteral("acceptButton"));
        QCOMPARE(accept->property("text").toString(), QStringLiteral("Save"));
        STEP(click(accept));
        QTRY_VERIFY(answer->done);
        // The placeholder makes a cancelled answer readable in the failure message and can't equal
        // an expected path.
        QCOMPARE(answer->path.value_or(QStringLiteral("<cancelled>")), expected);
    }

    // The proposed name's ending is added to a name typed without it before the dialog answers, and
    // a file already there under the final name is replaced only after "Replace plain.db?" is
    // answered REPLACE; CANCEL goes back to the dialog. A new name is answered at once.
    void saveDialogAddsTheEndingAndAsksBeforeReplacing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("asks");
        QTest::newRow("name without the ending, file there") << "plain"
                                                             << "plain.db" << true;
        QTest::newRow("whole name, file there") << "plain.db"
                                                << "plain.db" << true;
        QTest::newRow("new name") << "fresh"
                                  << "fresh.db" << false;
        // Only the final name counts: "other" exists, but the answer is "other.db", which doesn't,
        // so no question is asked.
        QTest::newRow("file there without the ending only") << "other"
                                                            << "other.db" << false;
    }
    void saveDialogAddsTheEndingAndAsksBeforeReplacing() {
        QFETCH(QString, typed);
        QFETCH(QString, final);
        QFETCH(bool, asks);
        const QString folder = TestEnv::root() + QStringLiteral("/replace");
        QDir().mkpath(folder);
        // Both files are written again for each row, so no row depends on what an earlier one did.
        // Each is closed when the QFile goes out of scope.
        for (const char* name : {"plain.db", "other"}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        auto answer = std::make_shared<FileAnswer>();
        // No extensions are passed here, so the ending can only come from the proposed name.
        askSave(QStringLiteral("Export Database"), QStringLiteral("1700000000000.db"), answer);
        STEP(waitShown());
        chooser()->setFolder(folder);
        QCOMPARE(chooser()->fileName(), QStringLiteral("1700000000000.db"));
        chooser()->setFileName(typed);
        // The ending is already part of the chosen path before the button is pressed. "plain"
        // becomes "plain.db", while "plain.db" stays as it is and doesn't gain a second ending.
        QCOMPARE(chooser()->chosenPath(), folder + QLatin1Char('/') + final);
        // Searched from the window and fetched before accepting, so the last row can also check
        // that the question stays hidden.
        QObject* question = window()->findChild<QObject*>(QStringLiteral("replaceQuestion"));
        QVERIFY(question);
        if (asks) {
            // CANCEL: back in the dialog, nothing answered.
            STEP(click(part(QStringLiteral("acceptButton"))));
            QTRY_VERIFY(question->property("opened").toBool());
            QCOMPARE(question->property("title").toString(), QStringLiteral("Replace %1?").arg(final));
            STEP(click(question->findChild<QQuickItem*>(QStringLiteral("cancelReplaceButton"))));
            QTRY_VERIFY(!question->property("visible").toBool());
            // Declining the question must leave the request open, so that the owner can choose
            // another name.
            QVERIFY(!answer->done);
            QVERIFY(dialog()->property("visible").toBool());
            // Pressing the button again has to ask again; the earlier CANCEL is not remembered as
            // a decision.
            STEP(click(part(QStringLiteral("acceptButton"))));
            QTRY_VERIFY(question->property("opened").toBool());
            STEP(click(question->findChild<QQuickItem*>(QStringLiteral("replaceButton"))));
        } else {
            STEP(click(part(QStringLiteral("acceptButton"))));
            // This looks only at the moment after the click. The stronger proof follows: the
            // answer arrives although nobody pressed REPLACE.
            QVERIFY(!question->property("visible").toBool());
        }
        QTRY_VERIFY(answer->done);
        QCOMPARE(answer->path.value_or(QStringLiteral("<cancelled>")), folder + QLatin1Char('/') + final);
        QTRY_VERIFY(!dialog()->property("visible").toBool());
    }

    void openDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void openDialog() {
        QFETCH(bool, accept);
        auto answer = std::make_shared<FileAnswer>();
        askOpen(QStringLiteral("Import Database"), {QStringLiteral("db")}, answer);
        STEP(waitShown());
        QObject* open = dialog();
        QCOMPARE(open->property("title").toString(), QStringLiteral("Import Database"));
        QCOMPARE(chooser()->nameFilters(), QStringList{"Vault files (*.db)"});
        QVERIFY(!chooser()->saving());
        // Opening picks an existing file, so there is no name to type.
        QVERIFY(!part(QStringLiteral("fileNameField"))->isVisible());
        QCOMPARE(part(QStringLiteral("filterText"))->property("text").toString(),
                 QStringLiteral("Vault files (*.db)"));
        QQuickItem* openButton = part(QStringLiteral("acceptButton"));
        QCOMPARE(openButton->property("text").toString(), QStringLiteral("Open"));
        const QString chosen = TestEnv::root() + QStringLiteral("/other vault.db");
        QFile file(chosen);
        // The file has to exist before setFolder lists the folder, or rowOf would not find it. Its
        // content doesn't matter, as nothing here reads it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        chooser()->setFolder(TestEnv::root());
        // Nothing marked yet: nothing to open.
        QVERIFY(!openButton->isEnabled());
        if (accept) {
            // The row is looked up by name because other tests leave folders in the same root, so
            // its position isn't fixed.
            chooser()->setCurrentRow(chooser()->entries()->rowOf(QStringLiteral("other vault.db")));
            STEP(click(openButton));
        } else {
            // Cancels with the dialog's own button, where saveDialog calls reject directly.
            STEP(click(part(QStringLiteral("cancelButton"))));
        }
        QTRY_VERIFY(answer->done);
        QCOMPARE(answer->path.has_value(), accept);
        QCOMPARE(answer->path.value_or(QString()), accept ? chosen : QString());
    }

    // A second request while the dialog shows the first: the first is answered "cancelled" and the
    // dialog serves the second.
    void secondRequestCancelsTheFirst() {
        auto first = std::make_shared<FileAnswer>();
        askSave(QStringLiteral("Export Database"), QStringLiteral("vault"), first);
        STEP(waitShown());
        auto second = std::make_shared<FileAnswer>();
        // Asked while the save dialog is still open; the same dialog object then changes its title
        // and mode.
        askOpen(QStringLiteral("Import Database"), {QStringLiteral("db")}, second);
        QTRY_VERIFY(first->done);
        QVERIFY(!first->path);
        QVERIFY(dialog()->property("visible").toBool());
        QCOMPARE(dialog()->property("title").toString(), QStringLiteral("Import Database"));
        QVERIFY(!chooser()->saving());
        // The cancel must reach the first request only, so the second still has to be waiting
        // here.
        QVERIFY(!second->done);
        // Escape cancels like the button does, and it answers the request now being served.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(second->done);
        QVERIFY(!second->path);
        QTRY_VERIFY(!dialog()->property("visible").toBool());
    }

    // The host going away cancels what it was showing.
    void hostGoneCancels() {
        auto answer = std::make_shared<FileAnswer>();
        askOpen(QStringLiteral("Import Database"), {QStringLiteral("db")}, answer);
        STEP(waitShown());
        // Destroys the host and its dialog while the request is pending. From here on dialog() and
        // window() must not be called, as they use the engine.
        m_engine.reset();
        QTRY_VERIFY(answer->done);
        QVERIFY(!answer->path);
        // The bridge outlives the engine, so it must have noticed that its host is gone.
        QVERIFY(!FileDialogBridge::instance()->hostReady());
    }
};

TESSELY_TEST_MAIN(TestFileDialog)
#include "tst_file_dialog.moc"
