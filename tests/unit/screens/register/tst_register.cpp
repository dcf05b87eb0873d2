/*
 * Drives RegisterState through validation, saving, startup routing, import, password generation
 * and haptics, and checks what reaches the navigation stack, the preferences, the vault database
 * and the captured progress lines. init() gives each test a reset fixture with Register as the
 * root screen; a test then seeds an owner or preferences before it loads the state, because load()
 * decides from them. Asynchronous work is waited for with awaitTask, the QTRY_ macros or
 * Drain::all(), or held back on purpose by blocking the database worker. cleanup() checks for
 * unhandled errors, so a test that provokes one must clear m_unhandled itself.
 */
#include "Drain.h"
#include "FakeServices.h"
#include "ScreenFixture.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "domain/generator/PasswordGenerator.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "models/vault/DbWorker.h"
#include "platform/services/Platform.h"
#include "screens/login/LoginState.h"
#include "screens/register/RegisterState.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Compared whole against entries of m_lines, so the number of dashes must match what the state
// prints.
const QString sep = QStringLiteral("----------------------");

// Holds the database worker until the gate is released: operations posted meanwhile wait behind it,
// so a test can act while a screen is still waiting for its answer.
std::shared_ptr<QSemaphore> holdDatabase() {
    // The semaphore starts without permits, so acquire() blocks until the test calls release().
    // Caller and posted lambda share ownership, which keeps it alive whichever of them lets go
    // last.
    auto gate = std::make_shared<QSemaphore>();
    // Seed and await database work before calling this: an awaitTask on the database while the
    // gate is held would wait for a release that the blocked test can no longer give.
    DbWorker::postWithoutOpening<void>([gate](DbConnection&) { gate->acquire(); });
    return gate;
}

// EmptyPassword is a stored row that still does not count as a registered owner: routing keeps
// Register open for it, exactly as for None.
enum class Owner { None, EmptyPassword, Present };
// Absent is kept apart from True because load() writes the preference only when it is missing,
// though both end with haptics on.
enum class HapticPref { Absent, True, False };
} // namespace

// Lets QFETCH and addColumn carry the enums. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(HapticPref)

class RegisterTest : public QObject, public ScreenFixture {
    Q_OBJECT

    void seedOwner(const QString& name, const QString& password) {
        // Goes straight to the database and past the form's validation, which is how a row with an
        // empty password can be created at all.
        User owner;
        owner.username = name;
        owner.password = password;
        awaitTask(DB::createUser(owner));
    }
    QList<User> owners() { return awaitTask(DB::loadUser()); }
    // Only sets the texts; no validation runs until validate() or submit() is called.
    void fill(RegisterState& state, const QString& name, const QString& password, const QString& confirm) {
        state.setNameText(name);
        state.setPasswordText(password);
        state.setConfirmText(confirm);
    }

private slots:
    void initTestCase() { installFixture(); }

    // Qt Test calls this before every test function and again before every data row, so rows do
    // not inherit each other's screens or picks.
    void init() {
        resetFixture();
        Platform::resetKind();
        // With Register as the sole screen, a later stack of just "Login" proves that Register was
        // replaced and not covered.
        nav()->setRoot(Screens::Register);
        // Without a next pick the fake chooser behaves as if the user had cancelled.
        m_fakes.fileChooser.nextPick.reset();
        m_fakes.fileChooser.pickTitles.clear();
    }

    void cleanup() { verifyNothingUnhandled(); }

    // Valid here means that no error is shown: an untouched form counts as valid although its
    // empty name would fail validate().
    void startsEmptyAndValid() {
        RegisterState state;
        QCOMPARE(state.nameText(), QString());
        QCOMPARE(state.passwordText(), QString());
        QCOMPARE(state.confirmText(), QString());
        QVERIFY(state.nameValid());
        QVERIFY(state.passwordValid());
        QCOMPARE(state.nameErrorText(), QString());
        QCOMPARE(state.passwordErrorText(), QString());
        QVERIFY(state.passwordHidden());
        // Haptics are on before any preference has been read; load() may turn them off later.
        QVERIFY(state.useHaptic());
        QVERIFY(!state.generatorVisible());
        QCOMPARE(state.nameMaximumLength(), 16);
        QCOMPARE(state.passwordMaximumLength(), 32);
        // Every new screen starts the generator at its defaults.
        QCOMPARE(state.generator()->passwordLength(), 6.0);
        QVERIFY(state.generator()->includeUppercase());
        QVERIFY(!state.generator()->includeNumbers());
        QVERIFY(!state.generator()->includeSymbols());
    }

