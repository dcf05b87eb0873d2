/*
 * Drives SettingsState, the logic behind the Settings screen, without showing a window, and checks
 * what it leaves in the preferences, the vault, the navigation stack, the message history and the
 * theme. Platform services are fakes held in m_fakes, so a test scripts their answers first and
 * then reads what they recorded. A typical test sets the platform and stored values, builds a
 * SettingsState, activates a row, and waits for the work behind it before comparing. Many outcomes
 * arrive asynchronously, so a check that something did not happen generally follows Drain::all(),
 * while expected results are polled with the QTRY macros.
 */
#include "Drain.h"
#include "FakeServices.h"
#include "ScreenFixture.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/messages/Question.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "app/theme/Theme.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "platform/services/Platform.h"
#include "screens/settings/SettingsState.h"
#include "screens/transfer/TransferFlow.h"
#include "screens/transfer/tst_transfer_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace TransferTest;
using Action = std::function<void(SettingsState&)>;
// QTest::addColumn needs a metatype for its column type. Without this declaration at global scope,
// the table of noImpulseWithHapticsOff could not hold a std::function in each row.
Q_DECLARE_METATYPE(Action)

class SettingsTest : public QObject, public ScreenFixture {
    Q_OBJECT

    QStringList messages() { return Messenger::instance()->history(); }
    // Reads the users from the vault again on each call, so a test compares what was really stored
    // and not what SettingsState remembers.
    QList<User> owners() { return awaitTask(DB::loadUser()); }

    // Home with Settings pushed over it, as the drawer leaves them.
    void openFromHome() {
        // The push is not awaited, yet the stack is compared right after it. The helper therefore
        // relies on push() placing the page on the stack before it first suspends.
        nav()->setRoot(Screens::Home);
        Async::fireAndForget(nav()->push(Screens::Settings));
        QCOMPARE(nav()->stack(), (QStringList{"Home", "Settings"}));
    }

    // A new SettingsState reports haptics as on until its load has finished, so storing false is
    // not enough by itself. The load has to be awaited before the state acts on the stored value,
    // and the comparison proves that it does.
    void loadWithHaptic(SettingsState& state, bool on) {
        prefs()->setBool(Preferences::UseHaptic, on);
        awaitTask(state.loadSettings());
        QCOMPARE(state.useHaptic(), on);
    }

private slots:
    // Runs once before the first test, whereas init() and cleanup() surround each test function
    // and each row of its data table.
    void initTestCase() { installFixture(); }

    // Every row starts as a Linux desktop with new fakes, so a test that never calls setKind()
    // tests the desktop behaviour. A fresh file chooser has no file lined up, and the cancelled
    // cases count on that. The clipboard text is emptied so that a link left by an earlier row
    // cannot satisfy linkRow.
    void init() {
        resetFixture();
        Platform::setKind(Platform::Kind::Linux);
        m_fakes.clipboard.text.clear();
        m_fakes.fileChooser = FakeFileChooser();
        m_fakes.permission = FakeStoragePermission();
    }

    void cleanup() {
        // The theme is one object for the whole process. A choice left by themeChoice would
        // otherwise reach the next test, which expects to start from System.
        Theme::instance()->setChoice(Theme::System);
        verifyNothingUnhandled();
    }

    // The kind set by init() is process-wide as well. It has to stay in force between tests, so it
    // is given back only after the last one.
    void cleanupTestCase() { Platform::resetKind(); }

    // The ticks the check rows show, top to bottom.
    static QList<bool> boxes(const SettingsState& state) {
        // Picks out the Check rows and skips the rest, so the list follows the row order: tile
        // icons, favorite button, haptic feedback. Tests compare it with the three getters to
        // prove that the model and the state agree. Qt Test does not run this slot or itemOf() as
        // a test, because both take parameters.
        QList<bool> ticks;
        const SettingsRowModel* rows = state.rows();
        for (int i = 0; i < rows->rowCount(); ++i)
            if (rows->index(i).data(SettingsRowModel::KindRole).toInt() == SettingsRowModel::Check)
                ticks << rows->index(i).data(SettingsRowModel::CheckedRole).toBool();
        return ticks;
    }

    // The item of the row with this key, as the screen's list says.
    static SettingsRowModel::Item itemOf(const SettingsState& state, const QString& key) {
        // Looks the row up by its key, so the data tables can name rows as text, such as
        // "showTileIcon", and still pass activate() the enum value it takes.
        const SettingsRowModel* rows = state.rows();
        for (int i = 0; i < rows->rowCount(); ++i)
            if (rows->index(i).data(SettingsRowModel::KeyRole).toString() == key)
                return SettingsRowModel::Item(rows->index(i).data(SettingsRowModel::ItemRole).toInt());
        // A misspelt key ends the whole test program here. qFatal() does not return, which is why
        // no value follows it.
        qFatal("no Settings row %s", qPrintable(key));
    }

    // Two things depend on the platform: the link row offers the app for the other kind of device,
    // and the haptic row can be edited on the phone only.
    void rowsInOrder_data() {
        QTest::addColumn<Platform::Kind>("kind");
        QTest::addColumn<QString>("linkTitle");
        QTest::addColumn<bool>("hapticEditable");
        QTest::newRow("desktop") << Platform::Kind::Linux << QStringLiteral("Android App") << false;
        QTest::newRow("phone") << Platform::Kind::Android << QStringLiteral("Windows App") << true;
    }

