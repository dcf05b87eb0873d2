// Under a real X server (an Xvfb of the test's own): selecting a password with the mouse, shown or
// masked, on Register, Login and in the tile editor, never puts it into the primary selection,
// where every program could read it. Selecting still works, and other text fields still publish
// their selection as X users expect.

#include "FastAnimationDriver.h"
#include "PrivateXServer.h"
#include "ShellFixture.h"
#include "Step.h"
#include "TestEnv.h"
#include "screens/home/HomeState.h"
#include "screens/home/tst_home_support.h"
#include "screens/login/LoginState.h"
#include "screens/register/RegisterState.h"
#include "screens/tiler/TilerState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <functional>

// Runs selection gestures against password inputs in the real shell, then reads the X primary
// selection back through QClipboard. The slots each bring the shell to one screen, and the
// password ones hand the input to neverPublished, which runs the whole gesture table on it. One
// further slot applies a gesture to an ordinary field, to prove that a publication would be
// noticed. The selection belongs to the whole process, so it is set or cleared anew before each
// gesture. The private X server has to run before the QGuiApplication is constructed, because the
// platform plugin connects to the display at that moment.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

using namespace HomeTest;

namespace {
const QString masterPassword = QStringLiteral("Mast3r-Phrase-71");
// Must differ from the passwords: finding it unchanged after a gesture shows that nothing replaced
// the selection.
const QString sentinel = QStringLiteral("what another program selected");

using Gesture = std::function<void(QQuickWindow*, QQuickItem*)>;

// A point on the field's text, `x` pixels into it.
QPoint onText(QQuickItem* field, qreal x) {
    // The text begins after the left padding, so x counts from the first character and not from
    // the field's edge. Scene coordinates are what the window's mouse events expect.
    const qreal left = field->property("leftPadding").toReal();
    return field->mapToScene(QPointF(left + x, field->height() / 2)).toPoint();
}

struct NamedGesture {
    const char* name;
    Gesture run;
};

// Every entry must leave a non-empty selection in the field, or neverPublished fails on it.
const NamedGesture gestures[] = {
    {"drag over the text",
     [](QQuickWindow* window, QQuickItem* field) {
         // The press lands one pixel into the text, so the drag starts at the first character. The
         // moves go to 11, 21 and so on up to 81 pixels, and the release repeats the last point,
         // so it doesn't extend the selection.
         QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, onText(field, 1));
         for (int x = 11; x <= 81; x += 10)
             QTest::mouseMove(window, onText(field, x));
         QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, onText(field, 81));
     }},
    {"double-click on a word",
     [](QQuickWindow* window, QQuickItem* field) {
         QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, onText(field, 8));
     }},
    {"triple-click",
     [](QQuickWindow* window, QQuickItem* field) {
         QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, onText(field, 8));
         // A click at the same point right after a double-click counts as the third of a
         // triple-click.
         QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onText(field, 8));
     }},
    {"Shift+End from the start",
     [](QQuickWindow* window, QQuickItem* field) {
         field->forceActiveFocus();
         // The cursor starts at 0, so Shift+End selects the whole text. The focus comes first,
         // since the key event goes to the focused item.
         field->setProperty("cursorPosition", 0);
         QTest::keyClick(window, Qt::Key_End, Qt::ShiftModifier);
     }},
};
} // namespace

// QObject has to stay the first base, as moc requires it with multiple inheritance.
class TestPrimarySelection : public QObject, public ShellFixture {
    Q_OBJECT

