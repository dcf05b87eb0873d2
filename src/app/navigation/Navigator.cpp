/*
 * Keeps screens and dialogs in one list, newest last, and announces each change through signals.
 * Both kinds draw their ids from one counter, so an id stays tied to a single entry. Code that
 * removes an entry takes it off the list before signalling, then calls finish(), which wakes a
 * coroutine suspended in push(); clear() completes the waiters itself.
 */
#include "app/navigation/Navigator.h"

Navigator::Navigator(QObject* parent) : QObject(parent) {}

Navigator* Navigator::instance() {
    static Navigator* navigator = new Navigator();
    return navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    Navigator* navigator = instance();
    // Without this the QML engine would own the object and delete it, leaving the static pointer
    // in instance() dangling.
    QQmlEngine::setObjectOwnership(navigator, QQmlEngine::CppOwnership);
    return navigator;
}

QString Navigator::Entry::label() const {
    return dialog() ? QStringLiteral("dialog:") + name : name;
}

Navigator::Entry Navigator::screenEntry(int id, Screens::Screen screen) {
    return {id, Screens::name(screen), screen};
}

void Navigator::setRoot(Screens::Screen screen) {
    QList<Entry> old = m_entries;
    // Emptied before the signals, so a slot sees no closing entry; the copy supplies the ids, top
    // first.
    m_entries.clear();
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
        if (it->dialog())
            emit dialogDismissed(it->id);
        else
            emit screenPopped(it->id);
        finish(it->id);
    }
    const Entry entry = screenEntry(m_nextId++, screen);
    m_entries.append(entry);
    emit screenPushed(entry.name, entry.id);
    emit stackChanged();
}

QCoro::Task<void> Navigator::push(Screens::Screen screen) {
    const Entry entry = screenEntry(m_nextId++, screen);
    m_entries.append(entry);
    emit screenPushed(entry.name, entry.id);
    emit stackChanged();
    Completion<void> closed;
    // Filed under the entry's id, which is how finish() finds it whichever call closes the screen.
    m_waiting.insert(entry.id, closed);
    auto waiting = closed.wait();
    co_await waiting;
}

void Navigator::finish(int id) {
    emit entryClosed(id);
    // Dialogs and screens placed by setRoot() or replace() have no waiter. take() removes the
    // completion before completing it, so resumed code cannot meet it again.
    if (m_waiting.contains(id))
        m_waiting.take(id).complete();
}

void Navigator::replace(Screens::Screen screen) {
    if (m_entries.isEmpty()) {
        setRoot(screen);
        return;
    }
    const Entry old = m_entries.takeLast();
    const Entry entry = screenEntry(m_nextId++, screen);
    m_entries.append(entry);
    if (old.dialog()) {
        // The dialog goes; the new screen stands where it stood, over the unchanged screens beneath.
        emit dialogDismissed(old.id);
        emit screenPushed(entry.name, entry.id);
    } else {
        emit screenReplaced(entry.name, entry.id);
    }
    emit stackChanged();
    // Last, so a resumed pusher already finds the new screen on top.
    finish(old.id);
}

bool Navigator::back() {
    if (!canGoBack())
        return false;
    // The guard counts only while its owner lives and its screen is on top; otherwise back() goes
    // straight to leave().
    if (m_leaveGuard.owner && m_leaveGuard.screen == m_entries.last().screen && m_leaveGuard.mayLeave &&
        !m_leaveGuard.mayLeave())
        return false;
    return leave();
}

void Navigator::setLeaveGuard(Screens::Screen screen, QObject* owner, std::function<bool()> mayLeave) {
    m_leaveGuard = {screen, owner, std::move(mayLeave)};
}

bool Navigator::leave() {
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
    m_entries.append({id, name, Screens::NoScreen});
    emit stackChanged();
    return id;
}

void Navigator::closeDialog(int id) {
    // Searched by id because the dialog need not be on top. An id that replace() already removed
    // matches nothing and changes nothing.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries[i].id == id && m_entries[i].dialog()) {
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
        names << e.label();
    return names;
}

QString Navigator::top() const {
    return m_entries.isEmpty() ? QString() : m_entries.last().label();
}

Screens::Screen Navigator::topScreen() const {
    return m_entries.isEmpty() ? Screens::NoScreen : m_entries.last().screen;
}

bool Navigator::canGoBack() const {
    // The bottom entry stays: with Home alone this is false, with Settings over Home it is true.
    if (m_entries.size() < 2)
        return false;
    const Entry& e = m_entries.last();
    return !e.dialog() && !Screens::isGuard(e.screen);
}

void Navigator::clear() {
    m_entries.clear();
    // Never leave a waiting pusher on an unfinished promise.
    const auto waiting = m_waiting;
    // Emptied before completing, so code that resumes and pushes again adds to a fresh table.
    m_waiting.clear();
    for (Completion<void> closed : waiting)
        closed.complete();
    emit stackChanged();
}
