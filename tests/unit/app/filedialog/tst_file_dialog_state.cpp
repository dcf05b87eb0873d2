/*
 * Drives the real dialog state and folder listing, with no window, against real files. One tree
 * under the test root is built before the first test and shared by the tests that need files, so a
 * test that adds something to it has to take it away again. The data functions pair an input with
 * the expected answer, and the test functions feed each pair to a fresh listing or state.
 * FolderListing is checked on its own first; the FileDialogState tests then look at the same kind
 * of rows through entries(), finding them by name with rowOf() rather than by fixed numbers.
 */
#include "TestEnv.h"
#include "app/filedialog/FileDialogState.h"
#include "app/filedialog/FolderListing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {
// A file of `size` bytes, last changed at `changed` when given.
void makeFile(const QString& path, qint64 size, const QDateTime& changed = QDateTime()) {
    // QVERIFY returns from the function it stands in, so a failure here ends only this helper. The
    // failure is recorded, but the caller runs on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(size, 'x')) == size);
    // The bytes have to reach the disk before the time is set: a buffered write at close would
    // move the modification time to now again.
    QVERIFY(file.flush());
    if (changed.isValid())
        QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
    file.close();
}

// Names in row order, read through the model's own index and role, so a comparison checks content
// and order at once.
QStringList names(const FolderListing& listing) {
    QStringList all;
    for (int row = 0; row < listing.count(); ++row)
        all << listing.data(listing.index(row), FolderListing::NameRole).toString();
    return all;
}
} // namespace

// The file dialog's behaviour without its looks: what a folder lists and in which order, where
// typed paths lead, and which path the dialog answers.
class TestFileDialogState : public QObject {
    Q_OBJECT

    QString m_tree;
    // A fixed time for c.db, the file whose details line is compared; a file just made would carry
    // the time of the run.
    const QDateTime m_changed{QDate(2021, 3, 4), QTime(10, 20)};

    // Sets `state` up as Export (saving, a proposed name) or Import opens it, showing `folder`.
    static void openForVault(FileDialogState& state, bool saving, const QString& folder) {
        // The filter is in place before the folder is shown, though the other order lists the same
        // rows: filterChangeLists() covers a filter set afterwards.
        state.setSaving(saving);
        state.setFileName(saving ? QStringLiteral("proposed") : QString());
        state.setNameFilters({QStringLiteral("Vault files (*.db)")});
        state.setFolder(folder);
    }

private slots:
    void initTestCase() {
        // Sizes and times are written by locale. With US English as the default, details() can
        // expect "1.5 kB" with a point on a machine set to a language that uses a comma.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Qt Test runs this before the data functions, so those may build their rows from m_tree.
        m_tree = TestEnv::root() + QStringLiteral("/tree");
        // mkpath makes the parents too: "sub/deeper" gives both folders. That leaves four visible
        // folders at the top, a number listingOrderAndFilter() counts on.
        for (const char* folder : {"b-folder", "A-folder", ".hidden-folder", "sub/deeper", "empty"})
            QVERIFY(QDir().mkpath(m_tree + QLatin1Char('/') + QLatin1String(folder)));
        // The file last in name order is made first, so the expected order has to come from
        // sorting and not from the order of creation.
        makeFile(m_tree + QStringLiteral("/zeta.db"), 10);
        makeFile(m_tree + QStringLiteral("/Alpha.DB"), 20);
        // 1500 bytes, so the size needs a decimal: 1500 / 1000 = 1.5 kB.
        makeFile(m_tree + QStringLiteral("/c.db"), 1500, m_changed);
        makeFile(m_tree + QStringLiteral("/notes.txt"), 30);
        // Its ending fits "*.db", so only the leading dot can keep it out of a list.
        makeFile(m_tree + QStringLiteral("/.hidden.db"), 40);
        makeFile(m_tree + QStringLiteral("/sub/inner.db"), 50);
    }

