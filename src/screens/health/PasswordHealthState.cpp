/*
 * Runs the password health check, publishes its report as summary and rows, and opens a tapped
 * row's tile in the editor. The settings read and the first check start side by side; after an
 * edit, the check runs again. Checks may overlap, so one counter tracks how many are running and
 * another number marks the newest.
 */
#include "screens/health/PasswordHealthState.h"

#include "app/navigation/Navigator.h"
#include "app/progress/ProgressLog.h"
#include "app/tasks/Async.h"
#include "async/Lifetime.h"
#include "models/preferences/Preferences.h"
#include "models/vault/DB.h"
#include "widgets/controls/Haptic.h"

#include <QPointer>
#include <QScopeGuard>

PasswordHealthState::PasswordHealthState(QObject* parent)
    : QObject(parent), m_rows(new HealthRowModel(this)) {}

void PasswordHealthState::initState() {
    Async::fireAndForget(loadSettings());
    Async::fireAndForget(check(), QStringLiteral("Could not check the passwords"));
}

QCoro::Task<void> PasswordHealthState::loadSettings() {
    auto opening = Lifetime::guarded(this, Preferences::getInstance());
    Preferences* preferences = co_await opening;
    m_useHaptic = preferences->getBoolOr(Preferences::UseHaptic);
}

QCoro::Task<void> PasswordHealthState::check() {
    const quint64 generation = ++m_generation;
    // Two overlapping checks take the counter 0, 1, 2, 1, 0, and busyChanged fires just at the
    // first and last step.
    if (m_running++ == 0)
        emit busyChanged();
    // The guard also runs when the check throws or returns early, and the object may be gone by
    // then, hence the QPointer.
    QPointer<PasswordHealthState> self(this);
    auto done = qScopeGuard([self] {
        if (self && --self->m_running == 0)
            emit self->busyChanged();
    });
    auto checking = Lifetime::guarded(this, DB::checkPasswordHealth());
    HealthReport report = co_await checking;
    if (generation != m_generation)
        co_return; // A newer check is under way.
    m_summary = report.summary();
    m_rows->setRows(std::move(report.rows));
    emit reportChanged();
}

void PasswordHealthState::openRow(int row) {
    if (row < 0 || row >= m_rows->count())
        return;
    Haptic::instance()->fire(m_useHaptic);
    const HealthRow& tile = m_rows->rows()[row];
    // editTile takes id and name by value: its coroutine outlives this call, and a later check
    // replaces the rows that tile refers to.
    Async::fireAndForget(editTile(tile.id, tile.name));
}

QCoro::Task<void> PasswordHealthState::editTile(qint64 id, QString name) {
    ProgressLog::printLine(QStringLiteral("Editing Tile ") + QString::number(id) +
                           QStringLiteral(" with name ") + name);
    // Only this tile may carry the mark the editor looks for.
    auto marking = Lifetime::guarded(this, DB::markEditingTile(id));
    co_await marking;
    auto editing = Lifetime::guarded(this, Navigator::instance()->push(Screens::Tiler));
    co_await editing;
    auto clearing = Lifetime::guarded(this, DB::doneEditingTile());
    co_await clearing;
    auto checking = check();
    co_await checking;
}