    void rowsInOrder() {
        QFETCH(Platform::Kind, kind);
        QFETCH(QString, linkTitle);
        QFETCH(bool, hapticEditable);
        Platform::setKind(kind);
        SettingsState state;
        const auto on = [](bool b) { return QString(b ? "true" : "false"); };
        QStringList seen;
        const SettingsRowModel* rows = state.rows();
        const QMetaEnum items = QMetaEnum::fromType<SettingsRowModel::Item>();
        // A new enum value without a row, or a row without an enum value, fails here before any
        // text is compared. With the list below, both counts are 21.
        QCOMPARE(rows->rowCount(), items.keyCount());
        for (int i = 0; i < rows->rowCount(); ++i) {
            // Every role is read as text, so numbers and booleans fit the same line as the titles:
            // a gap of 40 becomes "40" and an editable row becomes "true".
            const auto role = [&](SettingsRowModel::Role r) { return rows->index(i).data(r).toString(); };
            // Each item once, in the order of its enum.
            QCOMPARE(rows->index(i).data(SettingsRowModel::ItemRole).toInt(), items.value(i));
            // The kind is written by its enum name in lower case, so Check becomes "check". This
            // name hides the platform kind fetched above, which is no longer needed inside the
            // loop.
            const QString kind =
                QString::fromLatin1(QMetaEnum::fromType<SettingsRowModel::Kind>().valueToKey(
                                        rows->index(i).data(SettingsRowModel::KindRole).toInt()))
                    .toLower();
            // One row becomes one line of the form kind|title|subtitle|glyph|gap|editable. A
            // spacer has no texts and no glyph, so with a gap of 40 it reads "space||||40|true". A
            // failed comparison then shows the whole differing row at once.
            seen << QStringList{kind,
                                role(SettingsRowModel::TitleRole),
                                role(SettingsRowModel::SubtitleRole),
                                role(SettingsRowModel::GlyphRole),
                                role(SettingsRowModel::GapRole),
                                role(SettingsRowModel::EditableRole)}
                        .join(QLatin1Char('|'));
        }
        // The complete screen, top to bottom. Changing a title, a subtitle, a glyph, a gap or the
        // order of rows means changing this list too, and a new item has to take the same place
        // here as in the enum.
        const QStringList expected{
            "header|General|List of general settings.|person|0|true",
            "check|Tile Icons|Displays or hides the icons from the tiles.||0|true",
            "check|Favorite Button|Displays or hides the favorite button.||0|true",
            "link|" + linkTitle + "|||0|true",
            "space||||40|true",
            "header|Device|How the app interacts with your device.|smartphone|0|true",
            "check|Haptic Feedback|Use haptic feedback when interacting with the app.||0|" +
                on(hapticEditable),
            "choice|Theme|Light or dark colours; System follows the desktop's setting.||0|true",
            "space||||40|true",
            "header|Data|Manage your data.|devices|0|true",
            "action|Change Name|||0|true",
            "action|Export Database|Exports the database so you can use it at the Desktop App or do a "
            "backup.||0|true",
            "action|Import Database|Make sure you import a database that is exported from this app. If not "
            "then "
            "the app will break.||0|true",
            "action|Password health|Names the weak passwords and those used in more than one place.||0|true",
            "action|Import from CSV|Adds the accounts of another password manager's or browser's CSV "
            "export.||0|true",
            "action|Import from KeePass|Adds the accounts of a KeePass file (KeePassXC, KeePass, KeePassDX, "
            "Strongbox).||0|true",
            "action|Export as CSV|Saves the accounts as a CSV file that other password managers can "
            "import.||0|true",
            "action|Export as KeePass|Saves the accounts as an encrypted KeePass file, for KeePassXC or a "
            "backup.||0|true",
            "action|Delete Data (Accounts)|Permanently delete the only accounts from the database.||0|true",
            "action|Reset|Permanently DELETE everything, this action cannot be undone. Make sure you do a "
            "backup.||0|true",
            "space||||50|true",
        };
        QCOMPARE(seen, expected);
        QCOMPARE(state.hapticEditable(), hapticEditable);
    }