    // Folders first (never filtered), then the matching files; each by name, ignoring case;
    // hidden entries never.
    void listingOrderAndFilter_data() {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QStringList>("listed");
        // These four open the list in every row of the table, whatever the patterns are.
        const QStringList folders{"A-folder", "b-folder", "empty", "sub"};
        // Alpha.DB is expected under "*.db": the patterns ignore case as well.
        QTest::newRow("vault files") << QStringList{"*.db"}
                                     << folders + QStringList{"Alpha.DB", "c.db", "zeta.db"};
        QTest::newRow("every file, star")
            << QStringList{"*"} << folders + QStringList{"Alpha.DB", "c.db", "notes.txt", "zeta.db"};
        // An empty pattern list filters nothing and gives the same rows as "*".
        QTest::newRow("every file, none")
            << QStringList{} << folders + QStringList{"Alpha.DB", "c.db", "notes.txt", "zeta.db"};
        // One fitting pattern is enough: notes.txt comes in by the first, zeta.db by the second.
        QTest::newRow("two patterns")
            << QStringList{"*.txt", "z*"} << folders + QStringList{"notes.txt", "zeta.db"};
        QTest::newRow("nothing matches") << QStringList{"*.none"} << folders;
    }
    void listingOrderAndFilter() {
        QFETCH(QStringList, patterns);
        QFETCH(QStringList, listed);
        FolderListing listing;
        QSignalSpy counted(&listing, &FolderListing::countChanged);
        QVERIFY(listing.read(m_tree, patterns));
        QCOMPARE(names(listing), listed);
        QCOMPARE(listing.count(), listed.size());
        // The whole read is told once, not once for each row: "vault files" goes from 0 to 7 rows
        // with a single signal.
        QCOMPARE(counted.count(), 1);
        for (int row = 0; row < listing.count(); ++row) {
            const QModelIndex index = listing.index(row);
            // Rows 0 to 3 are the four folders. A visible folder added to the top of the tree
            // changes this number and the list in the data function.
            const bool folder = row < 4;
            QCOMPARE(listing.data(index, FolderListing::IsFolderRole).toBool(), folder);
            QCOMPARE(listing.data(index, FolderListing::PathRole).toString(),
                     m_tree + QLatin1Char('/') + listed.at(row));
        }
    }

    void listingOfAMissingFolder() {
        FolderListing listing;
        // A good read first, so that the listing has rows to lose when the next read fails.
        QVERIFY(listing.read(m_tree, {}));
        // A failed read returns false and leaves the listing empty; the rows of the folder before
        // do not linger.
        QVERIFY(!listing.read(m_tree + QStringLiteral("/missing"), {}));
        QCOMPARE(listing.count(), 0);
        QCOMPARE(listing.rowOf(QStringLiteral("c.db")), -1);
        // A row past the end gives an entry without a name, so a caller can ask with a stale row
        // number.
        QVERIFY(listing.entry(0).fileName().isEmpty());
    }

    // The second line of a row: size and time for a file, the time alone for a folder.
    void details() {
        FolderListing listing;
        QVERIFY(listing.read(m_tree, {QStringLiteral("*.db")}));
        const int file = listing.rowOf(QStringLiteral("c.db"));
        QVERIFY(file >= 0);
        const QString changed = QLocale().toString(m_changed, QLocale::ShortFormat);
        // Makes sure the expected text really carries the date (the 21 of 2021) before it is
        // compared; otherwise two texts without a date would agree.
        QVERIFY(changed.contains(QLatin1String("21")));
        QCOMPARE(listing.data(listing.index(file), FolderListing::DetailsRole).toString(),
                 QStringLiteral("1.5 kB · ") + changed);
        // A folder: its time alone, no size.
        const int folder = listing.rowOf(QStringLiteral("empty"));
        // Folders are made without a set time, so the expected one is read from the disk.
        const QDateTime folderChanged = QFileInfo(m_tree + QStringLiteral("/empty")).lastModified();
        QCOMPARE(listing.data(listing.index(folder), FolderListing::DetailsRole).toString(),
                 QLocale().toString(folderChanged, QLocale::ShortFormat));
    }

