#pragma once

#include "Drain.h"
#include "FastAnimationDriver.h"
#include "ScreenFixture.h"
#include "ShellScreens.h"
#include "Step.h"
#include "app/lock/LockState.h"
#include "app/shell/AppShell.h"
#include "app/theme/Fonts.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// What the tests of the whole program share, as a base of the test object: the real shell with
// every screen in its window, started per test, on top of what a screen's state tests share (fakes,
// the progress log's lines and unhandled asynchronous errors captured, a fresh start per test).
class ShellFixture : public ScreenFixture {
protected:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    // The screen on top of the stack, and whether it is the named one (settled: no transition runs).
    QQuickItem* screen() const { return topScreen(m_window); }
    bool showing(const QString& page) const { return screen() && screen()->objectName() == page; }
    bool settled(const QString& page) const { return screenSettled(m_window, page); }

    // Searches the item tree below `from`, or the whole window (popups hang below its overlay).
    QQuickItem* item(const QString& name, QQuickItem* from = nullptr) const {
        QQuickItem* root = from ? from : m_window->contentItem();
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = item(name, child))
                return found;
        }
        return nullptr;
    }
    // An object the current screen exposes as a property (its state, a popup …).
    template <typename State> State* state(const char* property) const {
        return screen() ? screen()->property(property).value<State*>() : nullptr;
    }
    // Sets the text of the named field on the current screen, as typing would.
    void setText(const QString& field, const QString& text) {
        QQuickItem* found = item(field, screen());
        QVERIFY2(found, qPrintable(field));
        QVERIFY(found->setProperty("text", text));
    }

    // Once per test case: the fakes and captures, the application's names and style, the fonts.
    void installShell() {
        installFixture();
        AppShell::prepare(*qGuiApp);
        Fonts::load();
    }

    // Before each test: unlocked, and everything a screen test starts from.
    void resetShell() {
        LockState::instance()->reset();
        resetFixture();
    }

    // Starts the shell; it shows its first screen once its window drew the first frame.
    void startShell() {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(AppShell::start(*m_engine));
        m_window = AppShell::window(*m_engine);
        QVERIFY(m_window);
    }

    // Starts the shell in a shown window of the size DesktopRules gives (what lies outside it is
    // off screen) and waits until `firstPage` settled.
    void showShell(const QString& firstPage = QStringLiteral("registerPage")) {
        STEP(startShell());
        m_window->resize(600, 800);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        STEP(waitForScreen(firstPage));
    }

    // Waits until the named screen is on top with no transition running, the work it started has
    // run and no animation runs any more.
    void waitForScreen(const QString& page) {
        QTRY_VERIFY2_WITH_TIMEOUT(settled(page), qPrintable(page), 10000);
        QVERIFY(Drain::all(12));
        QVERIFY(FastAnimationDriver::waitIdle());
    }

    // After each test: the shell gone, the work of closing screens run, an empty stack, and every
    // asynchronous error handled.
    void closeShell() {
        LockState::instance()->reset();
        m_engine.reset();
        m_window = nullptr;
        QVERIFY(Drain::all(12));
        nav()->clear();
        QVERIFY(Drain::all(12));
        verifyNothingUnhandled();
    }
};
