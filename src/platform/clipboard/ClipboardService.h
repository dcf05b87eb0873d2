#pragma once

#include "platform/clock/Countdown.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <chrono>
#include <memory>

class QJSEngine;

// Every copy the app makes goes through here. A secret (a password) goes on the clipboard marked
// for clipboard managers and histories, and is taken off again 20 s later, when the vault locks
// (clearSecretNow) and when the app quits, in each case only while the clipboard still holds that
// very copy: whatever the owner copied since stays. Copying again starts the 20 s over. Plain text
// (user names) is neither marked nor cleared.
class ClipboardService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr std::chrono::milliseconds clearAfter{20000};

    static ClipboardService* instance();
    static ClipboardService* create(QQmlEngine*, QJSEngine*);

    // Puts a password on the clipboard, marked secret, and starts the countdown to clearing it.
    Q_INVOKABLE void copySecret(const QString& text);
    // Puts plain text on the clipboard.
    Q_INVOKABLE void copyPlain(const QString& text);
    // Clears the clipboard now if it still holds the secret copied last; stops the countdown.
    Q_INVOKABLE void clearSecretNow();
    // A countdown to clearing is under way.
    bool clearPending() const;

    // Replaces the clock (tests; not owned); nullptr goes back to the real one. Drops any
    // countdown under way.
    void setCountdown(Countdown* countdown);

private:
    explicit ClipboardService(QObject* parent = nullptr);
    Countdown& countdown();

    std::unique_ptr<Countdown> m_ownCountdown;
    Countdown* m_countdown = nullptr;
};