    void patterns_data() {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("patterns");
        // The patterns are what stands between the brackets; the label before them is dropped.
        QTest::newRow("vault") << QStringList{"Vault files (*.db)"} << QStringList{"*.db"};
        QTest::newRow("all") << QStringList{"All files (*)"} << QStringList{"*"};
        QTest::newRow("several") << QStringList{"Files (*.db *.sqlite)"} << QStringList{"*.db", "*.sqlite"};
        // Without brackets the whole text is taken as patterns, split at the spaces.
        QTest::newRow("bare") << QStringList{"*.txt *.md"} << QStringList{"*.txt", "*.md"};
        // The patterns of several filters join into one list, in the order of the filters.
        QTest::newRow("two filters") << QStringList{"A (*.a)", "B (*.b)"} << QStringList{"*.a", "*.b"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void patterns() {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, patterns);
        // A static function: filter texts can be turned into patterns without a dialog state.
        QCOMPARE(FileDialogState::patterns(filters), patterns);
    }

    void resolve_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        const QString home = QDir::homePath();
        QTest::newRow("name") << "x"
                              << "/a"
                              << "/a/x";
        QTest::newRow("relative") << "sub/x"
                                  << "/a"
                                  << "/a/sub/x";
        // ".." is worked out in the result: /a/b with ../x becomes /a/x, not /a/b/../x.
        QTest::newRow("parent") << "../x"
                                << "/a/b"
                                << "/a/x";
        QTest::newRow("absolute") << "/b/x"
                                  << "/a"
                                  << "/b/x";
        // The trailing slash goes, so one folder has one spelling and paths can be compared as
        // text.
        QTest::newRow("absolute folder") << "/b/"
                                         << "/a"
                                         << "/b";
        QTest::newRow("doubled slashes") << "/b//x"
                                         << "/a"
                                         << "/b/x";
        // The root already ends in a slash; joining must not give "//x".
        QTest::newRow("in the root") << "x"
                                     << "/"
                                     << "/x";
        QTest::newRow("home") << "~"
                              << "/a" << home;
        QTest::newRow("in home") << "~/x"
                                 << "/a" << home + "/x";
        // Only "~" alone or before a slash means home. In front of other letters it is part of an
        // ordinary name.
        QTest::newRow("tilde in a name") << "~x"
                                         << "/a"
                                         << "/a/~x";
    }
    void resolve() {
        QFETCH(QString, typed);
        QFETCH(QString, base);
        QFETCH(QString, path);
        // The fixture makes neither /a nor /b: the answers come from the text and do not need the
        // folders to exist.
        QCOMPARE(FileDialogState::resolve(typed, base), path);
    }

