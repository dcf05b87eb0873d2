#include "app/lock/LockState.h"

#include "app/navigation/Navigator.h"
#include "app/navigation/Screens.h"
#include "app/tasks/Async.h"
#include "async/BusyWork.h"
#include "models/vault/DB.h"
#include "platform/clipboard/ClipboardService.h"
#include "platform/filechooser/SealedFileChooser.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

qint64 monotonicMs() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

// The owner touching the window: keys, buttons, the wheel, the pointer moving, touches.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// The top screen, dialogs left aside, is one that only the password leads to.
bool pastLogin(const QStringList& stack) {
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (it->startsWith(QLatin1String("dialog:")))
            continue;
        const auto screen = Screens::fromName(*it);
        return screen && !Screens::isGuard(*screen);
    }
    return false;
}

} // namespace

LockState::LockState(QObject* parent) : QObject(parent) {
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &LockState::checkIdle);
    connect(Navigator::instance(), &Navigator::stackChanged, this, &LockState::updateArmed);
    connect(BusyWork::instance(), &BusyWork::idle, this, [this] {
        if (m_pending)
            lock();
    });
    updateArmed();
}

LockState* LockState::instance() {
    static LockState* lock = new LockState();
    return lock;
}

LockState* LockState::create(QQmlEngine*, QJSEngine*) {
    LockState* lock = instance();
    QQmlEngine::setObjectOwnership(lock, QQmlEngine::CppOwnership);
    return lock;
}

qint64 LockState::now() const {
    return m_clock ? m_clock() : monotonicMs();
}

void LockState::lock() {
    if (!m_armed || m_locked) {
        setPending(false);
        return;
    }
    if (BusyWork::count() > 0) {
        // BusyWork::idle comes back here.
        setPending(true);
        return;
    }
    lockNow();
}

void LockState::lockNow() {
    m_idleTimer.stop();
    setPending(false);
    setLocked(true);
    // A password copied before the lock leaves the clipboard with it (only while it is still ours).
    ClipboardService::instance()->clearSecretNow();
    // The pages of the vault that SQLite keeps go (zeroed) with the lock.
    Async::fireAndForget(DB::releaseMemory());
    emit vaultLocked();
}

void LockState::unlock() {
    if (!m_locked)
        return;
    setLocked(false);
    m_lastInput = now();
    scheduleIdleCheck(m_idleTimeoutMs);
    emit vaultUnlocked();
}

void LockState::resetToRegister() {
    // The vault is gone: nothing beneath stays, and the lock has nothing left to guard.
    Navigator::instance()->setRoot(Screens::Register);
    setPending(false);
    setLocked(false);
}

void LockState::attach(QWindow* window) {
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    noteInput();
    if (m_armed && !m_locked)
        scheduleIdleCheck(m_idleTimeoutMs);
}

void LockState::setClock(Clock clock) {
    m_clock = std::move(clock);
    m_lastInput = now();
}

void LockState::setIdleTimeoutMs(qint64 ms) {
    m_idleTimeoutMs = std::max<qint64>(ms, 1);
    if (m_armed && !m_locked)
        checkIdle();
}

void LockState::noteInput() {
    m_lastInput = now();
}

void LockState::checkIdle() {
    if (!m_armed || m_locked) {
        m_idleTimer.stop();
        return;
    }
    const qint64 idle = now() - m_lastInput;
    if (idle >= m_idleTimeoutMs) {
        lock();
        return;
    }
    scheduleIdleCheck(m_idleTimeoutMs - idle);
}

void LockState::reset() {
    m_idleTimer.stop();
    m_clock = nullptr;
    m_idleTimeoutMs = defaultIdleTimeoutMs;
    setPending(false);
    setLocked(false);
    noteInput();
    updateArmed();
}

bool LockState::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && isInput(event->type()))
        m_lastInput = now();
    return QObject::eventFilter(watched, event);
}

void LockState::updateArmed() {
    const bool armed = pastLogin(Navigator::instance()->stack());
    if (armed == m_armed)
        return;
    m_armed = armed;
    if (m_armed) {
        // Reaching Home is the owner's doing: the idle time starts there.
        noteInput();
        scheduleIdleCheck(m_idleTimeoutMs);
    } else {
        m_idleTimer.stop();
        setPending(false);
    }
    emit armedChanged();
}

void LockState::setLocked(bool locked) {
    if (locked == m_locked)
        return;
    m_locked = locked;
    // No save or open dialog can come up beneath the lock screen.
    SealedFileChooser::setSealed(locked);
    emit lockedChanged();
}

void LockState::setPending(bool pending) {
    if (pending == m_pending)
        return;
    m_pending = pending;
    emit pendingChanged();
}

void LockState::scheduleIdleCheck(qint64 inMs) {
    const qint64 capped = std::clamp<qint64>(inMs, 0, std::numeric_limits<int>::max());
    m_idleTimer.start(int(capped));
}
