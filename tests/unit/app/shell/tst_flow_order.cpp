// The whole program's screens in the shell: the progress lines of registering and of a start with an
// owner come in one order, line for line, on every run (every answer of the vault and of the
// preferences store resumes from the event loop, however fast it came).

#include "Await.h"
#include "ShellFixture.h"
#include "Step.h"
#include "TestEnv.h"
#include "models/vault/DB.h"
#include "screens/register/RegisterState.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>

Q_IMPORT_QML_PLUGIN(TesselyPlugin)

namespace {
const QString sep = QStringLiteral("----------------------");
} // namespace

class TestFlowOrder : public QObject, public ShellFixture {
    Q_OBJECT

    // Waits until `expected.size()` lines are printed, then compares them in order.
    void expectLines(const QStringList& expected) {
        QTRY_VERIFY2_WITH_TIMEOUT(m_lines.size() >= expected.size(), qPrintable(m_lines.join('\n')), 10000);
        QCOMPARE(m_lines, expected);
    }

private slots:
    void initTestCase() { installShell(); }
    void init() { resetShell(); }
    void cleanup() { closeShell(); }

    // Saving the owner prints its lines, the routing load's lines after saveData's closing
    // separator, then Login's.
    void registeringPrintsItsLinesInOrder() {
        STEP(startShell());
        STEP(expectLines({QStringLiteral("REGISTER LOADING DEFAULT SETTINGS"), sep, sep}));
        QTRY_VERIFY(showing(QStringLiteral("registerPage")));
        auto* state = screen()->property("registerState").value<RegisterState*>();
        QVERIFY(state);
        m_lines.clear();
        state->setNameText(QStringLiteral("Ann"));
        state->setPasswordText(QStringLiteral("s3cret"));
        state->setConfirmText(QStringLiteral("s3cret"));
        state->submit();
        STEP(expectLines({QStringLiteral("REGISTER SAVING DATA"), sep, sep,
                          QStringLiteral("REGISTER LOADING DEFAULT SETTINGS"), sep,
                          QStringLiteral("Loading login screen"), sep, QStringLiteral("LOGIN LOADING DATA"),
                          sep}));
        QTRY_VERIFY(showing(QStringLiteral("loginPage")));
    }

    // Login's lines follow Register's closing separator.
    void startWithAnOwnerPrintsItsLinesInOrder() {
        User owner;
        owner.username = QStringLiteral("Ann");
        owner.password = QStringLiteral("s3cret");
        awaitTask(DB::createUser(owner));
        STEP(startShell());
        STEP(expectLines({QStringLiteral("REGISTER LOADING DEFAULT SETTINGS"), sep,
                          QStringLiteral("Loading login screen"), sep, QStringLiteral("LOGIN LOADING DATA"),
                          sep}));
        QTRY_VERIFY(showing(QStringLiteral("loginPage")));
    }
};

TESSELY_TEST_MAIN(TestFlowOrder)
#include "tst_flow_order.moc"
