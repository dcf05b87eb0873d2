#pragma once

#include "app/navigation/Screens.h"
#include "async/Completion.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>

class QJSEngine;

// The screen stack. Entries are screens (Screens::Screen) or open dialogs. The QML StackView mirrors the
// screens through the signals below; dialogs are popups of the screen that opened them.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Names of the entries, bottom first; a dialog shows as "dialog:<name>".
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(QString top READ top NOTIFY stackChanged)
    // The screen on top; NoScreen while a dialog is open over it (or the stack is empty).
    Q_PROPERTY(Screens::Screen topScreen READ topScreen NOTIFY stackChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stackChanged)

public:
    static Navigator* instance();
    static Navigator* create(QQmlEngine*, QJSEngine*);

    // Shows the first screen on an empty stack, or replaces the whole stack (start, tests).
    Q_INVOKABLE void setRoot(Screens::Screen screen);
    // Pushes a screen over the top one; completes when that screen has closed (back, or replaced).
    QCoro::Task<void> push(Screens::Screen screen);
    // Puts a new screen in place of the topmost entry. When that entry is an open dialog, the dialog
    // is dismissed and the screens beneath it stay as they were.
    Q_INVOKABLE void replace(Screens::Screen screen);
    // Back arrow or the platform's back action: closes the top screen when it may be left backwards
    // (not Login, not Register, not the last screen). Answers whether it closed one.
    Q_INVOKABLE bool back();
    // The same without asking the screen's leave guard: the screen closes itself (after a save, a
    // delete, or the owner's answer to its own question).
    bool leave();
    // While `owner` lives, back() on the top screen `screen` first asks `mayLeave`; when it answers
    // false the screen stays (it asks the owner itself, e.g. whether to drop unsaved edits).
    void setLeaveGuard(Screens::Screen screen, QObject* owner, std::function<bool()> mayLeave);

    // Dialogs: a screen registers the dialog it opens and reports when it closed by itself.
    Q_INVOKABLE int openDialog(const QString& name);
    Q_INVOKABLE void closeDialog(int id);

    QStringList stack() const;
    QString top() const;
    Screens::Screen topScreen() const;
    bool canGoBack() const;
    // Drops every entry without signals (tests).
    void clear();

signals:
    void stackChanged();
    // For the StackView: push `screen` as entry `id`; replace the top StackView item; pop it.
    void screenPushed(const QString& screen, int id);
    void screenReplaced(const QString& screen, int id);
    void screenPopped(int id);
    // The dialog `id` was replaced by a screen: its popup must close without acting.
    void dialogDismissed(int id);
    // Entry `id` left the stack.
    void entryClosed(int id);

private:
    explicit Navigator(QObject* parent = nullptr);
    struct Entry {
        int id;
        QString name;
        // NoScreen for a dialog.
        Screens::Screen screen;
        bool dialog() const { return screen == Screens::NoScreen; }
        QString label() const;
    };
    static Entry screenEntry(int id, Screens::Screen screen);
    void finish(int id);
    QList<Entry> m_entries;
    // Pushed screens whose pusher waits for them to close.
    QHash<int, Completion<void>> m_waiting;
    int m_nextId = 1;
    struct LeaveGuard {
        Screens::Screen screen = Screens::NoScreen;
        QPointer<QObject> owner;
        std::function<bool()> mayLeave;
    };
    LeaveGuard m_leaveGuard;
};