    QClipboard* clipboard() const { return QGuiApplication::clipboard(); }
    // The text input inside one of our outlined fields on the current screen.
    QQuickItem* input(const QString& name) const {
        // The search is limited to the current screen because Register, Login and the editor all
        // have a field named "passwordField". The result is null when there is no screen or no
        // such field.
        QQuickItem* outlined = screen() ? item(name, screen()) : nullptr;
        return outlined ? outlined->property("field").value<QQuickItem*>() : nullptr;
    }
    // Every gesture on the field, with the selection held by this program before (it must stay)
    // and by nobody (it must stay empty); each gesture does select a part of `secret` (a press soon
    // after a double click may select it all, as a triple click).
    void neverPublished(const QString& where, QQuickItem* field, const QString& secret) {
        QVERIFY2(field, qPrintable(where));
        // The comparisons below mean something only if the field really holds the secret. A failed
        // check returns from this method alone, so callers run it inside STEP.
        QVERIFY2(field->property("text").toString() == secret, qPrintable(where));
        for (const NamedGesture& gesture : gestures) {
            for (const bool ownedBefore : {true, false}) {
                const QString what = where + QStringLiteral(", ") + QLatin1String(gesture.name) +
                                     (ownedBefore ? QStringLiteral(" (selection held)")
                                                  : QStringLiteral(" (selection empty)"));
                // Drops what the previous round selected, so the text read below comes from this
                // gesture.
                QVERIFY(QMetaObject::invokeMethod(field, "deselect"));
                // setText makes this program the owner of the selection, while clear leaves it
                // without one. The four gestures with both starting states make eight rounds per
                // field.
                if (ownedBefore)
                    clipboard()->setText(sentinel, QClipboard::Selection);
                else
                    clipboard()->clear(QClipboard::Selection);
                gesture.run(m_window, field);
                const QString selected = field->property("selectedText").toString();
                // The emptiness check has to come first: every string contains the empty one, so a
                // gesture that selected nothing would otherwise be reported below as published.
                QVERIFY2(!selected.isEmpty() && secret.contains(selected), qPrintable(what));
                // The test's own selection is read from memory; an empty one from the X server.
                const QString primary = clipboard()->text(QClipboard::Selection);
                QVERIFY2(!primary.contains(selected), qPrintable(what + QStringLiteral(": published")));
                if (ownedBefore) {
                    // Text and ownership are checked separately, since a field could take over the
                    // selection without changing what is read here.
                    QVERIFY2(clipboard()->ownsSelection(), qPrintable(what));
                    QCOMPARE(primary, sentinel);
                } else {
                    QVERIFY2(!clipboard()->ownsSelection(), qPrintable(what));
                    QCOMPARE(primary, QString());
                }
            }
        }
    }

private slots:
    void initTestCase() {
        // On another platform there may be no primary selection at all, and the checks would pass
        // without proving anything.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(clipboard()->supportsSelection());
        installShell();
    }
    void init() { resetShell(); }
    void cleanup() { closeShell(); }

    // The check can see a publication: an ordinary field publishes its mouse selection.
    void anOrdinaryFieldPublishes() {
        STEP(showShell());
        QQuickItem* name = input(QStringLiteral("nameField"));
        QVERIFY(name);
        QVERIFY(name->setProperty("text", QStringLiteral("Alice Liddell")));
        clipboard()->setText(sentinel, QClipboard::Selection);
        // Eight pixels in lies within the first word, so the double-click takes "Alice" out of
        // "Alice Liddell". As the sentinel was there before, "Alice" can only have come from this
        // gesture.
        QTest::mouseDClick(m_window, Qt::LeftButton, Qt::NoModifier, onText(name, 8));
        QCOMPARE(name->property("selectedText").toString(), QStringLiteral("Alice"));
        QCOMPARE(clipboard()->text(QClipboard::Selection), QStringLiteral("Alice"));
    }

    void registerFields() {
        STEP(showShell());
        auto* registerState = state<RegisterState>("registerState");
        QVERIFY(registerState);
        QVERIFY(input(QStringLiteral("passwordField"))->setProperty("text", masterPassword));
        QVERIFY(input(QStringLiteral("confirmField"))->setProperty("text", masterPassword));
        STEP(neverPublished(QStringLiteral("Register's password, masked"),
                            input(QStringLiteral("passwordField")), masterPassword));
        registerState->toggleHidden();
        // Echo mode 0 is TextInput.Normal, which shows the characters. Without this wait the next
        // round could still run on the masked field.
        QTRY_COMPARE(input(QStringLiteral("passwordField"))->property("echoMode").toInt(), 0);
        STEP(neverPublished(QStringLiteral("Register's password, shown"),
                            input(QStringLiteral("passwordField")), masterPassword));
        STEP(neverPublished(QStringLiteral("Register's confirmation, shown"),
                            input(QStringLiteral("confirmField")), masterPassword));
    }