    // An empty error column means the field is expected to be valid. The two After columns hold
    // the texts once trimming has been written back.
    void validate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QString>("passwordAfter");

        // These are compared word for word with the state's messages. errorsStayUntilTheNextSave
        // repeats two of them, so a new wording has to be changed there too.
        const QString noName = QStringLiteral("Enter a name.");
        const QString noPassword = QStringLiteral("Enter a password.");
        const QString tooShort = QStringLiteral("Use 3 characters or more for your password.");
        const QString mismatch = QStringLiteral("Passwords dont match.");
        // clang-format off
        QTest::newRow("valid") << "Ann" << "abc123" << "abc123" << "" << "" << "Ann" << "abc123";
        // The minimum is inclusive: 3 passes, while the rows with 1 and 2 characters give the
        // length error.
        QTest::newRow("three characters is enough") << "Ann" << "abc" << "abc" << "" << "" << "Ann" << "abc";
        QTest::newRow("empty name") << "" << "abc" << "abc" << noName << "" << "" << "abc";
        QTest::newRow("spaces-only name") << "    " << "abc" << "abc" << noName << "" << "" << "abc";
        QTest::newRow("empty password") << "Ann" << "" << "" << "" << noPassword << "Ann" << "";
        // Three spaces would satisfy the minimum if counted raw. Trimming comes first, leaves
        // nothing, and so gives the empty error instead of the length error.
        QTest::newRow("spaces-only password") << "Ann" << "   " << "   " << "" << noPassword << "Ann" << "";
        // The empty check also comes before the comparison, so a typed confirmation does not turn
        // this into a mismatch.
        QTest::newRow("empty password, confirmation typed") << "Ann" << "" << "abc" << "" << noPassword << "Ann" << "";
        QTest::newRow("one character") << "Ann" << "a" << "a" << "" << tooShort << "Ann" << "a";
        QTest::newRow("two characters") << "Ann" << "ab" << "ab" << "" << tooShort << "Ann" << "ab";
        // Five characters as typed, two after trimming: the length is taken from the trimmed text.
        QTest::newRow("two characters after trimming") << "Ann" << " ab  " << " ab  " << "" << tooShort << "Ann" << "ab";
        // Each emoji takes two UTF-16 units, so QString::size() is 4 here. The row passes only if
        // the length counts visible characters, which gives 2.
        QTest::newRow("two emoji are two characters") << "Ann" << "😀😀" << "😀😀" << "" << tooShort << "Ann" << "😀😀";
        // Each letter is followed by a combining mark: four code points, but two characters on
        // screen, so still one short of the minimum.
        QTest::newRow("two letters with marks") << "Ann" << "e\u0301o\u0308" << "e\u0301o\u0308" << "" << tooShort << "Ann"
                                                << "e\u0301o\u0308";
        // The flag is a pair of code points that counts as one character, which makes three in all
        // and just meets the minimum.
        QTest::newRow("three emoji are enough") << "Ann" << "😀🇫🇷🔑" << "😀🇫🇷🔑" << "" << "" << "Ann" << "😀🇫🇷🔑";
        // 32 keys are 64 UTF-16 units. The text must neither be cut nor rejected, so a limit of 32
        // applied to QString::size() would break this row.
        QTest::newRow("32 emoji fit") << "😀" << QStringLiteral("🔑").repeated(32) << QStringLiteral("🔑").repeated(32) << ""
                                      << "" << "😀" << QStringLiteral("🔑").repeated(32);
        // One message is shown per field, and length is checked before equality: "ab" against
        // "xyz" fails both and reports the length.
        QTest::newRow("short wins over mismatch") << "Ann" << "ab" << "xyz" << "" << tooShort << "Ann" << "ab";
        QTest::newRow("one character differs") << "Ann" << "abcd" << "abce" << "" << mismatch << "Ann" << "abcd";
        QTest::newRow("other case") << "Ann" << "abcd" << "ABCD" << "" << mismatch << "Ann" << "abcd";
        // Trimming touches the ends only. The inner space stays part of the password and takes
        // part in the comparison.
        QTest::newRow("inner space differs") << "Ann" << "ab cd" << "abcd" << "" << mismatch << "Ann" << "ab cd";
        QTest::newRow("empty confirmation") << "Ann" << "abcd" << "" << "" << mismatch << "Ann" << "abcd";
        // Password and confirmation are trimmed separately before they are compared, so "\tabcd "
        // and " abcd\t\t" match. The space inside "Ann Lee" survives.
        QTest::newRow("ends trimmed on all sides") << "  Ann Lee " << "\tabcd " << " abcd\t\t" << "" << "" << "Ann Lee" << "abcd";
        // A bad name does not end the check early; the password is judged as well and both errors
        // appear together.
        QTest::newRow("both errors: empty name, short password") << "" << "ab" << "ab" << noName << tooShort << "" << "ab";
        QTest::newRow("both errors: blank name, blank password") << "  " << "  " << "" << noName << noPassword << "" << "";
        QTest::newRow("both errors: blank name, mismatch") << " " << "abcd" << "abc" << noName << mismatch << "" << "abcd";
        // clang-format on
    }

    void validate() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, nameError);
        QFETCH(QString, passwordError);
        QFETCH(QString, nameAfter);
        QFETCH(QString, passwordAfter);

        RegisterState state;
        fill(state, name, password, confirm);
        // Created after fill(), so that only signals from validate() itself are counted.
        QSignalSpy validation(&state, &RegisterState::validationChanged);
        state.validate();

        // One signal covers both fields, also when both turn invalid, and it is sent even when
        // nothing is wrong.
        QCOMPARE(validation.count(), 1);
        QCOMPARE(state.nameValid(), nameError.isEmpty());
        QCOMPARE(state.passwordValid(), passwordError.isEmpty());
        QCOMPARE(state.nameErrorText(), nameError);
        QCOMPARE(state.passwordErrorText(), passwordError);
        // passwordError() is compared only in the invalid rows; for a valid password the
        // expectation rests on passwordErrorText() being empty.
        if (!passwordError.isEmpty())
            QCOMPARE(state.passwordError(), passwordError);
        // The trimmed texts are written back; the confirmation stays as typed.
        QCOMPARE(state.nameText(), nameAfter);
        QCOMPARE(state.passwordText(), passwordAfter);
        QCOMPARE(state.confirmText(), confirm);
    }

    void errorsStayUntilTheNextSave() {
        RegisterState state;
        fill(state, QString(), QStringLiteral("ab"), QStringLiteral("ab"));
        // The errors are read straight after the call without waiting, so submit() has to validate
        // before it returns.
        state.submit();
        QCOMPARE(state.nameErrorText(), QStringLiteral("Enter a name."));
        QCOMPARE(state.passwordErrorText(), QStringLiteral("Use 3 characters or more for your password."));

        // Typing a valid form does not clear the errors; only the next Save does.
        fill(state, QStringLiteral("Ann"), QStringLiteral("abcd"), QStringLiteral("abcd"));
        QCOMPARE(state.nameErrorText(), QStringLiteral("Enter a name."));
        QCOMPARE(state.passwordErrorText(), QStringLiteral("Use 3 characters or more for your password."));

        state.submit();
        QCOMPARE(state.nameErrorText(), QString());
        QCOMPARE(state.passwordErrorText(), QString());
        // Saving and the routing after it run asynchronously, so the stack is polled, unlike the
        // error texts above.
        QTRY_COMPARE(nav()->stack(), QStringList{QStringLiteral("Login")});
    }

    void invalidSaveStoresNothing() {
        RegisterState state;
        fill(state, QStringLiteral("Ann"), QStringLiteral("abcd"), QStringLiteral("abce"));
        state.submit();
        // Lets pending work finish first. Without this the checks below could pass merely because
        // a wrongly started save had not got far enough yet.
        QVERIFY(Drain::all());
        QVERIFY(!m_lines.contains(QStringLiteral("REGISTER SAVING DATA")));
        QVERIFY(owners().isEmpty());
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Register")});
    }

    // toLogin follows from the owner alone and useHaptic from the preference alone; the rows
    // combine them to show that neither affects the other.
    void routing_data() {
        QTest::addColumn<Owner>("owner");
        QTest::addColumn<HapticPref>("haptic");
        QTest::addColumn<bool>("toLogin");
        QTest::addColumn<bool>("useHaptic");

        QTest::newRow("no owner, fresh preferences") << Owner::None << HapticPref::Absent << false << true;
        QTest::newRow("no owner, haptics off") << Owner::None << HapticPref::False << false << false;
        // A row exists in the vault, yet the screen stays on Register, because an owner without a
        // password cannot be sent to log in.
        QTest::newRow("owner with empty password")
            << Owner::EmptyPassword << HapticPref::Absent << false << true;
        QTest::newRow("owner present") << Owner::Present << HapticPref::Absent << true << true;
        QTest::newRow("owner present, haptics on") << Owner::Present << HapticPref::True << true << true;
        QTest::newRow("owner present, haptics off") << Owner::Present << HapticPref::False << true << false;
    }

    void routing() {
        QFETCH(Owner, owner);
        QFETCH(HapticPref, haptic);
        QFETCH(bool, toLogin);
        QFETCH(bool, useHaptic);

        if (owner != Owner::None)
            seedOwner(QStringLiteral("Ann"), owner == Owner::Present ? QStringLiteral("pw1") : QString());
        Preferences* store = prefs();
        store->setBool(Preferences::TileEditing, true);
        if (haptic != HapticPref::Absent)
            store->setBool(Preferences::UseHaptic, haptic == HapticPref::True);

        // The second round loads again over what the first one stored. In the Absent rows, round
        // one writes UseHaptic as true and round two finds it present; both must give the same
        // result.
        for (int round = 0; round < 2; ++round) {
            // The first round may have replaced Register with Login, so the starting stack is
            // restored.
            nav()->setRoot(Screens::Register);
            m_lines.clear();
            // Set back to true each round, since the previous load left it false and the write
            // could not be noticed otherwise.
            store->setBool(Preferences::TileEditing, true);
            RegisterState state;
            awaitTask(state.load());

            QCOMPARE(nav()->stack(),
                     QStringList{toLogin ? QStringLiteral("Login") : QStringLiteral("Register")});
            // With an owner the log has four lines: heading, separator, "Loading login screen",
            // separator. Without one the third is missing and the two separators follow each
            // other.
            QStringList expected{QStringLiteral("REGISTER LOADING DEFAULT SETTINGS"), sep};
            if (toLogin)
                expected << QStringLiteral("Loading login screen");
            expected << sep;
            QCOMPARE(m_lines, expected);
            // TileEditing is written false on every load; UseHaptic is written only when absent.
            QCOMPARE(store->getBool(Preferences::TileEditing), std::optional<bool>(false));
            QCOMPARE(store->getBool(Preferences::UseHaptic), std::optional<bool>(useHaptic));
            QCOMPARE(state.useHaptic(), useHaptic);
        }
        // The owner's password must not end up in the progress log.
        QVERIFY(!m_lines.join('\n').contains(QStringLiteral("pw1")));
        QVERIFY(Messenger::instance()->history().isEmpty());
    }

    void preferenceWritesReachStorage() {
        RegisterState state;
        awaitTask(state.load());
        // Order matters: sync() puts the values into storage before the instance is dropped, and
        // the next prefs() call then has to read them back from there.
        prefs()->sync();
        Preferences::resetInstance();
        Preferences* reloaded = prefs();
        QCOMPARE(reloaded->getBool(Preferences::UseHaptic), std::optional<bool>(true));
        QCOMPARE(reloaded->getBool(Preferences::TileEditing), std::optional<bool>(false));
        // load() must not create keys for settings it has no business with; the two checked above
        // are the ones it writes.
        QVERIFY(!reloaded->containsKey(Preferences::ShowTileIcon));
        QVERIFY(!reloaded->containsKey(Preferences::ShowFavoriteButton));
    }

    void initStateDoesNotWait() {
        seedOwner(QStringLiteral("Ann"), QStringLiteral("pw1"));
        RegisterState state;
        // Taken after seeding, which needs the worker, and before initState(), whose database
        // question must get stuck behind it.
        auto gate = holdDatabase();
        state.initState();
        // Creation does not wait for the database: the screen stands until the answer comes.
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Register")});
        gate->release();
        QTRY_COMPARE(nav()->stack(), QStringList{QStringLiteral("Login")});
    }

    void registeringLeadsToLoginAndTheNewPasswordOpensHome() {
        RegisterState state;
        awaitTask(state.load());
        // Drops the lines of the first load, which found no owner and stayed here, so the
        // comparison below starts with the save.
        m_lines.clear();
        fill(state, QStringLiteral("  Ann "), QStringLiteral(" s3cret "), QStringLiteral("s3cret"));
        state.submit();
        QTRY_COMPARE(nav()->stack(), QStringList{QStringLiteral("Login")});
        // Reaching Login is not the end of the log, as the load's last separator may still be due.
        // Two separators come from the save and two from the load it starts, hence 4.
        QTRY_COMPARE(m_lines.count(sep), 4);

        // saveData's lines, its closing separator before the load it started has printed anything,
        // then that load's lines.
        QCOMPARE(m_lines, (QStringList{QStringLiteral("REGISTER SAVING DATA"), sep, sep,
                                       QStringLiteral("REGISTER LOADING DEFAULT SETTINGS"), sep,
                                       QStringLiteral("Loading login screen"), sep}));
        QVERIFY(!m_lines.join('\n').contains(QStringLiteral("s3cret")));

        const QList<User> stored = owners();
        QCOMPARE(stored.size(), 1);
        // The first row of a fresh vault gets id 1.
        QCOMPARE(stored.first().id, std::optional<qint64>(1));
        QCOMPARE(stored.first().username, QStringLiteral("Ann"));
        // What is stored is the trimmed text, not the " s3cret " that was typed.
        QCOMPARE(stored.first().password, QStringLiteral("s3cret"));

        LoginState login;
        awaitTask(login.load());
        // The login side does not trim: the stored password with spaces around it leaves the stack
        // on Login, and only the exact text opens Home.
        login.fastLogin(QStringLiteral(" s3cret "));
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Login")});
        login.fastLogin(QStringLiteral("s3cret"));
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Home")});
    }

    void saveBeforeLoadFinishedWorks() {
        RegisterState state;
        // The load begun here is not awaited, so it overlaps with the save. However the two
        // interleave, the result must be a single Login screen and one owner row.
        state.initState();
        fill(state, QStringLiteral("Ann"), QStringLiteral("abc"), QStringLiteral("abc"));
        state.submit();
        QTRY_COMPARE(nav()->stack(), QStringList{QStringLiteral("Login")});
        QCOMPARE(owners().size(), 1);
    }

    void toggles() {
        RegisterState state;
        QSignalSpy hidden(&state, &RegisterState::passwordHiddenChanged);
        state.toggleHidden();
        QVERIFY(!state.passwordHidden());
        state.toggleHidden();
        QVERIFY(state.passwordHidden());
        // One change signal per toggle, so hiding and showing once makes two.
        QCOMPARE(hidden.count(), 2);

        // The generator toggle leaves the masking alone; its glyph follows the panel.
        QCOMPARE(state.generatorIconName(), QStringLiteral("apps"));
        state.toggleGenerator();
        QVERIFY(state.generatorVisible());
        QVERIFY(state.passwordHidden());
        QCOMPARE(state.generatorIconName(), QStringLiteral("close"));
        state.toggleGenerator();
        QVERIFY(!state.generatorVisible());
        QVERIFY(state.passwordHidden());
        QCOMPARE(state.generatorIconName(), QStringLiteral("apps"));
    }

    void generateFillsBothFieldsAndUnmasks() {
        RegisterState state;
        // Both password fields start with different text, so the checks below show that each was
        // overwritten.
        fill(state, QStringLiteral("Ann"), QStringLiteral("old text"), QStringLiteral("other"));
        state.toggleGenerator();
        QVERIFY(state.passwordHidden());
        // Differs from the default length of 6, which proves that the state uses the panel's own
        // generator settings.
        state.generator()->setPasswordLength(20);
        m_lines.clear();
        state.generatePassword();
        QVERIFY(!state.passwordHidden());
        QCOMPARE(state.passwordText().size(), 20);
        QCOMPARE(state.confirmText(), state.passwordText());
        QCOMPARE(m_lines, QStringList{QStringLiteral("Generating Password")});

        const QString first = state.passwordText();
        state.generatePassword();
        QCOMPARE(state.confirmText(), state.passwordText());
        QVERIFY(state.passwordText() != first); // 52^20 possibilities: a repeat means a fixed seed

        // The generated pair satisfies the form's own rules, and the name typed earlier was left
        // as it was.
        state.validate();
        QVERIFY(state.nameValid());
        QVERIFY(state.passwordValid());
    }

    // perUse is the number of impulses each press should cause. Multiplying by it lets one test
    // body serve the rows with haptics on (1) and off (0).
    void haptics_data() {
        QTest::addColumn<HapticPref>("haptic");
        QTest::addColumn<int>("perUse");
        QTest::newRow("on") << HapticPref::True << 1;
        QTest::newRow("absent counts as on") << HapticPref::Absent << 1;
        QTest::newRow("off") << HapticPref::False << 0;
    }

    void haptics() {
        QFETCH(HapticPref, haptic);
        QFETCH(int, perUse);
        if (haptic != HapticPref::Absent)
            prefs()->setBool(Preferences::UseHaptic, haptic == HapticPref::True);
        RegisterState state;
        // The preference takes effect through load(). A state that has not loaded has haptics on,
        // so the "off" row would fail without this step.
        awaitTask(state.load());
        QSignalSpy reset(&state, &RegisterState::resetRequested);

        // Typing and generating fire nothing of this screen's own.
        fill(state, QStringLiteral("Ann"), QStringLiteral("ab"), QStringLiteral("ab"));
        state.generatePassword();
        state.validate();
        QCOMPARE(m_fakes.haptics.impulses, 0);

        state.toggleHidden();
        // The counts from here on are running totals: the fifth press expects 5 impulses with
        // haptics on and 0 with them off.
        QCOMPARE(m_fakes.haptics.impulses, 1 * perUse);
        state.toggleGenerator();
        QCOMPARE(m_fakes.haptics.impulses, 2 * perUse);
        // Pressing reset only emits resetRequested; the stack checked further down shows that no
        // dialog was opened by the state itself.
        state.chooseReset();
        QCOMPARE(m_fakes.haptics.impulses, 3 * perUse);
        QCOMPARE(reset.count(), 1);
        state.chooseImport(); // the chooser is cancelled: the vault stays as it was
        QCOMPARE(m_fakes.haptics.impulses, 4 * perUse);
        // The import runs in the background, so the chooser's title is polled for.
        QTRY_COMPARE(m_fakes.fileChooser.pickTitles.size(), 1);
        QVERIFY(Drain::all());
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Register")});
        // A single character that also differs from the confirmation makes the form invalid, so
        // the press cannot start a save.
        state.setPasswordText(QStringLiteral("x"));
        state.submit(); // invalid: still one impulse for the press
        QCOMPARE(m_fakes.haptics.impulses, 5 * perUse);
    }

    void import_data() {
        QTest::addColumn<QString>("fileOwnerPassword"); // null: no owner row in the chosen file
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("toLogin");
        QTest::newRow("file with an owner") << QStringLiteral("imported") << false << true;
        // QString("") is empty but not null, so import() still seeds an owner row, one with an
        // empty password. QString() below is null and seeds none.
        QTest::newRow("file whose owner has no password") << QString("") << false << false;
        QTest::newRow("file without owner") << QString() << false << false;
        QTest::newRow("chooser cancelled") << QStringLiteral("imported") << true << false;
    }

    void import() {
        QFETCH(QString, fileOwnerPassword);
        QFETCH(bool, cancel);
        QFETCH(bool, toLogin);

        // Build the file to import from a vault of its own, then start over with an empty vault.
        awaitTask(DB::initDb());
        if (!fileOwnerPassword.isNull())
            seedOwner(QStringLiteral("Bob"), fileOwnerPassword);
        // The vault has to be closed before its file is copied and removed.
        DB::shutdown();
        const QString chosen = QDir::current().filePath(QStringLiteral("exported.db"));
        // QFile::copy does not overwrite, so a file left by the previous row would make it fail.
        QFile::remove(chosen);
        QVERIFY(QFile::copy(DB::databasePath(), chosen));
        QVERIFY(QFile::remove(DB::databasePath()));
        // Reading the owners opens the vault again at the now empty path and confirms that Bob is
        // gone. Anything found after the import must come from the chosen file.
        QVERIFY(owners().isEmpty());
        if (!cancel)
            m_fakes.fileChooser.nextPick = chosen;

        RegisterState state;
        awaitTask(state.import());
        QCOMPARE(m_fakes.fileChooser.pickTitles, QStringList{QStringLiteral("Import Database")});
        QCOMPARE(nav()->stack(), QStringList{toLogin ? QStringLiteral("Login") : QStringLiteral("Register")});
        // Unlike load(), an import prints no heading or separators; the one line appears only when
        // it leads on to Login.
        QCOMPARE(m_lines, toLogin ? QStringList{QStringLiteral("Loading login screen")} : QStringList{});
        QVERIFY(Messenger::instance()->history().isEmpty());
        // Shows that the vault in use is now the imported one, not the empty one from before.
        if (toLogin)
            QCOMPARE(owners().first().password, fileOwnerPassword);
    }

    // The owner cannot be read: the screen keeps what was typed, says why, and registers nobody
    // over the vault it could not read.
    void databaseErrorLeavesTheScreenAsItWas() {
        // A directory where the vault file should be: every open fails.
        DB::shutdown();
        // mkpath creates database.db itself as a folder with a child in it. The shutdown before it
        // matters, since an already open connection would not have to open the path again.
        QVERIFY(QDir().mkpath(QDir::current().filePath(QStringLiteral("databases/database.db/blocker"))));
        RegisterState state;
        fill(state, QStringLiteral("Ann"), QStringLiteral("pw_Secret9"), QStringLiteral("pw_Secret9"));
        state.initState();
        // The failed load surfaces asynchronously as one unhandled error, which is also the sign
        // that vaultError() can be read.
        QTRY_COMPARE(m_unhandled.size(), 1);
        QCOMPARE(state.vaultError(),
                 QStringLiteral("The vault could not be read: the vault file cannot be opened. "
                                "Try again, or import a backup."));
        // The form is valid, as checked below, so it is the unread vault and not validation that
        // holds the save back.
        state.submit();
        QVERIFY(Drain::all());
        QCOMPARE(m_unhandled.size(), 1); // no registration was tried
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Register")});
        QCOMPARE(state.nameText(), QStringLiteral("Ann"));
        QVERIFY(state.nameValid());
        QVERIFY(state.passwordValid());
        QCOMPARE(Messenger::instance()->history(),
                 QStringList{QStringLiteral("Could not read the vault: the vault file cannot be opened.")});
        // The typed password must not leak into the error report.
        QVERIFY(!m_unhandled.join('\n').contains(QStringLiteral("pw_Secret9")));
        // The error was expected; left in the list it would make cleanup() fail the test.
        m_unhandled.clear();
        // Takes the blocking folder away so that later tests can open a vault at this path again.
        QDir(QDir::current().filePath(QStringLiteral("databases"))).removeRecursively();
    }

    void cannotBeLeftBackwards() {
        nav()->setRoot(Screens::Home);
        // push() hands back a task for the pushed screen's result, which nobody needs here.
        Async::fireAndForget(nav()->push(Screens::Settings));
        nav()->openDialog(QStringLiteral("reset"));
        RegisterState state;
        // The open dialog disappears while Home and Settings stay beneath: Register is put on top
        // of the screens, not in place of them.
        state.loadRegisterPage();
        const QStringList stack{QStringLiteral("Home"), QStringLiteral("Settings"),
                                QStringLiteral("Register")};
        QCOMPARE(nav()->stack(), stack);
        // Two screens lie beneath, yet going back is refused; otherwise a user could slip past
        // registration.
        QVERIFY(!nav()->canGoBack());
        QVERIFY(!nav()->back());
        QCOMPARE(nav()->stack(), stack);
    }

    void stateGoneBeforeTheAnswerIsSafe() {
        seedOwner(QStringLiteral("Ann"), QStringLiteral("pw1"));
        // Allocated by hand so that it can be destroyed at a chosen moment, while its answer is
        // still held back.
        auto* state = new RegisterState;
        auto gate = holdDatabase();
        state->initState();
        // The routing has asked the database (held) when the screen goes away.
        QTRY_VERIFY(m_lines.contains(QStringLiteral("REGISTER LOADING DEFAULT SETTINGS")));
        // Must come before the release. The answer then arrives for a state that no longer exists,
        // and its continuation must not run.
        delete state;
        gate->release();
        QVERIFY(Drain::all()); // the dropped answer has arrived by now
        // The routing was dropped with the screen; nothing was replaced.
        QCOMPARE(nav()->stack(), QStringList{QStringLiteral("Register")});
    }
};

TESSELY_TEST_MAIN(RegisterTest)
#include "tst_register.moc"