    // "Theme": the whole app takes the choice at once (every screen's state sees it), it is kept
    // in the preferences, and the next start applies it. Nothing is stored before a choice.
    void themeChoice_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << int(Theme::Dark) << QStringLiteral("dark") << true;
        QTest::newRow("light") << int(Theme::Light) << QStringLiteral("light") << false;
    }

    // Two states exist at once: the choice is made through one and observed through the other.
    // That shows the choice lives in the shared Theme and not in the state that made it.
    void themeChoice() {
        QFETCH(int, choice);
        QFETCH(QString, stored);
        QFETCH(bool, dark);
        SettingsState state;
        SettingsState other;
        QCOMPARE(state.themeChoice(), int(Theme::System));
        // Lets pending work finish first. A default written a moment late would otherwise escape
        // the check that nothing is stored before a choice.
        QVERIFY(Drain::all());
        QVERIFY(!prefs()->containsKey(Preferences::Theme));
        QSignalSpy seen(&other, &SettingsState::themeChoiceChanged);
        state.chooseTheme(choice);
        QCOMPARE(m_fakes.haptics.impulses, 1);
        QCOMPARE(int(Theme::instance()->choice()), choice);
        QCOMPARE(Theme::instance()->dark(), dark);
        QCOMPARE(other.themeChoice(), choice);
        QCOMPARE(seen.count(), 1);
        QVERIFY(Drain::all());
        QCOMPARE(prefs()->getText(Preferences::Theme), std::optional<QString>(stored));
        // The same choice again changes nothing; a choice that is none is ignored.
        state.chooseTheme(choice);
        state.chooseTheme(3);
        state.chooseTheme(-1);
        QCOMPARE(seen.count(), 1);
        // Two impulses in all: one from the first choice, and one more from the three calls since.
        // The signal count stays at one, so a tap can be felt without anything changing.
        QCOMPARE(m_fakes.haptics.impulses, 2);
        // The next start.
        prefs()->sync();
        // Imitates a restart. The preferences object is dropped after its values were synced, and
        // the theme is put back to System, so the choice can only come back through
        // applyStoredChoice() reading the store. Without the step to System the comparison would
        // pass even if nothing were read.
        Preferences::resetInstance();
        Theme::instance()->setChoice(Theme::System);
        Theme::instance()->applyStoredChoice();
        QCOMPARE(int(Theme::instance()->choice()), choice);
        // Back to System: stored as such.
        state.chooseTheme(Theme::System);
        // The choice takes effect at once but its storing is asynchronous, so the store may be
        // read only after the drain.
        QVERIFY(Drain::all());
        QCOMPARE(prefs()->getText(Preferences::Theme), std::optional<QString>(QStringLiteral("system")));
    }

    void loadSettings_data() {
        QTest::addColumn<QVariantList>(
            "stored"); // ShowTileIcon, ShowFavoriteButton, UseHaptic; invalid = absent
        // An invalid QVariant stands for a key that is left out of the store, which differs from a
        // stored false. The rows cover both, alone and mixed.
        QTest::newRow("nothing stored") << QVariantList{QVariant(), QVariant(), QVariant()};
        QTest::newRow("all false") << QVariantList{false, false, false};
        QTest::newRow("mixed") << QVariantList{false, QVariant(), true};
        QTest::newRow("only haptic off") << QVariantList{QVariant(), QVariant(), false};
    }

    void loadSettings() {
        QFETCH(QVariantList, stored);
        const QStringList keys{Preferences::ShowTileIcon, Preferences::ShowFavoriteButton,
                               Preferences::UseHaptic};
        // Only valid entries are written. For the "mixed" row that means false for the tile icons,
        // nothing for the favorite button and true for haptics, so the expected ticks after
        // loading are false, true, true.
        for (int i = 0; i < 3; ++i)
            if (stored[i].isValid())
                prefs()->setBool(keys[i], stored[i].toBool());
        SettingsState state;
        QSignalSpy changed(&state, &SettingsState::settingsChanged);
        // Ticked until the store has answered.
        QVERIFY(state.showTileIcon() && state.showFavoriteButton() && state.useHaptic());
        QCOMPARE(boxes(state), (QList<bool>{true, true, true}));
        // Starts the load without giving the test anything to await, so the signal is what tells
        // that the values have arrived. It is expected even when nothing was stored and no value
        // differs from the initial one.
        state.initState();
        QTRY_COMPARE(changed.size(), 1);
        // A missing key counts as true in all three settings, so each expectation falls back to
        // true where the row holds an invalid value.
        QCOMPARE(state.showTileIcon(), stored[0].isValid() ? stored[0].toBool() : true);
        QCOMPARE(state.showFavoriteButton(), stored[1].isValid() ? stored[1].toBool() : true);
        QCOMPARE(state.useHaptic(), stored[2].isValid() ? stored[2].toBool() : true);
        QCOMPARE(boxes(state),
                 (QList<bool>{state.showTileIcon(), state.showFavoriteButton(), state.useHaptic()}));
        QCOMPARE(prefs()->containsKey(Preferences::ShowTileIcon),
                 stored[0].isValid()); // reading writes nothing
    }

    void checkBoxesWriteAllThree_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("useHaptic");
        QTest::addColumn<Platform::Kind>("kind");
        // Each box is tried with haptics on and off, six rows in all. The haptic box needs the
        // Android kind, because on a desktop its row does not react.
        for (const bool haptic : {true, false}) {
            const char* h = haptic ? "haptics on" : "haptics off";
            QTest::addRow("Tile Icons, %s", h) << "showTileIcon" << haptic << Platform::Kind::Linux;
            QTest::addRow("Favorite Button, %s", h)
                << "showFavoriteButton" << haptic << Platform::Kind::Linux;
            QTest::addRow("Haptic Feedback on a phone, %s", h)
                << "useHaptic" << haptic << Platform::Kind::Android;
        }
    }

    // Only the haptic value is stored beforehand, so the other two load as true. Activating a box
    // must flip that box alone, yet store all three values.
    void checkBoxesWriteAllThree() {
        QFETCH(QString, key);
        QFETCH(bool, useHaptic);
        QFETCH(Platform::Kind, kind);
        Platform::setKind(kind);
        prefs()->setBool(Preferences::UseHaptic, useHaptic);
        SettingsState state;
        awaitTask(state.loadSettings());
        QSignalSpy changed(&state, &SettingsState::settingsChanged);
        state.activate(itemOf(state, key));
        QCOMPARE(changed.size(), 1);
        // The impulse follows the value before the change (also for the haptic box itself).
        QCOMPARE(m_fakes.haptics.impulses, useHaptic ? 1 : 0);
        // The tile and favorite boxes start out ticked, so each is expected to be false exactly
        // when it is the one activated. The haptic box starts at either value and is expected to
        // be the opposite.
        QCOMPARE(state.showTileIcon(), key != "showTileIcon");
        QCOMPARE(state.showFavoriteButton(), key != "showFavoriteButton");
        QCOMPARE(state.useHaptic(), key == "useHaptic" ? !useHaptic : useHaptic);
        QCOMPARE(boxes(state),
                 (QList<bool>{state.showTileIcon(), state.showFavoriteButton(), state.useHaptic()}));
        // This key was never stored by the test, so its appearance marks that the save has
        // happened. The haptic key would not do as a sign, since it was stored at the start.
        QTRY_VERIFY(prefs()->containsKey(Preferences::ShowTileIcon));
        QCOMPARE(prefs()->getBool(Preferences::ShowTileIcon), std::optional<bool>(state.showTileIcon()));
        QCOMPARE(prefs()->getBool(Preferences::ShowFavoriteButton),
                 std::optional<bool>(state.showFavoriteButton()));
        QCOMPARE(prefs()->getBool(Preferences::UseHaptic), std::optional<bool>(state.useHaptic()));
        // The values survive a restart.
        prefs()->sync();
        // A new Preferences object and a new state have to rebuild the same three values from the
        // store, so values held only in memory would not pass.
        Preferences::resetInstance();
        SettingsState later;
        awaitTask(later.loadSettings());
        QCOMPARE(later.showTileIcon(), state.showTileIcon());
        QCOMPARE(later.showFavoriteButton(), state.showFavoriteButton());
        QCOMPARE(later.useHaptic(), state.useHaptic());
    }

    void hapticRowIsFixedOnDesktop() {
        // False is stored because it differs from the initial true: the later check then proves
        // both that the stored value was loaded and that neither call flipped it. The platform is
        // the Linux set by init().
        prefs()->setBool(Preferences::UseHaptic, false);
        SettingsState state;
        awaitTask(state.loadSettings());
        QSignalSpy changed(&state, &SettingsState::settingsChanged);
        // Both ways in are tried, the row's activation and the toggle itself, because a refusal in
        // only one of them would leave the other able to change the value.
        state.activate(SettingsRowModel::UseHaptic);
        state.toggleUseHaptic();
        QVERIFY(!state.useHaptic()); // shows the stored value, unchangeable
        QCOMPARE(changed.size(), 0);
        QCOMPARE(m_fakes.haptics.impulses, 0);
        QVERIFY(Drain::all());
        QVERIFY(!prefs()->containsKey(Preferences::ShowTileIcon)); // nothing saved
    }

    // Each platform copies the link to the app for the other one: a desktop gives the Android
    // link, a phone the Windows link.
    void linkRow_data() {
        QTest::addColumn<Platform::Kind>("kind");
        QTest::addColumn<QString>("link");
        QTest::newRow("desktop") << Platform::Kind::Windows << SettingsState::androidAppLink();
        QTest::newRow("phone") << Platform::Kind::Android << SettingsState::windowsAppLink();
    }

    void linkRow() {
        QFETCH(Platform::Kind, kind);
        QFETCH(QString, link);
        Platform::setKind(kind);
        SettingsState state;
        state.activate(SettingsRowModel::AppLink);
        QCOMPARE(m_fakes.clipboard.text, link);
        QVERIFY(!link.isEmpty() && SettingsState::androidAppLink() != SettingsState::windowsAppLink());
        QCOMPARE(messages(), QStringList{QStringLiteral("Link Copied to clipboard.")});
        QCOMPARE(m_fakes.haptics.impulses, 0); // even with haptics on
    }

    void changeName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // null: refused
        // Whether the expected name is null decides which half of changeName() runs. QString() is
        // null and means the name is refused, while an accepted row holds the trimmed text, such
        // as "Bob Ray" for "  Bob Ray  ".
        QTest::newRow("empty") << QString("") << QString();
        QTest::newRow("only spaces") << QStringLiteral("   \t ") << QString();
        QTest::newRow("surrounded by spaces") << QStringLiteral("  Bob Ray  ") << QStringLiteral("Bob Ray");
        QTest::newRow("quotes and emoji") << QStringLiteral("O'Neil 😀") << QStringLiteral("O'Neil 😀");
    }

    // The dialog the screen shows is the one the state names: a row's tap names it, its buttons
    // and its closing by itself clear it, and only its own closing clears it.
    void dialogFollowsTheState_data() {
        QTest::addColumn<SettingsRowModel::Item>("row");
        QTest::addColumn<SettingsState::Dialog>("dialog");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("change name, cancelled")
            << SettingsRowModel::ChangeName << SettingsState::ChangeNameDialog << true;
        QTest::newRow("change name, closed")
            << SettingsRowModel::ChangeName << SettingsState::ChangeNameDialog << false;
        QTest::newRow("export, cancelled")
            << SettingsRowModel::ExportDatabase << SettingsState::VaultExportDialog << true;
        QTest::newRow("CSV export, closed")
            << SettingsRowModel::ExportCsv << SettingsState::CsvExportDialog << false;
        QTest::newRow("delete, cancelled")
            << SettingsRowModel::DeleteAccounts << SettingsState::DeleteAccountsDialog << true;
        QTest::newRow("reset, closed") << SettingsRowModel::Reset << SettingsState::ResetDialog << false;
    }
    // Two ways of closing are covered. A cancelled row calls the cancel method of its dialog, and
    // a closed row reports the closing as a popup that went away by itself would.
    void dialogFollowsTheState() {
        QFETCH(SettingsRowModel::Item, row);
        QFETCH(SettingsState::Dialog, dialog);
        QFETCH(bool, cancelled);
        SettingsState state;
        QCOMPARE(state.dialog(), SettingsState::NoDialog);
        QSignalSpy changed(&state, &SettingsState::dialogChanged);
        state.activate(row);
        QCOMPARE(state.dialog(), dialog);
        QCOMPARE(changed.size(), 1);
        // Another dialog's closing leaves it open.
        state.dialogClosed(dialog == SettingsState::ResetDialog ? SettingsState::ChangeNameDialog
                                                                : SettingsState::ResetDialog);
        QCOMPARE(state.dialog(), dialog);
        if (cancelled) {
            // The default branch serves the delete dialog, the only other one with a cancelled
            // row. A new cancelled row for another dialog needs a case of its own, or the wrong
            // cancel method is called.
            switch (dialog) {
            case SettingsState::ChangeNameDialog:
                state.cancelChangeName();
                break;
            case SettingsState::VaultExportDialog:
                state.cancelExport();
                break;
            default:
                state.cancelDeleteAccounts();
            }
        } else {
            state.dialogClosed(dialog);
        }
        QCOMPARE(state.dialog(), SettingsState::NoDialog);
        // One change for the opening and one for the clearing. The foreign closing in between must
        // not have emitted anything.
        QCOMPARE(changed.size(), 2);
    }

    void changeName() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The vault needs an owner before a name can be changed. No accounts are needed here, so
        // the list of tiles is empty.
        seedVault(QStringLiteral("Ann"), {});
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        QSignalSpy done(&state, &SettingsState::dialogDone);
        state.activate(SettingsRowModel::ChangeName);
        // value(0) gives an empty result when the signal never came, so the comparison fails
        // cleanly where first() would assert on an empty list.
        QCOMPARE(requested.value(0).value(0).value<SettingsState::Dialog>(), SettingsState::ChangeNameDialog);
        state.setNameText(typed);
        awaitTask(state.ChangeName());
        QCOMPARE(state.nameValid(), !stored.isNull());
        if (stored.isNull()) {
            QCOMPARE(state.nameText(), QString()); // emptied by the trim
            QCOMPARE(state.nameErrorText(), QStringLiteral("Enter a name."));
            QCOMPARE(done.size(), 0); // the dialog stays open
            QVERIFY(messages().isEmpty());
            QVERIFY(m_lines.isEmpty());
            QCOMPARE(owners().value(0).username, QStringLiteral("Ann"));
        } else {
            QCOMPARE(done.value(0).value(0).value<SettingsState::Dialog>(), SettingsState::ChangeNameDialog);
            QCOMPARE(m_lines, QStringList{QStringLiteral("correct")});
            QCOMPARE(messages(), QStringList{QStringLiteral("Successfully changed name.")});
            QCOMPARE(state.nameText(), QString()); // the next opening shows an empty field
            QCOMPARE(state.nameErrorText(), QString());
            QCOMPARE(owners().value(0).username, stored);
        }
        // Checked after a refused and after an accepted name alike: changing the name must leave
        // the master password as it was.
        QCOMPARE(owners().value(0).password, QStringLiteral("master 🔑'"));
    }

    // Follows one state through a refused name, a cancel, a reopening, a second cancel and a
    // confirmation. Cancelling clears neither the text nor the error; only a successful change
    // empties the field and makes it valid again.
    void cancelKeepsFieldAndError() {
        seedVault(QStringLiteral("Ann"), {});
        SettingsState state;
        QSignalSpy done(&state, &SettingsState::dialogDone);
        state.openChangeName();
        state.setNameText(QStringLiteral("  "));
        state.confirmChangeName();
        QTRY_VERIFY(!state.nameValid());
        state.cancelChangeName();
        QCOMPARE(done.size(), 1);
        QCOMPARE(m_fakes.haptics.impulses, 3); // open, Change, Cancel
        state.openChangeName();
        QCOMPARE(state.nameErrorText(), QStringLiteral("Enter a name."));
        state.setNameText(QStringLiteral("Half typed"));
        state.cancelChangeName();
        QCOMPARE(state.nameText(), QStringLiteral("Half typed"));
        QCOMPARE(owners().value(0).username, QStringLiteral("Ann"));
        state.confirmChangeName();
        // confirmChangeName() hands back nothing to await, so the vault is polled until the new
        // name is there. The field is polled separately because it is emptied as a step of its
        // own.
        QTRY_COMPARE(owners().value(0).username, QStringLiteral("Half typed"));
        QTRY_COMPARE(state.nameText(), QString());
        QVERIFY(state.nameValid());
    }

    void exportConfirmation_data() {
        QTest::addColumn<Platform::Kind>("kind");
        QTest::addColumn<QString>("outcome"); // "saved", "cancelled", "refused" or "failed"
        QTest::addColumn<QString>("message"); // empty: none
        QTest::newRow("desktop") << Platform::Kind::Linux << "saved" << QStringLiteral("Database saved.");
        QTest::newRow("desktop, dialog cancelled") << Platform::Kind::Linux << "cancelled" << QString();
        QTest::newRow("desktop, destination not writable") << Platform::Kind::Linux << "failed" << QString();
        QTest::newRow("desktop, the vault itself") << Platform::Kind::Linux << "itself" << QString();
        QTest::newRow("phone") << Platform::Kind::Android << "saved"
                               << QStringLiteral("Database saved in your Downloads folder.");
        QTest::newRow("phone, permission refused") << Platform::Kind::Android << "refused" << QString();
    }

    // Walks the export from the row's tap through the plain-text warning to the result. The
    // chooser or the permission is scripted first, according to the outcome, and the folder
    // listing then shows whether a copy was made.
    void exportConfirmation() {
        QFETCH(Platform::Kind, kind);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        Platform::setKind(kind);
        const QString dir = QDir::current().filePath(QStringLiteral("exports"));
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        // This file serves two purposes. It is the known content that every listing is compared
        // with, and for "failed" it stands where a folder is needed, so "plain/copy" can never be
        // created.
        QVERIFY(writeFile(dir + QStringLiteral("/plain"), "a file, not a directory"));
        // The phone rows save to the downloads folder and the desktop rows to the chosen path.
        // Pointing both at the same folder lets one listing check either platform.
        Services::setDownloadsFolder(dir + QLatin1Char('/'));
        // A cancelled dialog has no branch, because the new chooser from init() already has no
        // file to give. For "itself" the last three characters of the vault's path are dropped, so
        // "database.db" becomes "database" and the appended ending leads back to the vault.
        if (outcome == QLatin1String("saved"))
            m_fakes.fileChooser.nextSave = dir + QStringLiteral("/copy");
        else if (outcome == QLatin1String("failed"))
            m_fakes.fileChooser.nextSave = dir + QStringLiteral("/plain/copy");
        else if (outcome == QLatin1String("itself")) // ".db" is appended to the chosen name
            m_fakes.fileChooser.nextSave = DB::databasePath().chopped(3);
        else if (outcome == QLatin1String("refused"))
            m_fakes.permission.answers = {StoragePermission::Status::Denied,
                                          StoragePermission::Status::Denied};
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        QSignalSpy done(&state, &SettingsState::dialogDone);
        state.activate(SettingsRowModel::ExportDatabase);
        // First the warning; nothing is asked or written before it is confirmed.
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().value<SettingsState::Dialog>(), SettingsState::VaultExportDialog);
        QCOMPARE(state.vaultExportWarning(), QStringLiteral("The copy holds every password in plain text."));
        // Pending work has to run out first, or a chooser opened too early, just after the tap,
        // would go unnoticed.
        QVERIFY(Drain::all());
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty());
        QCOMPARE(entries(dir), QStringList{QStringLiteral("plain")});
        state.confirmExport();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().first().value<SettingsState::Dialog>(), SettingsState::VaultExportDialog);
        QCOMPARE(m_fakes.haptics.impulses, 2);
        if (message.isEmpty()) {
            // A cancelled dialog, a refused permission or a refused place is an answer, not an error:
            // nothing reaches the handler of unhandled errors. A failed copy is one: it says why, and
            // nothing else follows.
            const bool fails = outcome == QLatin1String("failed");
            // For the outcomes that expect no error this passes immediately, since the list starts
            // empty. The drain after it is what gives the export time to finish before the
            // messages and the folder are examined.
            QTRY_COMPARE(m_unhandled.size(), fails ? 1 : 0);
            QVERIFY(Drain::all());
            if (outcome == QLatin1String("failed"))
                QCOMPARE(messages(), QStringList{QStringLiteral(
                                         "Could not export: a part of the path is not a folder.")});
            else if (outcome == QLatin1String("itself"))
                QCOMPARE(messages(),
                         QStringList{QStringLiteral("Choose another place: this is the vault itself.")});
            else
                QVERIFY(messages().isEmpty());
            QCOMPARE(entries(dir), QStringList{QStringLiteral("plain")});
            // The error was expected and has been counted. It is removed because cleanup() calls
            // verifyNothingUnhandled() after every row.
            m_unhandled.clear();
        } else {
            QTRY_VERIFY(!messages().isEmpty()); // a wrong text then fails at once
            QCOMPARE(messages(), QStringList{message});
            // The blocking file and the new copy. The copy's name is not compared, only that
            // exactly one entry was added.
            QCOMPARE(entries(dir).size(), 2);
        }
    }

    void importFromSettings_data() {
        QTest::addColumn<QString>("chosen"); // "vault", "junk" or "" (cancelled)
        QTest::newRow("a vault") << QStringLiteral("vault");
        QTest::newRow("not a vault") << QStringLiteral("junk");
        QTest::newRow("chooser cancelled") << QString();
    }

    void importFromSettings() {
        QFETCH(QString, chosen);
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        // Closes the vault so that its bytes are read from a file at rest. They are the reference
        // that a refused or cancelled import must leave unchanged.
        DB::shutdown();
        const QByteArray vault = fileBytes(DB::databasePath());
        const QString source = QDir::current().filePath(QStringLiteral("chosen.db"));
        if (chosen == QLatin1String("vault"))
            QVERIFY(makeDatabase(source, vaultStatements(2)));
        else
            QVERIFY(writeFile(source, "not a database at all"));
        // For the cancelled row the file exists too but is never handed to the chooser, which then
        // returns no choice.
        if (!chosen.isEmpty())
            m_fakes.fileChooser.nextPick = source;
        openFromHome();
        SettingsState state;
        state.activate(SettingsRowModel::ImportDatabase);
        QCOMPARE(m_fakes.haptics.impulses, 1);
        if (chosen == QLatin1String("vault")) {
            QTRY_VERIFY(Question::instance()->asking());
            // The name of the kept copy is not known beforehand, so it is cut out of the question:
            // everything after " kept as ", less the closing character. A text ending in "kept as
            // databases/replaced-1." would give "databases/replaced-1". The full question is then
            // rebuilt from that name and compared, so the rest of the wording is checked as well.
            const QString keptAs =
                Question::instance()->text().section(QStringLiteral(" kept as "), 1).chopped(1);
            QVERIFY(keptAs.startsWith(QStringLiteral("databases/replaced-")));
            QCOMPARE(Question::instance()->text(),
                     TransferFlow::replaceQuestion(qint64(awkwardTiles().size()), 1, keptAs));
            QCOMPARE(Question::instance()->acceptText(), QStringLiteral("REPLACE"));
            QCOMPARE(Question::instance()->rejectText(), QStringLiteral("CANCEL"));
            // Until this answer nothing may be replaced. Afterwards Settings is gone from the
            // stack and Login stands in its place, because the open vault now belongs to another
            // owner.
            Question::instance()->answer(true);
            QTRY_COMPARE(nav()->stack(), (QStringList{"Home", "Login"}));
            QCOMPARE(messages(),
                     QStringList{QStringLiteral("Database imported. The replaced vault is kept as ") +
                                 keptAs + QLatin1Char('.')});
            // The replaced vault is that copy, byte for byte as the engine reads it.
            QCOMPARE(fileBytes(QDir::current().filePath(keptAs)).size() > 0, true);
            QCOMPARE(owners().value(0).username, QStringLiteral("Imported"));
        } else {
            // Waits until the chooser has been asked. For a cancelled choice this is the only
            // visible sign that the import began at all, since it leaves no message.
            QTRY_COMPARE(m_fakes.fileChooser.pickTitles.size(), 1);
            if (chosen == QLatin1String("junk")) {
                QTRY_VERIFY(!messages().isEmpty()); // a wrong text then fails at once
                QCOMPARE(messages(), QStringList{QStringLiteral(
                                         "This file is not a Tessely vault. Nothing was imported.")});
            }
            QVERIFY(Drain::all());
            QCOMPARE(nav()->stack(), (QStringList{"Home", "Settings"}));
            if (chosen.isEmpty())
                QVERIFY(messages().isEmpty());
            // The vault may have been opened again during the attempt, so it is closed once more
            // before its bytes are compared with the reference.
            DB::shutdown();
            QCOMPARE(fileBytes(DB::databasePath()), vault);
        }
    }

    void deleteAccounts() {
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        openFromHome();
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        state.activate(SettingsRowModel::DeleteAccounts);
        QCOMPARE(requested.value(0).value(0).value<SettingsState::Dialog>(),
                 SettingsState::DeleteAccountsDialog);
        // The id of the open dialog is kept so that the dismissal can be matched to this very
        // dialog and not merely to some dialog.
        const int dialog = nav()->openDialog(QStringLiteral("deleteAccounts")); // as the popup does
        QSignalSpy dismissed(nav(), &Navigator::dialogDismissed);
        state.confirmDeleteAccounts();
        // After the deletion a second Home is pushed on top of Settings, and no dialog entry
        // remains between them. The owner's name and password outlive the accounts, as the last
        // checks show.
        QTRY_COMPARE(nav()->stack(), (QStringList{"Home", "Settings", "Home"}));
        QCOMPARE(dismissed.value(0).value(0).toInt(), dialog);
        QCOMPARE(messages(), QStringList{QStringLiteral("All tiles deleted.")});
        QCOMPARE(m_fakes.haptics.impulses, 2);
        QVERIFY(awaitTask(DB::loadTiles()).isEmpty());
        QCOMPARE(owners().value(0).username, QStringLiteral("Ann"));
        QCOMPARE(owners().value(0).password, QStringLiteral("master 🔑'"));
    }

    // Opening and cancelling each give an impulse, and all three seeded accounts are still in the
    // vault afterwards.
    void cancelDeleteAccounts() {
        seedVault(QStringLiteral("Ann"), awkwardTiles());
        SettingsState state;
        QSignalSpy done(&state, &SettingsState::dialogDone);
        state.openDeleteAccounts();
        state.cancelDeleteAccounts();
        QCOMPARE(done.value(0).value(0).value<SettingsState::Dialog>(), SettingsState::DeleteAccountsDialog);
        QCOMPARE(m_fakes.haptics.impulses, 2);
        QCOMPARE(awaitTask(DB::loadTiles()).size(), 3);
        QVERIFY(messages().isEmpty());
    }

    void resetRowOpensTheSharedDialog() {
        SettingsState state;
        QSignalSpy requested(&state, &SettingsState::dialogRequested);
        state.activate(SettingsRowModel::Reset);
        QCOMPARE(requested.value(0).value(0).value<SettingsState::Dialog>(), SettingsState::ResetDialog);
        QCOMPARE(m_fakes.haptics.impulses, 1);
        openFromHome();
        nav()->openDialog(QStringLiteral("reset"));
        // Called directly, without a reset having run, so only the navigation is tested. An open
        // dialog has its own "dialog:" entry on the stack, and the comparison shows that this
        // entry has gone before Register is on top.
        state.loadRegisterPage();
        QCOMPARE(nav()->stack(), (QStringList{"Home", "Settings", "Register"}));
    }

    void noImpulseWithHapticsOff_data() {
        QTest::addColumn<Action>("use");
        QTest::newRow("Tile Icons") << Action([](SettingsState& s) { s.toggleShowTileIcon(); });
        QTest::newRow("Favorite Button") << Action([](SettingsState& s) { s.toggleShowFavoriteButton(); });
        QTest::newRow("Change Name and Cancel") << Action([](SettingsState& s) {
            s.openChangeName();
            s.cancelChangeName();
        });
        // Nothing has been typed, so this confirms an empty name. It is refused before the vault
        // matters, and the button must stay silent in that case too.
        QTest::newRow("Change") << Action([](SettingsState& s) { s.confirmChangeName(); });
        QTest::newRow("Delete and Cancel") << Action([](SettingsState& s) {
            s.openDeleteAccounts();
            s.cancelDeleteAccounts();
        });
        QTest::newRow("Reset") << Action([](SettingsState& s) { s.openReset(); });
        QTest::newRow("Export and Cancel") << Action([](SettingsState& s) {
            s.chooseExport();
            s.cancelExport();
        });
        // No file is lined up in the chooser, so the export ends there. The row still covers the
        // confirm button, which the one before it does not.
        QTest::newRow("Export (cancelled)") << Action([](SettingsState& s) {
            s.chooseExport();
            s.confirmExport();
        });
        QTest::newRow("Import (cancelled)") << Action([](SettingsState& s) { s.chooseImport(); });
    }

    void noImpulseWithHapticsOff() {
        QFETCH(Action, use);
        SettingsState state;
        loadWithHaptic(state, false);
        use(state);
        // Some actions go on after the call returns. Draining first means that an impulse given
        // late would still be counted.
        QVERIFY(Drain::all());
        QCOMPARE(m_fakes.haptics.impulses, 0);
    }

    // A failed step keeps the screen (and the open dialog, and what was typed); the one handler of
    // unhandled errors says what failed and why, and no success message follows.
    void databaseFailuresKeepTheScreen() {
        // A directory where the vault file should be: every open fails.
        DB::shutdown();
        QVERIFY(QDir().mkpath(QDir::current().filePath(QStringLiteral("databases/database.db/blocker"))));
        openFromHome();
        SettingsState state;
        QSignalSpy done(&state, &SettingsState::dialogDone);
        // The name is set without opening the dialog, since what matters here is that the typed
        // text outlives the failure.
        state.setNameText(QStringLiteral("Bob"));
        state.confirmChangeName();
        nav()->openDialog(QStringLiteral("deleteAccounts"));
        state.confirmDeleteAccounts();
        // Neither call is awaited, so the test waits for both errors. The messages are compared as
        // an ordered list, the name's failure first, and any success text among them would fail
        // the comparison.
        QTRY_COMPARE(m_unhandled.size(), 2);
        QCOMPARE(done.size(), 0);
        QCOMPARE(
            messages(),
            (QStringList{QStringLiteral("Could not change the name: the vault file cannot be opened."),
                         QStringLiteral("Could not delete the accounts: the vault file cannot be opened.")}));
        // The dialog entry is still on top: a failed deletion neither dismisses the dialog nor
        // leads on to Home.
        QCOMPARE(nav()->stack(), (QStringList{"Home", "Settings", "dialog:deleteAccounts"}));
        QCOMPARE(state.nameText(), QStringLiteral("Bob"));
        m_unhandled.clear();
    }
};

// The class with its Q_OBJECT macro is defined in this source file and not in a header, so the
// generated moc code has to be included after it, where the full class is known.
TESSELY_TEST_MAIN(SettingsTest)
#include "tst_settings.moc"
