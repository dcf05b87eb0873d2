// The Enter-key handler written once: which keys it takes, that auto-repeats act once, and that a
// taken key reaches nothing else.
#include "TestEnv.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <memory>

// Links the statically built QML module into the test; without it the import of Tessely in the
// scene below would not resolve.
Q_IMPORT_QML_PLUGIN(TesselyPlugin)

class TestEnterKey : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;

    QQuickItem* item(const QString& name) const { return m_view->rootObject()->findChild<QQuickItem*>(name); }
    // Sends a press and its release to the window, which hands them to the item with active focus.
    // sendEvent returns after delivery, so the counters can be read at once.
    void send(int key, bool autoRepeat) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QGuiApplication::sendEvent(m_view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QGuiApplication::sendEvent(m_view.get(), &release);
    }

private slots:
    // Runs before each test function and data row, so the counters of the scene start at 0.
    void init() {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
        auto* component = new QQmlComponent(m_view->engine(), m_view.get());
        component->setData(R"(
import QtQuick
import Tessely
Item {
    width: 100; height: 100
    // Counts what passed the handlers below it.
    property int passed: 0
    Keys.onPressed: passed++
    Item { objectName: "plain"; property int pressed: 0; EnterKey.onPressed: pressed++ }
    Item { objectName: "withSpace"; property int pressed: 0; EnterKey.space: true; EnterKey.onPressed: pressed++ }
    Item { objectName: "switchedOff"; property int pressed: 0; EnterKey.enabled: false; EnterKey.onPressed: pressed++ }
})",
                           QUrl());
        QObject* root = component->create();
        // With QML errors root is null, and the test stops here with the component's message.
        QVERIFY2(root, qPrintable(component->errorString()));
        m_view->setContent(QUrl(), component, root);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanup() { m_view.reset(); }

    // `pressed` counts what the focused item acted on, `passed` the presses that went on to its
    // parent. A key that is not accepted climbs to the parent item, so 0 and 0 means taken without
    // acting.
    void takes_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("passed");
        QTest::newRow("Return") << "plain" << int(Qt::Key_Return) << false << 1 << 0;
        QTest::newRow("Enter") << "plain" << int(Qt::Key_Enter) << false << 1 << 0;
        // Only the repeated press is sent, with no first press before it, so the expected count is
        // 0 and not 1.
        QTest::newRow("held Return: taken, acts once") << "plain" << int(Qt::Key_Return) << true << 0 << 0;
        QTest::newRow("Space passes") << "plain" << int(Qt::Key_Space) << false << 0 << 1;
        QTest::newRow("a letter passes") << "plain" << int(Qt::Key_A) << false << 0 << 1;
        QTest::newRow("Space where asked for") << "withSpace" << int(Qt::Key_Space) << false << 1 << 0;
        QTest::newRow("Return there too") << "withSpace" << int(Qt::Key_Return) << false << 1 << 0;
        // A switched-off handler must let Return through, so the parent counts it.
        QTest::newRow("switched off") << "switchedOff" << int(Qt::Key_Return) << false << 0 << 1;
    }
    void takes() {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(int, pressed);
        QFETCH(int, passed);
        QQuickItem* focused = item(target);
        QVERIFY(focused);
        focused->forceActiveFocus();
        // Without active focus the key would go elsewhere and the counts would say nothing about
        // the target.
        QVERIFY(focused->hasActiveFocus());
        send(key, autoRepeat);
        QCOMPARE(focused->property("pressed").toInt(), pressed);
        QCOMPARE(m_view->rootObject()->property("passed").toInt(), passed);
    }

    // Two separate presses count twice, unlike auto-repeats, and a sibling that also handles
    // Return stays at 0.
    void onlyTheFocusedItemActs() {
        item(QStringLiteral("plain"))->forceActiveFocus();
        send(Qt::Key_Return, false);
        send(Qt::Key_Return, false);
        QCOMPARE(item(QStringLiteral("plain"))->property("pressed").toInt(), 2);
        QCOMPARE(item(QStringLiteral("withSpace"))->property("pressed").toInt(), 0);
    }
};

TESSELY_TEST_MAIN(TestEnterKey)
#include "tst_enter_key.moc"
