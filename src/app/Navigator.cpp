/*
 * Keeps the stack of screens and dialogs and announces its changes by signals, leaving the drawing
 * to whoever listens. Entries are known by an id from a rising counter, so two screens of the same
 * name stay distinct. push() suspends its caller on a promise stored under the new id, and
 * finish() completes that promise once the entry has gone. The stack is edited before the signals
 * for that edit go out, so a slot that reads it sees the new state.
 */
#include "Navigator.h"

#include <QCoro/QCoroFuture>

namespace {
// Screens that can never be left backwards: nothing beneath them may be reached without the password.
bool isGuard(const QString& screen) {
    return screen == QLatin1String("Login") || screen == QLatin1String("Register");
}
} // namespace

Navigator::Navigator(QObject* parent) : QObject(parent) {}

Navigator* Navigator::instance() {
    static Navigator* navigator = new Navigator();
    return navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    Navigator* navigator = instance();
    QQmlEngine::setObjectOwnership(navigator, QQmlEngine::CppOwnership);
    return navigator;
}

void Navigator::setRoot(const QString& screen) {
    QList<Entry> old = m_entries;
    m_entries.clear();
    // Walks from the top entry down, so screens go in the reverse of the order they came.
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
        if (it->dialog)
            emit dialogDismissed(it->id);
        else
            emit screenPopped(it->id);
        finish(it->id);
    }
    const int id = m_nextId++;
    m_entries.append({id, screen, false});
    emit screenPushed(screen, id);
    emit stackChanged();
}

QCoro::Task<void> Navigator::push(QString screen) {
    const int id = m_nextId++;
    m_entries.append({id, screen, false});
    emit screenPushed(screen, id);
    emit stackChanged();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_waiting.insert(id, promise);
    QFuture<void> closed = promise->future();
    co_await closed;
}

void Navigator::finish(int id) {
    emit entryClosed(id);
    // take() removes the promise as it hands it over, so it cannot be finished twice. Dialogs,
    // roots and replacements have none and give null here.
    if (auto promise = m_waiting.take(id))
        promise->finish();
}

void Navigator::replace(const QString& screen) {
    if (m_entries.isEmpty()) {
        setRoot(screen);
        return;
    }
    const Entry old = m_entries.takeLast();
    const int id = m_nextId++;
    m_entries.append({id, screen, false});
    if (old.dialog) {
        // The dialog goes; the new screen stands where it stood, over the unchanged screens beneath.
        emit dialogDismissed(old.id);
        emit screenPushed(screen, id);
    } else {
        emit screenReplaced(screen, id);
    }
    emit stackChanged();
    // Being replaced counts as closing: if screen 4 was pushed and 5 takes its place, the pusher
    // of 4 resumes now and does not wait for 5.
    finish(old.id);
}

bool Navigator::back() {
    if (!canGoBack())
        return false;
    const Entry old = m_entries.takeLast();
    emit screenPopped(old.id);
    emit stackChanged();
    finish(old.id);
    return true;
}

int Navigator::openDialog(const QString& name) {
    const int id = m_nextId++;
    m_entries.append({id, name, true});
    emit stackChanged();
    return id;
}

void Navigator::closeDialog(int id) {
    // The dialog need not be on top. An unknown id, a second close or a screen's id changes
    // nothing.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries[i].id == id && m_entries[i].dialog) {
            m_entries.removeAt(i);
            emit stackChanged();
            finish(id);
            return;
        }
    }
}

QStringList Navigator::stack() const {
    QStringList names;
    for (const Entry& e : m_entries)
        names << (e.dialog ? QStringLiteral("dialog:") + e.name : e.name);
    return names;
}

QString Navigator::top() const {
    if (m_entries.isEmpty())
        return QString();
    const Entry& e = m_entries.last();
    return e.dialog ? QStringLiteral("dialog:") + e.name : e.name;
}

bool Navigator::canGoBack() const {
    // The root has nothing beneath it to return to. A dialog on top also blocks going back; it
    // leaves through closeDialog().
    if (m_entries.size() < 2)
        return false;
    const Entry& e = m_entries.last();
    return !e.dialog && !isGuard(e.name);
}

void Navigator::clear() {
    m_entries.clear();
    // Never leave a waiting pusher on an unfinished promise.
    const auto waiting = m_waiting;
    m_waiting.clear();
    for (const auto& promise : waiting)
        promise->finish();
    emit stackChanged();
}