    // Saving answers the typed name in the folder shown; an absolute name as it is.
    void savePath_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::newRow("name only") << "vault" << m_tree + "/vault";
        QTest::newRow("relative path") << "sub/vault" << m_tree + "/sub/vault";
        QTest::newRow("absolute path") << "/srv/backups/vault"
                                       << "/srv/backups/vault";
        // The absolute path wins over the folder shown, and its trailing slash is dropped.
        QTest::newRow("absolute folder") << m_tree + "/empty/" << m_tree + "/empty";
        // A name already taken is answered like a new one.
        QTest::newRow("existing file") << "c.db" << m_tree + "/c.db";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void savePath() {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        FileDialogState state;
        state.setSaving(true);
        state.setFolder(m_tree);
        // Watches from here on, when saving and the folder are already set, so the count below
        // belongs to the name alone.
        QSignalSpy acceptance(&state, &FileDialogState::canAcceptChanged);
        state.setFileName(typed);
        QCOMPARE(state.chosenPath(), path);
        QCOMPARE(state.canAccept(), !path.isEmpty());
        // The signal marks a change of the answer, not each call: a name turns false into true
        // once, while no name leaves it false and silent.
        QCOMPARE(acceptance.count(), path.isEmpty() ? 0 : 1);
        QCOMPARE(state.chosenUrl(), path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }

    // Opening answers the marked file only; a folder row is no answer.
    void openPath() {
        FileDialogState state;
        state.setNameFilters({QStringLiteral("Vault files (*.db)")});
        state.setFolder(m_tree);
        QCOMPARE(state.folderUrl(), QUrl::fromLocalFile(m_tree));
        QCOMPARE(state.currentRow(), -1);
        QVERIFY(!state.canAccept());
        // A name counts only when saving. While opening, the marked row decides.
        state.setFileName(QStringLiteral("ignored when opening"));
        QVERIFY(!state.canAccept());
        // A folder row can be marked, yet the dialog still cannot be accepted.
        state.setCurrentRow(state.entries()->rowOf(QStringLiteral("A-folder")));
        QVERIFY(!state.canAccept());
        QSignalSpy acceptance(&state, &FileDialogState::canAcceptChanged);
        state.setCurrentRow(state.entries()->rowOf(QStringLiteral("zeta.db")));
        QVERIFY(state.canAccept());
        QCOMPARE(acceptance.count(), 1);
        QCOMPARE(state.chosenPath(), m_tree + QStringLiteral("/zeta.db"));
        // The "*.db" list has 7 rows, so 99 lies past its end. Such a row takes the mark away, and
        // the answer with it, instead of keeping zeta.db.
        state.setCurrentRow(99);
        QCOMPARE(state.currentRow(), -1);
        QVERIFY(!state.canAccept());
    }

    // A row's tap or Enter: folders open, files are marked; saving takes the file's name.
    void activate_data() {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("open, folder") << false << "sub" << false << m_tree + "/sub"
                                      << "";
        // True means the dialog has its answer and can close; opening a file is the one case in
        // this table that does so.
        QTest::newRow("open, file") << false << "c.db" << true << m_tree << "";
        // Going into a folder keeps the proposed name, ready to be saved there.
        QTest::newRow("save, folder") << true << "sub" << false << m_tree + "/sub"
                                      << "proposed";
        // The file's name replaces "proposed", but the dialog stays open: false.
        QTest::newRow("save, file") << true << "c.db" << false << m_tree << "c.db";
    }
    void activate() {
        QFETCH(bool, saving);
        QFETCH(QString, row);
        QFETCH(bool, answers);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        FileDialogState state;
        openForVault(state, saving, m_tree);
        const int index = state.entries()->rowOf(row);
        QVERIFY(index >= 0);
        QCOMPARE(state.activate(index), answers);
        QCOMPARE(state.folder(), folder);
        QCOMPARE(state.fileName(), fileName);
        // The folder is unchanged only when the row was a file. Its path is then the chosen one in
        // both modes, from the mark when opening and from the name when saving.
        if (folder == m_tree) {
            QCOMPARE(state.currentRow(), index);
            QCOMPARE(state.chosenPath(), m_tree + QLatin1Char('/') + row);
        } else {
            // Row numbers belong to one listing, so entering a folder drops the mark.
            QCOMPARE(state.currentRow(), -1);
            QCOMPARE(names(*state.entries()), QStringList({"deeper", "inner.db"}));
        }
        // The row numbers just outside the list, -1 and count(), are refused without an answer.
        QVERIFY(!state.activate(-1));
        QVERIFY(!state.activate(state.entries()->count()));
    }

    // The folder field: a folder is shown, a file is taken, anything else is refused with a reason.
    void goToTyped_data() {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("refused");
        // The dialog starts in this folder, so relative texts are resolved against it: "deeper"
        // leads to sub/deeper and ".." to the tree itself.
        const QString sub = m_tree + "/sub";
        QTest::newRow("absolute folder") << false << sub + "/deeper/" << false << sub + "/deeper"
                                         << "" << false;
        QTest::newRow("relative folder") << false << "deeper" << false << sub + "/deeper"
                                         << "" << false;
        QTest::newRow("parent") << false << ".." << false << m_tree << "" << false;
        // The file lies outside the folder shown: the dialog moves to the file's folder, marks it
        // there and answers.
        QTest::newRow("open a file") << false << m_tree + "/c.db" << true << m_tree << m_tree + "/c.db"
                                     << false;
        QTest::newRow("open a relative file")
            << false << "inner.db" << true << sub << sub + "/inner.db" << false;
        // It exists but does not pass the "*.db" filter, so it is refused and the dialog stays in
        // sub.
        QTest::newRow("open a file of another type")
            << false << m_tree + "/notes.txt" << false << sub << "" << true;
        // It fits the filter, yet hidden entries are not listed, and it is refused like a missing
        // one.
        QTest::newRow("open a hidden file") << false << m_tree + "/.hidden.db" << false << sub << "" << true;
        QTest::newRow("save over a file")
            << true << m_tree + "/c.db" << false << m_tree << m_tree + "/c.db" << false;
        QTest::newRow("missing") << false << m_tree + "/missing" << false << sub << "" << true;
        // The folder part does not exist. The refusal leaves the proposed name alone, so the
        // chosen path is still sub/proposed.
        QTest::newRow("missing, saving") << true << "missing/x" << false << sub << sub + "/proposed" << true;
    }
    void goToTyped() {
        QFETCH(bool, saving);
        QFETCH(QString, typed);
        QFETCH(bool, answers);
        QFETCH(QString, folder);
        QFETCH(QString, chosen);
        QFETCH(bool, refused);
        FileDialogState state;
        openForVault(state, saving, m_tree + QStringLiteral("/sub"));
        // Setting the text moves nothing by itself; goToTyped() acts on it.
        state.setFolderText(typed);
        QCOMPARE(state.goToTyped(), answers);
        QCOMPARE(state.folder(), folder);
        QCOMPARE(state.chosenPath(), chosen);
        QCOMPARE(!state.folderError().isEmpty(), refused);
        // A refused text stays for the owner to mend; a shown folder replaces it.
        QCOMPARE(state.folderText(), refused ? typed : folder);
        if (refused) {
            // A good folder typed after a refusal clears the reason. The call still returns false,
            // because showing a folder is no answer.
            state.setFolderText(m_tree);
            QVERIFY(!state.goToTyped());
            QVERIFY(state.folderError().isEmpty());
        }
    }

    // Up marks the folder it came from, so the keyboard goes on from there; the root has no up.
    void goUpAndHome() {
        FileDialogState state;
        state.setFolder(m_tree + QStringLiteral("/sub/deeper"));
        QVERIFY(state.canGoUp());
        // Made after the first folder is set, so it counts the move up alone.
        QSignalSpy moved(&state, &FileDialogState::folderChanged);
        state.goUp();
        QCOMPARE(moved.count(), 1);
        QCOMPARE(state.folder(), m_tree + QStringLiteral("/sub"));
        QCOMPARE(state.folderText(), state.folder());
        QCOMPARE(state.currentRow(), state.entries()->rowOf(QStringLiteral("deeper")));
        // Needed beside the comparison above: no mark and a name not found are both -1 and would
        // compare equal.
        QVERIFY(state.currentRow() >= 0);
        state.goHome();
        QCOMPARE(state.folder(), QDir::homePath());
        state.setFolder(QStringLiteral("/"));
        QVERIFY(!state.canGoUp());
        // At the root this does nothing: no error, and the folder stays.
        state.goUp();
        QCOMPARE(state.folder(), QStringLiteral("/"));
        // A path that is no folder is not shown.
        state.setFolder(m_tree + QStringLiteral("/c.db"));
        // c.db exists but is a file, so setFolder() keeps the folder shown before.
        QCOMPARE(state.folder(), QStringLiteral("/"));
    }

    // A file made while the dialog shows the folder appears on refresh, and the mark stays put.
    void refreshKeepsTheMark() {
        FileDialogState state;
        state.setFolder(m_tree + QStringLiteral("/sub"));
        state.setCurrentRow(state.entries()->rowOf(QStringLiteral("inner.db")));
        // "a-new.db" sorts before "inner.db" and pushes it from row 1 to row 2, so a mark kept by
        // number would end up on the new file.
        makeFile(m_tree + QStringLiteral("/sub/a-new.db"), 5);
        state.refresh();
        QCOMPARE(names(*state.entries()), QStringList({"deeper", "a-new.db", "inner.db"}));
        QCOMPARE(state.currentRow(), 2);
        // Puts the shared folder back: activate() expects exactly deeper and inner.db in it.
        QVERIFY(QFile::remove(m_tree + QStringLiteral("/sub/a-new.db")));
    }

    // A new filter lists again at once.
    void filterChangeLists() {
        FileDialogState state;
        state.setFolder(m_tree);
        // Without filters set, every visible file is listed.
        QVERIFY(names(*state.entries()).contains(QStringLiteral("notes.txt")));
        QSignalSpy filters(&state, &FileDialogState::nameFiltersChanged);
        state.setNameFilters({QStringLiteral("Vault files (*.db)")});
        QCOMPARE(filters.count(), 1);
        // The text for display is the whole filter, label and brackets included, not the bare
        // pattern.
        QCOMPARE(state.filterText(), QStringLiteral("Vault files (*.db)"));
        QVERIFY(!names(*state.entries()).contains(QStringLiteral("notes.txt")));
        QVERIFY(names(*state.entries()).contains(QStringLiteral("c.db")));
    }
};

// The moc include after this is needed because a Q_OBJECT class is declared in a .cpp file, and it
// has to follow the class.
TESSELY_TEST_MAIN(TestFileDialogState)
#include "tst_file_dialog_state.moc"
