/*
 * Starts the real shell in a window, walks its accessibility tree and checks the names, roles,
 * actions, descriptions and masked values found there. audit() stores the walk in m_nodes, and the
 * expect helpers and press() read that snapshot, so a new walk is needed once the screen has
 * changed. Helpers are void functions run through STEP, since a failed Qt Test check returns just
 * from the function it stands in. The first tests try the audit's rules on small inputs, the next
 * go from screen to screen, and the last act on the tree while the app is locked.
 */
#include "AccessibilityAudit.h"
#include "FastAnimationDriver.h"
#include "FileQuestion.h"
#include "Frames.h"
#include "ShellFixture.h"
#include "Step.h"
#include "TestEnv.h"
#include "app/lock/LockState.h"
#include "app/navigation/Navigator.h"
#include "platform/filechooser/DesktopFileChooser.h"
#include "platform/services/Services.h"
#include "screens/home/HomeState.h"
#include "screens/home/tst_home_support.h"
#include "screens/login/LoginState.h"
#include "screens/register/RegisterState.h"
#include "screens/settings/SettingsState.h"
#include "screens/tiler/TilerState.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <optional>

// The app's QML module is a static plugin; without this reference the linker may drop it and
// "import Tessely" finds no types.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

using namespace HomeTest;

namespace {
const QString masterPassword = QStringLiteral("Mast3r-Phrase-71");
// The two lists belong together by index: Alpha and Gamma are in MAIL, Beta is in BANK. homeScreen
// relies on this when the MAIL filter has to leave Beta out.
const QStringList ownerTiles{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
const QStringList ownerCategories{QStringLiteral("MAIL"), QStringLiteral("BANK"), QStringLiteral("MAIL")};

// Every password the walks may meet: the master password and each tile's (see makeTile).
QStringList secrets() {
    // Gives the master password, pw-Alpha, pw-Beta and pw-Gamma. A password made while a test runs
    // is not among them and has to be handed to faults() separately, as tilerCreate does.
    QStringList all{masterPassword};
    for (const QString& name : ownerTiles)
        all << makeTile(name).password;
    return all;
}
} // namespace

// The real shell and screens, brought up one after another with the accessibility layer on: every
// shown control must carry a name a screen reader can say, and no name or description may hold a
// password.
class TestAccessibility : public QObject, public ShellFixture {
    Q_OBJECT

    QList<AccessibleNode> m_nodes;

    // A Qt Quick popup is a QObject but no item, so item() cannot find it by its walk over child
    // items; the page hands it out as a property. Without a screen or such a property the result
    // is null, which waitOpen() and waitClosed() report as a failure.
    QObject* popup(const char* property) const {
        return screen() ? screen()->property(property).value<QObject*>() : nullptr;
    }

