#pragma once

#include "Await.h"
#include "FakeServices.h"
#include "TestEnv.h"
#include "app/messages/Messenger.h"
#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "models/preferences/Preferences.h"

#include <QStringList>
#include <QtTest>

// What the tests of a screen's state share, as a base of the test object: fake platform services,
// the progress log's lines and unhandled asynchronous errors captured, and a fresh start per test.
class ScreenFixture {
protected:
    FakeServices m_fakes;
    QStringList m_lines;
    QStringList m_unhandled;

    static Navigator* nav() { return Navigator::instance(); }
    static Preferences* prefs() { return awaitTask(Preferences::getInstance()); }

    // Once per test case: the fakes stand in for the platform; logs and errors come here.
    void installFixture() {
        m_fakes.install();
        ProgressLog::setSink([this](const QString& line) { m_lines << line; });
        Async::setUnhandledHandler([this](const QString& text) { m_unhandled << text; });
    }

    // Before each test: an empty vault and preferences, an empty screen stack, no message on screen,
    // no haptic impulse and nothing captured yet.
    void resetFixture() {
        TestEnv::freshStart();
        nav()->clear();
        Messenger::instance()->clear();
        m_fakes.haptics.impulses = 0;
        m_lines.clear();
        m_unhandled.clear();
    }

    // After each test: every asynchronous error was handled by the screen.
    void verifyNothingUnhandled() { QVERIFY2(m_unhandled.isEmpty(), qPrintable(m_unhandled.join('\n'))); }
};