    // A partly typed master password on Login.
    void loginField() {
        STEP(showShell());
        auto* registerState = state<RegisterState>("registerState");
        QVERIFY(input(QStringLiteral("nameField"))->setProperty("text", QStringLiteral("Alice")));
        QVERIFY(input(QStringLiteral("passwordField"))->setProperty("text", masterPassword));
        QVERIFY(input(QStringLiteral("confirmField"))->setProperty("text", masterPassword));
        // Login needs an existing owner, so this test registers one first.
        registerState->submit();
        STEP(waitForScreen(QStringLiteral("loginPage")));
        // The first ten characters, "Mast3r-Phr". A complete password would not do here: as
        // tileEditorField shows, Login moves on to the home page once the right text is in the
        // field, with no submit.
        const QString partly = masterPassword.left(10);
        QVERIFY(input(QStringLiteral("passwordField"))->setProperty("text", partly));
        state<LoginState>("loginState")->toggleHidden();
        QTRY_COMPARE(input(QStringLiteral("passwordField"))->property("echoMode").toInt(), 0);
        STEP(neverPublished(QStringLiteral("Login's password, shown"), input(QStringLiteral("passwordField")),
                            partly));
    }

    void tileEditorField() {
        // The owner and the tile have to exist before the shell starts, so that it opens on Login.
        seedOwner(QStringLiteral("Alice"));
        seed({QStringLiteral("Bank")});
        STEP(showShell(QStringLiteral("loginPage")));
        QVERIFY(input(QStringLiteral("passwordField"))->setProperty("text", QStringLiteral("master")));
        STEP(waitForScreen(QStringLiteral("homePage")));
        auto* home = state<HomeState>("home");
        QVERIFY(home);
        // The card must be in the list before index 0 can be tapped.
        QTRY_COMPARE(home->cardList()->count(), 1);
        home->tapCard(home->cardList(), 0);
        STEP(waitForScreen(QStringLiteral("tilerPage")));
        auto* editor = state<TilerState>("editor");
        QVERIFY(editor);
        // makeTile is called again only to learn the password expected for "Bank"; the comparison
        // below confirms that the editor loaded the same one.
        const QString password = makeTile(QStringLiteral("Bank")).password;
        QTRY_COMPARE(editor->passwordText(), password);
        STEP(neverPublished(QStringLiteral("the editor's password, masked"),
                            input(QStringLiteral("passwordField")), password));
        editor->toggleHidden();
        QTRY_COMPARE(input(QStringLiteral("passwordField"))->property("echoMode").toInt(), 0);
        STEP(neverPublished(QStringLiteral("the editor's password, shown"),
                            input(QStringLiteral("passwordField")), password));
    }
};

int main(int argc, char** argv) {
    // Declared before the application and so destroyed after it: the display stays up until Qt has
    // disconnected.
    PrivateXServer xserver;
    if (!xserver.useForThisProcess()) {
        std::fprintf(stderr, "FAIL: this test needs Xvfb (Debian: xvfb)\n");
        // A missing server counts as a failure, not a skip, so the test can't drop out unnoticed.
        return 1;
    }
    TestEnv::prepareProcess();
    QGuiApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Tessely"));
    app.setApplicationName(QStringLiteral("Tessely"));
    FastAnimationDriver::install();
    TestPrimarySelection tc;
    // QTEST_MAIN normally does this; main is written by hand here because the X server has to
    // start first.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_primary_selection.moc"