    // Waits until no fade, transition or scroll animates any more and the window has drawn what
    // they left, so every item is where a screen reader finds it.
    void still() {
        // The order matters: a frame drawn while an animation still runs would show items halfway
        // to their place.
        QVERIFY(FastAnimationDriver::waitIdle());
        Frames frames;
        QVERIFY(frames.rendered(m_window->contentItem()));
    }
    // waitForScreen() ends when the page is settled and its queued work has run; still() adds the
    // drawn frame that the positions in the tree depend on.
    void waitFor(const QString& page) {
        STEP(waitForScreen(page));
        STEP(still());
    }
    // "opened" turns true when the enter transition has ended, whereas "visible" is already true
    // while the popup fades in. Waiting for the former means the audit reads the popup at its
    // final place and size.
    void waitOpen(QObject* popupObject) {
        QVERIFY(popupObject);
        QTRY_VERIFY(popupObject->property("opened").toBool());
        STEP(still());
    }
    // "visible" stays true until the exit transition has ended. Checking "opened" here would
    // return too early, with the closing popup still in the tree for the next audit.
    void waitClosed(QObject* popupObject) {
        QVERIFY(popupObject);
        QTRY_VERIFY(!popupObject->property("visible").toBool());
    }
    // Walks the whole window: no unnamed control, no password in a name or description, and the
    // names that prove the walk reached what is on screen.
    void audit(const QString& what, const QStringList& expected) {
        // Replaces the snapshot that expectRole(), expectMasked(), expectDescribed(),
        // expectAction() and press() read. They are therefore called after an audit, or after an
        // explicit walk, of the state they are about.
        m_nodes = AccessibilityAudit::walk(m_window);
        // A walk that stops at the window would find no faults and pass; the minimum size and the
        // expected names below rule that out.
        QVERIFY2(m_nodes.size() > 10, qPrintable(what));
        const QStringList faults = AccessibilityAudit::faults(m_nodes, secrets());
        QVERIFY2(faults.isEmpty(),
                 qPrintable(what + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))));
        for (const QString& name : expected)
            QVERIFY2(!AccessibilityAudit::named(m_nodes, name).isEmpty(),
                     qPrintable(what + QStringLiteral(": nothing named \"") + name + QLatin1Char('"')));
    }
    // A shown node with this name has this role (and, for a control, offers an action).
    void expectRole(const QString& name, QAccessible::Role role) {
        // Several nodes can share a name, such as a settings row and the box inside it, so one
        // node with the role is enough. Just the role is compared here; expectAction() looks at
        // the actions. On failure the message lists what the nodes with this name are instead.
        const auto nodes = AccessibilityAudit::named(m_nodes, name);
        for (const AccessibleNode& node : nodes)
            if (node.role == role)
                return;
        QStringList seen;
        for (const AccessibleNode& node : nodes)
            seen << AccessibilityAudit::describe(node);
        QFAIL(
            qPrintable(QStringLiteral("\"%1\" is no %2; seen: %3")
                           .arg(name, AccessibilityAudit::roleName(role), seen.join(QStringLiteral("; ")))));
    }
    // A shown node with this name reads as a masked password field of the secret's length.
    void expectMasked(const QString& name, const QString& secret) {
        // For the master password of 16 characters the value has to be 16 bullets (U+2022) and the
        // description has to begin with "16 characters". The comparison uses QString::size(),
        // which counts UTF-16 units; that equals the number of characters for the plain ASCII
        // passwords passed here, but not for an emoji.
        const auto nodes = AccessibilityAudit::named(m_nodes, name);
        for (const AccessibleNode& node : nodes)
            if (node.role == QAccessible::EditableText && node.passwordEdit &&
                node.value == QString(secret.size(), QChar(0x2022)) &&
                node.description.startsWith(QStringLiteral("%1 characters").arg(secret.size())))
                return;
        QFAIL(qPrintable(
            QStringLiteral("\"%1\" is no masked field of %2 characters").arg(name).arg(secret.size())));
    }
    // A shown node with this name has this description.
    void expectDescribed(const QString& name, const QString& description) {
        // The snapshot also contains nodes that are not on screen, so a matching description
        // counts just on a shown node. The other nodes are collected with description, value and
        // text to explain a failure.
        const auto nodes = AccessibilityAudit::named(m_nodes, name);
        QStringList seen;
        for (const AccessibleNode& node : nodes) {
            if (node.shown && node.description == description)
                return;
            seen << AccessibilityAudit::describe(node) + QStringLiteral(" / ") + node.description +
                        QStringLiteral(" / value: ") + node.value + QStringLiteral(" / text: ") + node.text;
        }
        QFAIL(qPrintable(QStringLiteral("\"%1\" is not described as \"%2\"; seen: %3")
                             .arg(name, description, seen.join(QStringLiteral("; ")))));
    }
    void expectAction(const QString& name, const QString& action) {
        // One node with the action is enough, because a label and its control may carry the same
        // name and the label need not offer anything.
        const auto nodes = AccessibilityAudit::named(m_nodes, name);
        for (const AccessibleNode& node : nodes)
            if (node.actions.contains(action))
                return;
        QFAIL(qPrintable(QStringLiteral("\"%1\" offers no %2").arg(name, action)));
    }

    // Operates a control the way a screen reader does: its press action.
    void press(const QString& name) {
        // Reads m_nodes, so the control must be in the latest walk. Nodes whose object is gone or
        // that had no press action are passed over, and the first remaining one is pressed. The
        // interface is asked for again from the object, as Qt may have dropped the one the walk
        // used.
        const auto nodes = AccessibilityAudit::named(m_nodes, name);
        for (const AccessibleNode& node : nodes) {
            if (!node.object || !node.actions.contains(QAccessibleActionInterface::pressAction()))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(node.object);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
        QFAIL(qPrintable(QStringLiteral("nothing named \"%1\" to press").arg(name)));
    }
    // Presses Beta's card through the tree and waits for its editor, the password loaded.
    void openBetasEditor(TilerState*& editor) {
        // Needs a walk of Home in m_nodes, because press() looks Beta up there. The editor comes
        // back through the reference parameter: QVERIFY and STEP leave with a plain return, so the
        // function has to be void.
        STEP(press(QStringLiteral("Beta")));
        STEP(waitFor(QStringLiteral("tilerPage")));
        editor = state<TilerState>("editor");
        QVERIFY(editor);
        // The page can be settled before the stored password has arrived, so this comparison is
        // repeated until it holds "pw-Beta".
        QTRY_COMPARE(editor->passwordText(), makeTile(QStringLiteral("Beta")).password);
    }

    // The lock screen has read the owner record (the typed password is checked from then on).
    void waitLoginLoaded() {
        // The page is looked up by name in the whole window and not through screen(): the lock
        // screen appears while the navigation stack keeps its pages, and this helper serves the
        // normal login and the unlock alike.
        QQuickItem* login = item(QStringLiteral("loginPage"));
        QVERIFY(login);
        auto* loginState = login->property("loginState").value<LoginState*>();
        QVERIFY(loginState);
        QTRY_VERIFY(loginState->loaded());
    }

    void startApp() {
        // showShell() waits for the Register page by default. That page comes first because
        // resetShell() has emptied the vault before the test, so no owner is stored.
        STEP(showShell());
        STEP(still());
    }
    // Leaves the app on the Login page with the owner stored. Both password fields get the same
    // text.
    void registerOwner() {
        auto* registerState = state<RegisterState>("registerState");
        QVERIFY(registerState);
        STEP(setText(QStringLiteral("nameField"), QStringLiteral("Alice")));
        STEP(setText(QStringLiteral("passwordField"), masterPassword));
        STEP(setText(QStringLiteral("confirmField"), masterPassword));
        registerState->submit();
        STEP(waitFor(QStringLiteral("loginPage")));
    }
    void logIn() {
        // Nothing is pressed to log in: the page compares the text as it changes and opens Home
        // when it is the master password. Setting it before the owner record is loaded could leave
        // the change without effect, hence the wait.
        STEP(waitLoginLoaded());
        STEP(setText(QStringLiteral("passwordField"), masterPassword));
        STEP(waitFor(QStringLiteral("homePage")));
    }
    // Registers, stores the owner's tiles and opens Home.
    void openHome(bool withTiles = true) {
        // The tiles are stored between registering and logging in, so they are in the vault before
        // Home opens and lists them. With withTiles false the vault holds the owner but no tile,
        // which is what homeEmptyState needs.
        STEP(startApp());
        STEP(registerOwner());
        if (withTiles)
            seed(ownerTiles, ownerCategories);
        STEP(logIn());
    }
    HomeState* home() const { return state<HomeState>("home"); }

private slots:
    void initTestCase() { installShell(); }
    void init() { resetShell(); }
    void cleanup() {
        // The nodes refer to items of the window that closeShell() destroys, so the snapshot is
        // dropped first.
        m_nodes.clear();
        closeShell();
    }

    // The audit itself finds an unnamed icon button, an unnamed custom pressable item and a
    // password that leaks into a description, and passes the same items once they are named.
    void auditFindsFaults_data() {
        // "body" is QML placed into a small window, and "fault" is the beginning of the one
        // message it has to cause. The part after the colon is the path of roles from the window
        // down to the node.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("fault");
        QTest::addRow("icon button") << "ToolButton { icon.name: \"menu\" }"
                                     << "unnamed control: Window > Button";
        // A plain Rectangle becomes a control for the audit through its role and its press action,
        // as the app's own cards and rows do.
        QTest::addRow("pressable item")
            << "Rectangle { width: 40; height: 40; Accessible.role: Accessible.ListItem;"
               " Accessible.onPressAction: {} }"
            << "unnamed control: Window > ListItem";
        // Qt 6.4 reads no name from a masked TextField unless its passwordEdit flag is kept off.
        QTest::addRow("masked field")
            << "TextField { echoMode: TextInput.Password; Accessible.name: \"Password\" }"
            << "unnamed control: Window > EditableText";
        // The placeholder reaches the tree as the field's description. The field has a name here,
        // so the leak is the one fault left.
        QTest::addRow("password as a hint")
            << "TextField { placeholderText: \"" + masterPassword + "\"; Accessible.name: \"Password\" }"
            << "a password in the description of: Window > EditableText \"Password\"";
        // A dialog or panel has to be named too, although it offers no action: a screen reader
        // announces it when the focus enters.
        QTest::addRow("unnamed dialog")
            << "Item { width: 100; height: 60; Accessible.role: Accessible.Dialog }"
            << "unnamed dialog or panel: Window > Dialog";
        QTest::addRow("unnamed panel") << "Pane { width: 100; height: 60 }"
                                       << "unnamed dialog or panel: Window > Pane";
        // A cell scrolled out of its clipped box still says it is showing, below the box.
        QTest::addRow("outside its box")
            << "Rectangle { width: 100; height: 40; clip: true; Accessible.role: Accessible.List;"
               " Accessible.name: \"Box\"\n Button { y: 120; text: \"Far\"; Accessible.name: text } }"
            << "outside the node above it: Window > List \"Box\" > Button \"Far\"";
        // In the row before, the box has a role and is a node, so the button is measured against
        // the node above it. Here the box has no role and is missing from the path (Window >
        // Button), so the clipping has to be found on the items themselves. In both, the box ends
        // at 40 and the button starts at 120.
        QTest::addRow("outside the box that clips it")
            << "Item { width: 100; height: 40; clip: true\n Button { y: 120; text: \"Far\"; Accessible.name: "
               "text } }"
            << "outside the box that clips it: Window > Button \"Far\"";
        // The expected message has <password> in place of the text: the audit must not print the
        // password it has found, as test output is often kept.
        QTest::addRow("password in a name")
            << "Button { text: \"show " + masterPassword + "\"; Accessible.name: text }"
            << "a password in the name of: Window > Button \"show <password>\"";
    }
    void auditFindsFaults() {
        QFETCH(QString, body);
        QFETCH(QString, fault);
        // The engine is declared before the component and the window, so it is destroyed last,
        // when no QML object depends on it any more.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The tested body stands between a Label and a named Button. Both are correct, so a rule
        // that is too strict shows up as a second fault.
        component.setData(
            ("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { visible: true; width: 200;"
             " height: 200\n Column { Label { text: \"A label needs no name\" }\n " +
             body + "\n Button { text: \"Named\"; Accessible.name: text } } }")
                .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto nodes = AccessibilityAudit::walk(window);
        // Finding the correct button proves that the walk reached the content of the window, not
        // just its frame.
        QVERIFY(!AccessibilityAudit::named(nodes, QStringLiteral("Named")).isEmpty());
        const QStringList faults = AccessibilityAudit::faults(nodes, secrets());
        // Exactly one: none would mean the rule missed the item, and two would mean that the
        // label, the button or another property of the body was reported as well.
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().startsWith(fault), qPrintable(faults.first()));
        QVERIFY(!faults.first().contains(masterPassword));
    }

    // The audit's rule for values and texts: a masked field, or anything that is not a text field,
    // must not hold a password there; a text field that shows its text (a shown password) may.
    void auditFindsSecretsInValuesAndTexts_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("passwordEdit");
        QTest::addColumn<bool>("inValue");
        QTest::addColumn<QString>("fault");
        QTest::addRow("masked field, value") << int(QAccessible::EditableText) << true << true
                                             << "a password in the value of: EditableText \"Password\"";
        QTest::addRow("masked field, text") << int(QAccessible::EditableText) << true << false
                                            << "a password in the text of: EditableText \"Password\"";
        QTest::addRow("a label's value") << int(QAccessible::StaticText) << false << true
                                         << "a password in the value of: StaticText \"Password\"";
        // An empty fault stands for no message at all: the field is not masked, so its value is
        // what the owner sees on screen.
        QTest::addRow("shown password") << int(QAccessible::EditableText) << false << true << QString();
    }
    void auditFindsSecretsInValuesAndTexts() {
        QFETCH(int, role);
        QFETCH(bool, passwordEdit);
        QFETCH(bool, inValue);
        QFETCH(QString, fault);
        // The node is filled in by hand, without a window or an object, so the rule is tried on
        // exactly the members set here. The leading "x" puts the password inside a longer text,
        // which shows that the rule searches within a text and does not just compare whole values.
        AccessibleNode node;
        node.role = QAccessible::Role(role);
        node.name = QStringLiteral("Password");
        node.path = AccessibilityAudit::roleName(node.role) + QStringLiteral(" \"Password\"");
        node.shown = true;
        node.passwordEdit = passwordEdit;
        (inValue ? node.value : node.text) = QStringLiteral("x") + masterPassword;
        const QStringList faults = AccessibilityAudit::faults({node}, secrets());
        QCOMPARE(faults, fault.isEmpty() ? QStringList() : QStringList{fault});
    }

    // A masked field tells a screen reader that it is a password field, its name and its length;
    // its value and its text are one "•" per unit of the text (as the field shows), never the text.
    // Shown, it reads like any text field.
    void maskedFieldsReadOnlyTheirLength_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<int>("characters");
        const QString ours =
            QStringLiteral("PasswordField { id: field; label: \"Password\"; hidden: !shown; width: 300 }");
        // Eight UTF-16 units but five characters as a reader counts them: p and ä take one unit
        // each, the thumb and its skin tone two each and form one character, and the two s take
        // one each. So the mask has eight bullets while the description says 5.
        const QString emoji = QStringLiteral("p\u00e4\U0001F44D\U0001F3FDss");
        QTest::addRow("ours") << ours << masterPassword << 16;
        QTest::addRow("ours, an emoji with its skin tone") << ours << emoji << 5;
    }
    void maskedFieldsReadOnlyTheirLength() {
        QFETCH(QString, field);
        QFETCH(QString, secret);
        QFETCH(int, characters);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport QtQuick.Controls\nimport Tessely\n"
                           "ApplicationWindow { visible: true; width: 400; height: 200\n"
                           " property bool shown: false\n" +
                           field + " }")
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The text the owner typed (or pasted) into the field.
        QQuickItem* input = nullptr;
        // Searches level by level from the content item: the first item is taken from the list and
        // its children are appended. The class is compared by name because QQuickTextInput is
        // private to Qt. PasswordField may nest its input at any depth, so no path is assumed.
        QList<QQuickItem*> items{window->contentItem()};
        while (!items.isEmpty() && !input) {
            QQuickItem* item = items.takeFirst();
            if (item->inherits("QQuickTextInput"))
                input = item;
            items << item->childItems();
        }
        QVERIFY(input);
        QVERIFY(input->setProperty("text", secret));

        // Walks the window again on each call, so the same lambda reads the field both masked and
        // shown. The result is empty when no editable text is named "Password".
        const auto passwordNode = [&window]() -> std::optional<AccessibleNode> {
            for (const AccessibleNode& node : AccessibilityAudit::walk(window))
                if (node.role == QAccessible::EditableText && node.name == QStringLiteral("Password"))
                    return node;
            return std::nullopt;
        };
        std::optional<AccessibleNode> node = passwordNode();
        QVERIFY(node);
        QVERIFY(node->passwordEdit);
        // The mask counts UTF-16 units, as the offsets of Qt's accessible text interface do; with
        // a shorter mask the offsets a client asks for would not fit the text.
        const QString mask(secret.size(), QChar(0x2022));
        QCOMPARE(node->value, mask);
        QCOMPARE(node->text, mask);
        QCOMPARE(node->characterCount, int(secret.size()));
        // This number counts characters instead: 5 for the emoji text, where the mask has 8
        // bullets.
        QCOMPARE(node->description, QStringLiteral("%1 characters").arg(characters));
        QCOMPARE(AccessibilityAudit::faults({*node}, {secret}), QStringList());
        // Piece by piece, as a screen reader moves through a text.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(input);
        QVERIFY(iface && iface->textInterface());
        // A screen reader asks for pieces by character, word or line, and each kind could take a
        // path of its own to the text, so all three are tried at each offset.
        for (auto boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}) {
            for (int offset = 0; offset < secret.size(); ++offset) {
                int start = -1;
                int end = -1;
                const QString at = iface->textInterface()->textAtOffset(offset, boundary, &start, &end);
                // The piece must not be empty and has to equal the part of the mask between the
                // start and end it reports. A correct mask with offsets from the real text would
                // reveal where its words end, and it fails here.
                QVERIFY2(!at.isEmpty() && at == mask.mid(start, end - start), qPrintable(at));
                const QString before =
                    iface->textInterface()->textBeforeOffset(offset, boundary, &start, &end);
                const QString after = iface->textInterface()->textAfterOffset(offset, boundary, &start, &end);
                // Nothing stands before the first offset or after the last, so these two may be
                // empty; contains() accepts an empty string. Any character that is not a bullet
                // fails.
                QVERIFY(mask.contains(before) && mask.contains(after));
            }
        }

        // Shown, the field reads what it shows.
        QVERIFY(root->setProperty("shown", true));
        // "hidden" is bound to !shown, so the property set above has unmasked the field. A new
        // node is needed, since the old one is a copy made while it was masked.
        node = passwordNode();
        QVERIFY(node);
        QVERIFY(!node->passwordEdit);
        QCOMPARE(node->value, secret);
        QCOMPARE(node->text, secret);
    }

    // Goes through what Register can show: the filled form, the generator, the field's own menu,
    // the overflow menu and the reset dialog. Each popup is closed and waited for before the next
    // one opens, so that an audit does not read two of them.
    void registerScreen() {
        STEP(startApp());
        // Typed texts are in the fields, so a field that names itself by its text is caught.
        STEP(setText(QStringLiteral("nameField"), QStringLiteral("Alice")));
        STEP(setText(QStringLiteral("passwordField"), masterPassword));
        STEP(setText(QStringLiteral("confirmField"), masterPassword));
        STEP(audit(QStringLiteral("Register"),
                   {"REGISTER", "Show menu", "First Name / Nickname", "Password", "Confirm Password",
                    "Show/Hide password", "Password generator", "Save"}));
        STEP(expectRole(QStringLiteral("Password"), QAccessible::EditableText));
        STEP(expectMasked(QStringLiteral("Password"), masterPassword));
        STEP(expectRole(QStringLiteral("Show/Hide password"), QAccessible::Button));
        STEP(expectAction(QStringLiteral("Show/Hide password"), QAccessibleActionInterface::pressAction()));

        auto* registerState = state<RegisterState>("registerState");
        registerState->toggleGenerator();
        STEP(still());
        // The slider's name contains its current length, so the expected name is built from the
        // generator's value and no default length is written down here. The value is a real number
        // and is rounded to the whole number that the name shows.
        const QString lengthName =
            QStringLiteral("Length: %1").arg(qRound(registerState->generator()->passwordLength()));
        STEP(audit(QStringLiteral("Register with the generator"),
                   {"Uppercase", "Numbers", "Symbols", "Generate", lengthName}));
        STEP(expectRole(QStringLiteral("Uppercase"), QAccessible::CheckBox));
        STEP(expectRole(lengthName, QAccessible::Slider));

        // The right-click menu of the masked password field: only Paste and Select all.
        QQuickItem* passwordField = item(QStringLiteral("passwordField"), screen());
        QVERIFY(passwordField);
        QVERIFY(
            QMetaObject::invokeMethod(passwordField, "openMenu", Q_ARG(QVariant, 10), Q_ARG(QVariant, 10)));
        QObject* fieldMenu = passwordField->property("menu").value<QObject*>();
        STEP(waitOpen(fieldMenu));
        STEP(audit(QStringLiteral("the password field's menu"), {"Paste", "Select all"}));
        STEP(expectRole(QStringLiteral("Paste"), QAccessible::MenuItem));
        // Copy would hand out the text behind the mask, so the menu of a masked field must not
        // have it.
        QVERIFY(AccessibilityAudit::named(m_nodes, QStringLiteral("Copy")).isEmpty());
        QVERIFY(QMetaObject::invokeMethod(fieldMenu, "close"));
        STEP(waitClosed(fieldMenu));

        QVERIFY(QMetaObject::invokeMethod(screen(), "openOverflowMenu"));
        QObject* menu = popup("overflowMenu");
        STEP(waitOpen(menu));
        STEP(audit(QStringLiteral("Register's menu"), {"Import", "RESET"}));
        STEP(expectRole(QStringLiteral("Import"), QAccessible::MenuItem));
        QVERIFY(QMetaObject::invokeMethod(menu, "close"));
        STEP(waitClosed(menu));

        registerState->chooseReset();
        STEP(waitOpen(popup("resetDialog")));
        STEP(audit(QStringLiteral("Register's reset dialog"), {"Reset", "Cancel", "RESET"}));
        STEP(expectRole(QStringLiteral("Cancel"), QAccessible::Button));
    }

    // Audits the Login page with a text in its field, then its reset dialog.
    void loginScreen() {
        STEP(startApp());
        STEP(registerOwner());
        // Almost the master password: it stays in the field without logging in.
        STEP(setText(QStringLiteral("passwordField"), masterPassword + QStringLiteral("x")));
        settle();
        STEP(audit(QStringLiteral("Login"), {"LOGIN", "RESET", "Password", "Show/Hide password"}));
        STEP(expectRole(QStringLiteral("Password"), QAccessible::EditableText));
        // The added "x" makes it 17 bullets and "17 characters".
        STEP(expectMasked(QStringLiteral("Password"), masterPassword + QStringLiteral("x")));

        state<LoginState>("loginState")->chooseReset();
        STEP(waitOpen(popup("resetDialog")));
        STEP(audit(QStringLiteral("Login's reset dialog"), {"Reset", "Cancel", "RESET"}));
    }

    void homeScreen() {
        STEP(openHome());
        // The cards are created after the page itself has settled; an audit before that would miss
        // their names.
        QTRY_VERIFY(item(QStringLiteral("titleID_2")));
        STEP(still());
        STEP(audit(QStringLiteral("Home"), {"HOME", "Open navigation menu", "Alpha", "Beta", "Gamma"}));
        STEP(expectRole(QStringLiteral("Alpha"), QAccessible::ListItem));
        STEP(expectAction(QStringLiteral("Alpha"), QAccessibleActionInterface::pressAction()));
        STEP(expectRole(QStringLiteral("Open navigation menu"), QAccessible::Button));

        // The point (20, 20) lies within the menu button and is mapped to the scene, because
        // mouseClick() expects window coordinates.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                          item(QStringLiteral("menuButton"))->mapToScene(QPointF(20, 20)).toPoint());
        QQuickItem* drawerEntry = item(QStringLiteral("drawerSettings"));
        QVERIFY(drawerEntry);
        // The closed drawer lies left of the window, so its entries have a negative x in the scene
        // until it has slid in.
        QTRY_VERIFY(drawerEntry->mapToScene(QPointF(0, 0)).x() >= 0);
        STEP(still());
        STEP(audit(QStringLiteral("Home's drawer"), {"Navigation menu", "Alice", "Add", "Delete", "Home",
                                                     "Categories", "Settings", "Password health"}));
        STEP(expectRole(QStringLiteral("Categories"), QAccessible::ListItem));
        STEP(expectAction(QStringLiteral("Categories"), QAccessibleActionInterface::pressAction()));

        // The "Delete" pressed here is the drawer's entry, taken from the audit just made. It
        // switches Home to delete mode and deletes nothing yet.
        STEP(press(QStringLiteral("Delete")));
        QTRY_VERIFY(home()->deleteMode());
        QTRY_VERIFY(item(QStringLiteral("deleteButtons"))->isVisible());
        STEP(still());
        STEP(audit(QStringLiteral("Home in delete mode"), {"Confirm", "Cancel", "Alpha", "Beta", "Gamma"}));
        // The same card was a ListItem above. In delete mode a tap marks it instead of opening it,
        // so it has to read as a CheckBox.
        STEP(expectRole(QStringLiteral("Beta"), QAccessible::CheckBox));
        home()->cancelDeleteMode();
        settle();

        // Three tiles but two categories: MAIL is shared by Alpha and Gamma.
        home()->drawerCategories();
        QTRY_VERIFY(item(QStringLiteral("categoryCell_1")));
        STEP(still());
        STEP(audit(QStringLiteral("Home's categories"), {"CATEGORIES", "BANK", "MAIL"}));
        STEP(expectRole(QStringLiteral("MAIL"), QAccessible::Button));
        STEP(expectAction(QStringLiteral("MAIL"), QAccessibleActionInterface::pressAction()));

        // Choosing a category filters the list and makes the category the title. The test waits
        // for the title first and then for the filtered list, as the audit needs the latter's
        // rows.
        STEP(press(QStringLiteral("MAIL")));
        QTRY_COMPARE(home()->flags()->title(), QStringLiteral("MAIL"));
        QTRY_VERIFY(item(QStringLiteral("filteredList")));
        settle();
        STEP(still());
        STEP(audit(QStringLiteral("Home filtered"), {"Turn off the filter", "Alpha", "Gamma"}));
        // Beta is in BANK. Its absence from the whole tree, not just from the shown nodes, shows
        // that the filtered list replaced the full one.
        QVERIFY(AccessibilityAudit::named(m_nodes, QStringLiteral("Beta")).isEmpty());
    }

    void homeEmptyState() {
        // Just the owner is stored, so Home has no tile to list and shows its banner with an Add
        // button.
        STEP(openHome(false));
        QTRY_VERIFY(item(QStringLiteral("emptyBanner")));
        STEP(still());
        STEP(audit(QStringLiteral("Home without tiles"), {"Add", "There is nothing to show. ¯_(ツ)_/¯"}));
        STEP(expectRole(QStringLiteral("Add"), QAccessible::Button));
    }

    // Covers the editor for a new tile: the form, the generator with a drawn password, and the
    // icon picker.
    void tilerCreate() {
        STEP(openHome());
        home()->drawerAdd();
        STEP(waitFor(QStringLiteral("tilerPage")));
        auto* editor = state<TilerState>("editor");
        QVERIFY(editor);
        STEP(setText(QStringLiteral("passwordField"), masterPassword));
        STEP(audit(QStringLiteral("Tiler creating"),
                   {"Back", "Add", "Icon", "Name", "Username", "Password", "Category", "Notes",
                    "Show/Hide password", "Password generator"}));
        STEP(expectRole(QStringLiteral("Notes"), QAccessible::EditableText));
        STEP(expectRole(QStringLiteral("Icon"), QAccessible::ListItem));
        STEP(expectAction(QStringLiteral("Icon"), QAccessibleActionInterface::pressAction()));
        // The icon row says which icon is chosen.
        STEP(expectRole(QStringLiteral("person"), QAccessible::Graphic));
        // A new tile is not stored yet, so there is nothing to delete; tilerEdit expects the
        // button for a stored one.
        QVERIFY(AccessibilityAudit::named(m_nodes, QStringLiteral("Delete")).isEmpty());

        editor->toggleGenerator();
        STEP(still());
        STEP(audit(QStringLiteral("Tiler with the generator"),
                   {"Close", "Uppercase", "Numbers", "Symbols", "Generate"}));
        editor->generatePassword();
        settle();
        // The drawn password differs from run to run and is not in secrets(), so the tree is
        // walked again and searched for this one text.
        const QString drawn = editor->passwordText();
        QVERIFY(!drawn.isEmpty());
        m_nodes = AccessibilityAudit::walk(m_window);
        QCOMPARE(AccessibilityAudit::faults(m_nodes, {drawn}), QStringList());

        editor->openIconPicker();
        // This dialog is found by its object name below the window; popup() would need a property
        // of the page.
        QObject* picker = m_window->findChild<QObject*>(QStringLiteral("iconPickerDialog"));
        STEP(waitOpen(picker));
        STEP(audit(QStringLiteral("icon picker"), {"Pick an Icon", "Close"}));
        // The cells are counted by object name instead of by their icons' names, so the test does
        // not depend on which icons come first. Hidden cells do not count: a picker that opens
        // empty or without size fails.
        int cells = 0;
        for (const AccessibleNode& node : std::as_const(m_nodes))
            if (node.shown && node.object && node.object->objectName().startsWith(QStringLiteral("iconCell")))
                ++cells;
        QVERIFY2(cells > 10, qPrintable(QString::number(cells)));
        QVERIFY(QMetaObject::invokeMethod(picker, "close"));
        STEP(waitClosed(picker));
    }

    void tilerEdit() {
        STEP(openHome());
        QTRY_VERIFY(item(QStringLiteral("titleID_2")));
        // openBetasEditor() presses Beta's card through m_nodes, and no audit has filled it in
        // this test yet.
        m_nodes = AccessibilityAudit::walk(m_window);
        TilerState* editor = nullptr;
        STEP(openBetasEditor(editor));
        STEP(audit(QStringLiteral("Tiler editing (masked)"),
                   {"Back", "Save", "Delete", "Password", "Show/Hide password"}));
        STEP(expectMasked(QStringLiteral("Password"), makeTile(QStringLiteral("Beta")).password));
        // The meter under the field: one node, band and bits, nothing of the password.
        STEP(expectDescribed(QStringLiteral("Password strength"), QStringLiteral("Poor, 27 bits")));
        // With the password shown, the field's value is the password itself, and the audit still
        // has to pass: an editable text that is not masked may hold it. The same text in a label,
        // a name or a description stays a fault.
        editor->toggleHidden();
        STEP(audit(QStringLiteral("Tiler editing (shown)"), {"Password"}));

        editor->requestDelete();
        QObject* dialog = m_window->findChild<QObject*>(QStringLiteral("deleteDialog"));
        STEP(waitOpen(dialog));
        STEP(audit(QStringLiteral("delete dialog"), {"Delete Account", "No", "Yes"}));
        STEP(expectRole(QStringLiteral("Yes"), QAccessible::Button));
        // Answers No through the state, so the tile stays and the dialog closes before the shell
        // goes.
        editor->declineDelete();
        STEP(waitClosed(dialog));
    }

    // Opens the page that rates the stored passwords and checks that a row can be pressed and
    // tells its result.
    void passwordHealthScreen() {
        STEP(openHome());
        home()->drawerPasswordHealth();
        STEP(waitFor(QStringLiteral("passwordHealthPage")));
        QTRY_VERIFY(item(QStringLiteral("healthRow_2")));
        STEP(still());
        STEP(audit(QStringLiteral("Password health"), {"PASSWORD HEALTH", "Back", "Alpha", "Beta", "Gamma"}));
        STEP(expectRole(QStringLiteral("Alpha"), QAccessible::ListItem));
        STEP(expectAction(QStringLiteral("Alpha"), QAccessibleActionInterface::pressAction()));
        // The description has two lines, the username and the finding, so a screen reader gives
        // the reason the tile is listed and not just its name.
        STEP(expectDescribed(QStringLiteral("Alpha"),
                             QStringLiteral("alpha@example.org\nVery weak password")));
    }

    void settingsScreen() {
        STEP(openHome());
        home()->drawerSettings();
        STEP(waitFor(QStringLiteral("settingsPage")));
        // The list is taller than the window: its end is read once scrolled to.
        QQuickItem* list = item(QStringLiteral("settingsList"));
        QVERIFY(list);
        // The furthest the list can scroll is its content height minus its own height: content of
        // 1000 in a list of 700 gives 300. qMax keeps it at 0 when everything fits. Setting the
        // property skips the flick animation.
        list->setProperty("contentY", qMax(0.0, list->property("contentHeight").toReal() - list->height()));
        STEP(still());
        STEP(audit(QStringLiteral("Settings scrolled to the end"),
                   {"SETTINGS", "Back", "Change Name", "Export Database", "Import Database",
                    "Delete Data (Accounts)", "Reset"}));
        // Back at the top, because rows scrolled out of the list are not expected among the shown
        // names.
        list->setProperty("contentY", 0.0);
        STEP(still());
        STEP(audit(QStringLiteral("Settings"),
                   {"SETTINGS", "Back", "General", "Tile Icons", "Favorite Button", "Android App",
                    "Haptic Feedback", "Theme", "System", "Light", "Dark", "Change Name"}));
        STEP(expectRole(QStringLiteral("Tile Icons"), QAccessible::CheckBox));
        STEP(expectRole(QStringLiteral("Dark"), QAccessible::RadioButton));
        // The desktop's "Haptic Feedback" row cannot be changed, but Qt 6.4 has no way to say so:
        // QAccessibleQuickItem::state() never sets `disabled` from the item, and the Accessible
        // attached type offers no such state to set.
        int hapticRows = 0;
        for (const AccessibleNode& node :
             AccessibilityAudit::named(m_nodes, QStringLiteral("Haptic Feedback"))) {
            // A label of the same name is passed over; the row and its box are the controls that
            // remain.
            auto* row = qobject_cast<QQuickItem*>(node.object);
            if (!row || !AccessibilityAudit::isControl(node))
                continue;
            ++hapticRows;
            QVERIFY(!row->isEnabled());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
            QVERIFY(iface);
            // Holds for the next check alone, so it is set again for each control. Continue lets
            // the loop go on after the expected failure. Should a Qt release report the state, the
            // check passes unexpectedly and Qt Test fails the test, which tells the maintainer to
            // take this line out.
            QEXPECT_FAIL("", "Qt 6.4 reports no Quick item as disabled", Continue);
            QVERIFY(iface->state().disabled);
        }
        QCOMPARE(hapticRows, 2); // the row and its box
        STEP(expectRole(QStringLiteral("Change Name"), QAccessible::ListItem));
        STEP(expectAction(QStringLiteral("Change Name"), QAccessibleActionInterface::pressAction()));

        auto* settings = state<SettingsState>("settings");
        QVERIFY(settings);
        // One entry per dialog: the methods that open and cancel it, the page's property that
        // holds it, and the names it has to show. A further dialog of this kind needs just an
        // entry here.
        const struct {
            void (SettingsState::*open)();
            void (SettingsState::*cancel)();
            const char* property;
            QStringList names;
        } dialogs[] = {
            {&SettingsState::openChangeName,
             &SettingsState::cancelChangeName,
             "changeNameDialog",
             {"Enter a new name", "Name", "Cancel", "Change"}},
            {&SettingsState::openDeleteAccounts,
             &SettingsState::cancelDeleteAccounts,
             "deleteDialog",
             {"Delete Accounts", "Cancel", "DELETE"}},
            {&SettingsState::chooseExport,
             &SettingsState::cancelExport,
             "vaultExportDialog",
             {"Export Database", "The copy holds every password in plain text.", "Cancel", "Export"}},
        };
        for (const auto& dialog : dialogs) {
            (settings->*dialog.open)();
            STEP(waitOpen(popup(dialog.property)));
            STEP(audit(QString::fromLatin1(dialog.property), dialog.names));
            // Just the dialog for changing the name has a text field, so its role is checked for
            // that entry alone.
            if (dialog.names.contains(QStringLiteral("Name")))
                STEP(expectRole(QStringLiteral("Name"), QAccessible::EditableText));
            (settings->*dialog.cancel)();
            STEP(waitClosed(popup(dialog.property)));
        }

        settings->openReset();
        STEP(waitOpen(popup("resetDialog")));
        STEP(audit(QStringLiteral("Settings' reset dialog"), {"Reset", "Cancel", "RESET"}));
    }

    // The desktop's save and open dialog that the shell hosts: its controls and the folder's rows
    // are named, and rows, "Parent folder" and Cancel work through their press actions.
    void fileDialogs() {
        STEP(startApp());
        // "config" is the folder that TestEnv::prepareProcess() makes below the temporary
        // directory. It gives the dialog a row with a known name once the chooser points there.
        const struct {
            bool saving;
            QStringList names;
        } steps[] = {{true,
                      {"Export Database", "Parent folder", "Home folder", "Folder", "Files", "config",
                       "File name", "Cancel", "Save"}},
                     {false,
                      {"Import Database", "Parent folder", "Home folder", "Folder", "Files", "config",
                       "Cancel", "Open"}}};
        for (const auto& step : steps) {
            // Shared with the question that is still running: the answer arrives later, and a
            // local object could be gone by then if a check fails and leaves the function.
            auto answer = std::make_shared<FileAnswer>();
            if (step.saving)
                askSave(QStringLiteral("Export Database"), QStringLiteral("1700000000000"), answer);
            else
                askOpen(QStringLiteral("Import Database"), {QStringLiteral("db")}, answer);
            QObject* dialog = nullptr;
            // The assignment is part of the condition and runs again on each try, as the dialog
            // does not exist until the question reaches the shell.
            QTRY_VERIFY((dialog = m_window->findChild<QObject*>(QStringLiteral("fileDialog"))) &&
                        dialog->property("opened").toBool());
            auto* chooser = dialog->property("chooser").value<QObject*>();
            QVERIFY(chooser);
            // The starting folder depends on the machine, so the chooser is sent to the test's own
            // directory.
            QVERIFY(chooser->setProperty("folder", TestEnv::root()));
            // The folder's rows are listed once the view has made them.
            QTRY_VERIFY(
                !AccessibilityAudit::named(AccessibilityAudit::walk(m_window), QStringLiteral("config"))
                     .isEmpty());
            STEP(audit(step.names.first(), step.names));
            STEP(expectRole(QStringLiteral("Folder"), QAccessible::EditableText));
            STEP(expectRole(QStringLiteral("config"), QAccessible::ListItem));
            // A folder's row opens it; "Parent folder" goes back.
            STEP(press(QStringLiteral("config")));
            QCOMPARE(chooser->property("folder").toString(), TestEnv::root() + QStringLiteral("/config"));
            // Opening the folder has replaced the rows, so the tree is walked again before the
            // next press.
            m_nodes = AccessibilityAudit::walk(m_window);
            STEP(press(QStringLiteral("Parent folder")));
            QCOMPARE(chooser->property("folder").toString(), TestEnv::root());
            m_nodes = AccessibilityAudit::walk(m_window);
            STEP(press(QStringLiteral("Cancel")));
            QTRY_VERIFY(answer->done);
            // A cancelled question is done but has no path, which is how a caller tells it from a
            // chosen file.
            QVERIFY(!answer->path);
            QTRY_VERIFY(!dialog->property("visible").toBool());
        }
    }

    // Unlocked, the icon buttons answer a screen reader's press as a click does.
    void iconButtonsAnswerPress() {
        STEP(openHome());
        QTRY_VERIFY(item(QStringLiteral("titleID_2")));
        m_nodes = AccessibilityAudit::walk(m_window);
        TilerState* editor = nullptr;
        STEP(openBetasEditor(editor));
        // Each entry pairs a button's name with the state it has to flip. The test compares with
        // the value read just before the press, so it does not matter how the editor starts.
        const struct {
            const char* name;
            bool (TilerState::*read)() const;
        } buttons[] = {
            {"Show/Hide password", &TilerState::passwordHidden},
            {"Password generator", &TilerState::generatorVisible},
        };
        for (const auto& button : buttons) {
            const bool before = (editor->*button.read)();
            // Walked again in each pass: the press before may have opened the generator's panel
            // and moved or created items.
            m_nodes = AccessibilityAudit::walk(m_window);
            STEP(press(QString::fromLatin1(button.name)));
            QTRY_VERIFY2((editor->*button.read)() != before, button.name);
            STEP(still());
        }
        m_nodes = AccessibilityAudit::walk(m_window);
        STEP(press(QStringLiteral("Delete")));
        QTRY_VERIFY(editor->deleteDialogOpen());
        editor->declineDelete();
        STEP(waitClosed(m_window->findChild<QObject*>(QStringLiteral("deleteDialog"))));

        // A cell of the icon picker chooses its icon and closes the picker.
        editor->openIconPicker();
        QObject* picker = m_window->findChild<QObject*>(QStringLiteral("iconPickerDialog"));
        STEP(waitOpen(picker));
        STEP(still());
        // The test relies on cell 3 holding another icon than the tile has now; with the same icon
        // the wait below would run out.
        const qint64 iconBefore = editor->iconCode();
        QQuickItem* cell = item(QStringLiteral("iconCell3"));
        QVERIFY(cell);
        STEP(pressItem(cell));
        QTRY_VERIFY(editor->iconCode() != iconBefore);
        // Nothing here closes the picker, so this also proves that choosing a cell does.
        STEP(waitClosed(picker));

        // A row of the finder opens its tile, as a click does.
        Navigator::instance()->back();
        // The new icon is an unsaved change, so back() asks first instead of leaving. Discarding
        // then leads to Home.
        QTRY_VERIFY(editor->discardDialogOpen());
        editor->discardChanges();
        STEP(waitFor(QStringLiteral("homePage")));
        auto* home = state<HomeState>("home");
        QVERIFY(home);
        QVERIFY(QMetaObject::invokeMethod(screen(), "openFinder", Q_ARG(QVariant, QStringLiteral("gamma"))));
        // The lower-case "gamma" finds the tile Gamma and no other of the three.
        QTRY_COMPARE(home->finder()->count(), 1);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = item(QStringLiteral("findRow_0"))));
        STEP(still());
        STEP(pressItem(row));
        STEP(waitFor(QStringLiteral("tilerPage")));
        // Read anew: the page of the first editor was left, and the old pointer belongs to it.
        editor = state<TilerState>("editor");
        QVERIFY(editor);
        QTRY_COMPARE(editor->nameText(), QStringLiteral("Gamma"));
    }
    // Presses the item through its accessible interface, as a screen reader does.
    void pressItem(QQuickItem* target) {
        // Unlike press(), this takes the item itself and needs no walk. It serves cells and rows
        // that a test knows by object name. The action must be offered, as doAction() with an
        // unknown name would do nothing and report nothing.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
        QVERIFY(iface && iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    // Every text of the vault the owner's screens may show: a locked tree must hold none of them.
    static QStringList vaultTexts() {
        // "Draft name" is the unsaved input that lockSeals types into the editor; it is as private
        // as what is stored.
        QStringList texts{masterPassword, QStringLiteral("Draft name")};
        for (const QString& name : ownerTiles) {
            const Tile tile = makeTile(name);
            texts << tile.name << tile.username << tile.password << tile.notes;
        }
        return texts;
    }
    // What the controls among these nodes hold that a client could change: value, text, check,
    // cursor and selection, one line per control still there.
    static QStringList controlStates(const QList<AccessibleNode>& nodes) {
        // Reads the live objects and not the copies in the nodes, so calling it twice with one
        // list compares the controls over time. A property an object does not have is invalid and
        // left out; a checkbox gives its path followed by " checked=true", for example. Destroyed
        // objects give no line, so the lists also differ when a control was replaced.
        QStringList states;
        for (const AccessibleNode& node : nodes) {
            if (!node.object || !AccessibilityAudit::isControl(node))
                continue;
            QString line = node.path;
            for (const char* name :
                 {"value", "text", "checked", "cursorPosition", "selectionStart", "selectionEnd"}) {
                const QVariant held = node.object->property(name);
                if (held.isValid())
                    line += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + held.toString();
            }
            states << line;
        }
        return states;
    }
    // The vault as stored: every row of both tables.
    static QString storedVault() {
        QString all;
        // Each tile becomes its fields joined by "|" and ended by ";", so two readings can be
        // compared as one string. A tile without an id counts as -1 and one without a category as
        // an empty text.
        for (const Tile& tile : stored())
            all += QStringLiteral("%1|%2|%3|%4|%5|%6|%7;")
                       .arg(tile.id.value_or(-1))
                       .arg(tile.name, tile.username, tile.password, tile.category.value_or(QString()))
                       .arg(tile.indexNumber)
                       .arg(tile.notes);
        return all;
    }

    // Locked on Home, in the editor with a shown password and unsaved input, and in Settings: the
    // whole accessibility tree (shown or not) holds nothing of the vault; every action of every
    // node an accessibility client could have kept from before the lock does nothing (no screen,
    // dialog or file dialog opens, nothing is stored); the password brings back the same state.
    void lockSeals_data() {
        // Each row names the place the app is in when it locks. They differ in what could leak or
        // react: cards, a shown password with a draft, or dialogs and file export.
        QTest::addColumn<QString>("where");
        QTest::newRow("home") << QStringLiteral("home");
        QTest::newRow("editor with a shown password") << QStringLiteral("editor");
        QTest::newRow("settings") << QStringLiteral("settings");
    }
    void lockSeals() {
        QFETCH(QString, where);
        STEP(openHome());
        QTRY_VERIFY(item(QStringLiteral("titleID_2")));
        STEP(still());
        if (where == QLatin1String("editor")) {
            m_nodes = AccessibilityAudit::walk(m_window);
            TilerState* editor = nullptr;
            STEP(openBetasEditor(editor));
            editor->toggleHidden();
            // The generator's panel open: its length slider takes values through the tree.
            editor->toggleGenerator();
            QVERIFY(editor->generatorVisible());
            STEP(setText(QStringLiteral("nameField"), QStringLiteral("Draft name")));
            QCOMPARE(editor->nameText(), QStringLiteral("Draft name"));
        } else if (where == QLatin1String("settings")) {
            home()->drawerSettings();
            STEP(waitFor(QStringLiteral("settingsPage")));
        }
        STEP(still());
        // The stack, the stored vault and the controls are recorded here, before the lock, and
        // compared again at the end. Work done after this point in the test must therefore leave
        // them alone.
        const QStringList stackBefore = Navigator::instance()->stack();
        const QString vaultBefore = storedVault();
        // What a client could have kept: every node of the tree before the lock.
        const QList<AccessibleNode> before = AccessibilityAudit::walk(m_window);
        QVERIFY(before.size() > 10);
        const QStringList controlsBefore = controlStates(before);

        LockState::instance()->lock();
        // Asked while a job may still be running: the lock comes when it has ended.
        QTRY_VERIFY(LockState::instance()->isLocked());
        QQuickItem* lockScreen = nullptr;
        // The lock screen is the same loginPage item as the normal login, but it is not on the
        // navigation stack, so it is searched for by name.
        QTRY_VERIFY((lockScreen = item(QStringLiteral("loginPage"))) != nullptr);
        STEP(still());

        // Hidden nodes are searched too, since a client can read them as well. A hit is reported
        // by role and object name and not by its text, so a failure does not print the vault.
        const auto readsVault = [](const QList<AccessibleNode>& nodes) {
            QStringList found;
            for (const AccessibleNode& node : nodes)
                for (const QString& text : vaultTexts())
                    if (node.name.contains(text) || node.description.contains(text) ||
                        node.value.contains(text) || node.text.contains(text))
                        found << AccessibilityAudit::roleName(node.role) + QStringLiteral(" #") +
                                     (node.object ? node.object->objectName() : QString());
            return found;
        };
        const QStringList seen = readsVault(AccessibilityAudit::walk(m_window));
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QStringLiteral(", "))));

        // Counts the actions that were really carried out; if most objects had gone with the lock,
        // the loop would prove nothing.
        int invoked = 0;
        for (const AccessibleNode& node : before) {
            // Null when the item was destroyed since the walk; such a node has nothing left to act
            // on.
            auto* object = node.object.data();
            if (!object)
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
            if (!iface || !iface->actionInterface())
                continue;
            const QStringList actions = iface->actionInterface()->actionNames();
            for (const QString& action : actions) {
                // Each action on a fresh interface: the one before may have gone with its item.
                if (!node.object)
                    break;
                QAccessibleInterface* now = QAccessible::queryAccessibleInterface(node.object);
                if (!now || !now->actionInterface())
                    break;
                now->actionInterface()->doAction(action);
                ++invoked;
            }
        }
        QVERIFY2(invoked > 10, qPrintable(QString::number(invoked)));
        // Every other change a client can ask of a kept node: a value (the length slider), a text,
        // a selection, the cursor.
        int changes = 0;
        for (const AccessibleNode& node : before) {
            QAccessibleInterface* iface =
                node.object ? QAccessible::queryAccessibleInterface(node.object) : nullptr;
            if (!iface)
                continue;
            if (QAccessibleValueInterface* value = iface->valueInterface()) {
                const QVariant now = value->currentValue();
                // Asks for the opposite end of the range, so the request differs from the current
                // value: a slider at its maximum is sent to the minimum, any other to the maximum.
                // Setting the value it already has would go unnoticed.
                value->setCurrentValue(now == value->maximumValue() ? value->minimumValue()
                                                                    : value->maximumValue());
                ++changes;
            }
            iface->setText(QAccessible::Value, QStringLiteral("Typed while locked"));
            if (QAccessibleTextInterface* text = iface->textInterface()) {
                // The results of these calls are not checked one by one; controlStates() compares
                // cursor, selection and text after unlocking.
                text->setCursorPosition(0);
                text->addSelection(0, 1);
                text->setSelection(0, 0, 2);
                ++changes;
            }
        }
        QVERIFY2(changes > 5, qPrintable(QString::number(changes)));
        settle();
        // Comes first among the checks: an action that unlocked the app would make the others
        // meaningless.
        QVERIFY(LockState::instance()->isLocked());
        QVERIFY2(Navigator::instance()->stack() == stackBefore,
                 qPrintable(Navigator::instance()->stack().join(QStringLiteral(", "))));
        QCOMPARE(storedVault(), vaultBefore);
        // The fake chooser notes the title of each question it is asked, so empty lists mean that
        // no export or import got as far as a file dialog.
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty());
        QVERIFY(m_fakes.fileChooser.pickTitles.isEmpty());
        const QStringList after = readsVault(AccessibilityAudit::walk(m_window));
        QVERIFY2(after.isEmpty(), qPrintable(after.join(QStringLiteral(", "))));

        // Searched below the lock screen, because the editor underneath has a field with the same
        // object name.
        QQuickItem* field = item(QStringLiteral("passwordField"), lockScreen);
        QVERIFY(field);
        STEP(waitLoginLoaded());
        QVERIFY(field->setProperty("text", masterPassword));
        QTRY_VERIFY(!LockState::instance()->isLocked());
        STEP(still());
        QCOMPARE(Navigator::instance()->stack(), stackBefore);
        QCOMPARE(storedVault(), vaultBefore);
        m_nodes = AccessibilityAudit::walk(m_window);
        // Uses the nodes kept from before the lock. Equal lists show that the same controls are
        // still there and that none of the actions and changes above left a trace, not even a
        // moved cursor.
        QCOMPARE(controlStates(before), controlsBefore);
        // What has to be back depends on the place: the draft, the open generator and the shown
        // password in the editor, the cards on Home, the rows in Settings.
        if (where == QLatin1String("editor")) {
            auto* editor = state<TilerState>("editor");
            QVERIFY(editor);
            QCOMPARE(editor->nameText(), QStringLiteral("Draft name"));
            QVERIFY(editor->generatorVisible());
            QVERIFY(!editor->passwordHidden());
            QVERIFY(!AccessibilityAudit::named(m_nodes, QStringLiteral("Password")).isEmpty());
        } else if (where == QLatin1String("home")) {
            QVERIFY(!AccessibilityAudit::named(m_nodes, QStringLiteral("Beta")).isEmpty());
        } else {
            QVERIFY(!AccessibilityAudit::named(m_nodes, QStringLiteral("Change Name")).isEmpty());
        }
    }

    // A dialog asked for while locked is refused: it shows neither beneath the lock nor after it,
    // and opens when asked again once unlocked. A file dialog asked for while locked is refused at
    // once, as a cancel.
    void popupsRefusedWhileLocked() {
        STEP(openHome());
        home()->drawerSettings();
        STEP(waitFor(QStringLiteral("settingsPage")));
        auto* settings = state<SettingsState>("settings");
        QVERIFY(settings);
        // Fetched before the lock, so the same object can be watched while locked and afterwards.
        QObject* dialog = popup("csvExportDialog");
        QVERIFY(dialog);

        LockState::instance()->lock();
        QTRY_VERIFY(item(QStringLiteral("loginPage")) != nullptr);
        settings->chooseCsvExport();
        settle();
        STEP(still());
        QVERIFY(!dialog->property("opened").toBool());
        m_nodes = AccessibilityAudit::walk(m_window);
        // Goes through all nodes, shown or not: a dialog that opened beneath the lock screen would
        // appear here by its title or its button.
        for (const AccessibleNode& node : std::as_const(m_nodes))
            QVERIFY2(node.name != QLatin1String("Export as CSV") && node.name != QLatin1String("Export"),
                     qPrintable(AccessibilityAudit::describe(node)));
        auto answer = std::make_shared<FileAnswer>();
        // The lambda is a temporary that is gone before the coroutine ends. It captures nothing
        // and takes the answer as a parameter by value, which is copied into the coroutine's
        // frame; a captured pointer would be read from the destroyed lambda after co_await.
        [](std::shared_ptr<FileAnswer> into) -> QCoro::Task<void> {
            auto asked = Services::fileChooser().saveFile(QStringLiteral("Export Database"),
                                                          QStringLiteral("x.db"), {});
            into->path = co_await asked;
            into->done = true;
        }(answer);
        QTRY_VERIFY(answer->done);
        QVERIFY(!answer->path);
        // The question was answered before it reached the platform's chooser, here the fake one.
        QVERIFY(m_fakes.fileChooser.saveTitles.isEmpty());

        QQuickItem* field = item(QStringLiteral("passwordField"), item(QStringLiteral("loginPage")));
        QVERIFY(field);
        STEP(waitLoginLoaded());
        QVERIFY(field->setProperty("text", masterPassword));
        QTRY_VERIFY(!LockState::instance()->isLocked());
        STEP(still());
        // Refused, not kept for later: the owner asks again.
        QVERIFY(!dialog->property("visible").toBool());
        // Neither the refused dialog nor the unlock changed the pages.
        QCOMPARE(Navigator::instance()->stack(), (QStringList{"Home", "Settings"}));
        settings->chooseCsvExport();
        STEP(waitOpen(dialog));
        settings->cancelCsvExport();
        STEP(waitClosed(dialog));

        // Unlocked, a file dialog is asked as before.
        m_fakes.fileChooser.nextSave = QStringLiteral("/nowhere/x.db");
        // A second answer object, since the first is already done and would end the wait at once.
        auto unlocked = std::make_shared<FileAnswer>();
        [](std::shared_ptr<FileAnswer> into) -> QCoro::Task<void> {
            auto asked = Services::fileChooser().saveFile(QStringLiteral("Export Database"),
                                                          QStringLiteral("x.db"), {});
            into->path = co_await asked;
            into->done = true;
        }(unlocked);
        QTRY_VERIFY(unlocked->done);
        // The path is the one given to the fake as its next answer, so the question now went
        // through to the chooser and back.
        QCOMPARE(unlocked->path, std::optional<QString>(QStringLiteral("/nowhere/x.db")));
    }

    // Locked over the editor with its delete dialog open: the tree holds the Login screen and
    // nothing of the vault (no tile, no dialog, no editor); the password brings them all back.
    void lockScreen() {
        STEP(openHome());
        QTRY_VERIFY(item(QStringLiteral("titleID_2")));
        m_nodes = AccessibilityAudit::walk(m_window);
        // Opens the editor without waiting for the password, as this test does not look at it.
        STEP(press(QStringLiteral("Beta")));
        STEP(waitFor(QStringLiteral("tilerPage")));
        auto* editor = state<TilerState>("editor");
        QVERIFY(editor);
        editor->requestDelete();
        QObject* dialog = m_window->findChild<QObject*>(QStringLiteral("deleteDialog"));
        STEP(waitOpen(dialog));

        LockState::instance()->lock();
        // Asked while a job may still be running: the lock comes when it has ended.
        QTRY_VERIFY(LockState::instance()->isLocked());
        QQuickItem* lockScreen = nullptr;
        QTRY_VERIFY((lockScreen = item(QStringLiteral("loginPage"))) != nullptr);
        STEP(still());
        // The audit also searches for passwords, so it covers the locked tree as well as the names
        // of the lock screen.
        STEP(audit(QStringLiteral("lock screen"), {"LOGIN", "Password", "RESET", "Show/Hide password"}));
        QCOMPARE(m_window->title(), QStringLiteral("Tessely"));
        // Names from each layer beneath the lock: the tile, the delete dialog with its buttons,
        // and the editor. None may be left in the tree, shown or hidden.
        const QStringList vault{"Beta", "Delete Account", "Yes", "No", "Back", "Save", "Delete", "Name"};
        for (const QString& name : vault)
            QVERIFY2(AccessibilityAudit::named(m_nodes, name).isEmpty(), qPrintable(name + " shows"));

        QQuickItem* field = item(QStringLiteral("passwordField"), lockScreen);
        QVERIFY(field);
        STEP(waitLoginLoaded());
        QVERIFY(field->setProperty("text", masterPassword));
        QTRY_VERIFY(!LockState::instance()->isLocked());
        STEP(still());
        STEP(audit(QStringLiteral("unlocked"), {"Delete Account", "No", "Yes"}));
        // The dialog was not closed and opened again by the test; it is the same object, visible
        // again after the unlock.
        QVERIFY(dialog->property("visible").toBool());
        // The pointer from before the lock is still good, because the editor's page stayed on the
        // stack all the time.
        editor->declineDelete();
        STEP(waitClosed(dialog));
        QCOMPARE(Navigator::instance()->stack(), (QStringList{"Home", "Tiler"}));
    }
};

TESSELY_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
