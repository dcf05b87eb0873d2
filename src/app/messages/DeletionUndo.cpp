/*
 * Keeps the rows of the latest deletion until they are restored or wiped. offer() stores them and
 * show() posts the message, whose two callbacks lead back here: the button to undo(), the
 * message's going to messageGone(). Both callbacks and a running restore can come back late, so
 * m_epoch ties each of them to the rows it was made for.
 */
#include "app/messages/DeletionUndo.h"

#include "app/lock/LockState.h"
#include "app/messages/FailureText.h"
#include "app/messages/Messenger.h"
#include "app/tasks/Async.h"
#include "models/vault/DB.h"

#include <QCoreApplication>

DeletionUndo::DeletionUndo(QObject* parent) : QObject(parent) {
    connect(LockState::instance(), &LockState::vaultLocked, this, &DeletionUndo::forget);
    // There is no application object to connect to if the first instance() call comes before it
    // exists. The singleton is never deleted, so wiping at quit hangs on this signal and not on a
    // destructor.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &DeletionUndo::forget);
}

DeletionUndo* DeletionUndo::instance() {
    static DeletionUndo* undo = new DeletionUndo();
    return undo;
}

QString DeletionUndo::deletedText(qsizetype count, bool all) {
    if (all)
        return QStringLiteral("All tiles deleted.");
    if (count == 1)
        return QStringLiteral("Tile deleted.");
    return QStringLiteral("%1 tiles deleted.").arg(count);
}

void DeletionUndo::offer(RemovedTiles::Ptr removed) {
    forget();
    if (!removed)
        return;
    if (removed->isEmpty()) {
        if (removed->wasAll())
            Messenger::instance()->show(deletedText(0, true));
        return;
    }
    // From here on the count is read through m_removed, because `removed` has been moved from.
    m_removed = std::move(removed);
    show(deletedText(m_removed->size(), m_removed->wasAll()));
}

void DeletionUndo::show(const QString& text) {
    const int epoch = ++m_epoch;
    m_messageId = Messenger::instance()->showWithAction(
        text, QStringLiteral("UNDO"), [this] { Async::fireAndForget(undo()); },
        [this, epoch] { messageGone(epoch); });
}

void DeletionUndo::messageGone(int epoch) {
    // The first offer leaves m_epoch at 2 (forget() makes it 1, show() 2). A second offer raises
    // it to 3 before withdrawing the old message, whose callback still carries 2 and stops here.
    if (epoch != m_epoch)
        return;
    m_messageId = 0;
    forget();
}

void DeletionUndo::forget() {
    // Must come before withdraw(), which runs the message's onGone before it returns.
    ++m_epoch;
    if (m_messageId) {
        const int id = m_messageId;
        m_messageId = 0;
        Messenger::instance()->withdraw(id);
    }
    if (m_removed) {
        m_removed->wipe();
        m_removed.reset();
    }
}

QCoro::Task<void> DeletionUndo::undo() {
    // Taking the rows out makes pending() false at once, so a second UNDO during the write finds
    // nothing to restore.
    RemovedTiles::Ptr removed = std::move(m_removed);
    m_removed.reset();
    m_messageId = 0;
    if (!removed)
        co_return;
    // A lock or a new offer during the write moves m_epoch on. If this is 3 and forget() makes it
    // 4, a failed restore wipes its rows instead of offering them again.
    const int epoch = ++m_epoch;
    const qsizetype count = removed->size();
    std::exception_ptr failure;
    RestoreResult result;
    try {
        auto writing = DB::restoreTiles(removed);
        result = co_await writing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Nothing went back (one transaction): the rows wait again, unless the vault was locked or
        // replaced meanwhile.
        if (epoch == m_epoch) {
            m_removed = std::move(removed);
            show(FailureText::message(failure, QStringLiteral("Could not restore the tiles")));
        } else {
            removed->wipe();
        }
        co_return;
    }
    removed->wipe();
    emit restored();
    // With 3 rows, newIds 0 shows nothing, 1 gives "1 of 3 tiles" and 3 gives the first text.
    if (result.newIds > 0) {
        Messenger::instance()->show(
            result.newIds == count
                ? QStringLiteral("Restored under new ids: the old ones were taken meanwhile.")
                : QStringLiteral(
                      "%1 of %2 tiles restored under new ids: their old ones were taken meanwhile.")
                      .arg(result.newIds)
                      .arg(count));
    }
}
