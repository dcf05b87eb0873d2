/*
 * Lets a coroutine wait for an answer given in a dialog. showIconPicker() calls begin(), which
 * stores a Completion in m_pending and requests the dialog; choose() then only changes m_answer,
 * and finish() completes the stored Completion with it. The shared instance holds this state, so
 * at most one call is pending.
 */
#include "widgets/icons/IconPicker.h"

#include "app/tasks/Async.h"

#include <QMetaMethod>
#include <QVariantMap>

IconPicker::IconPicker(QObject* parent) : QObject(parent), m_answer(IconTable::personCode) {}

IconPicker* IconPicker::instance() {
    static IconPicker* picker = new IconPicker();
    return picker;
}

IconPicker* IconPicker::create(QQmlEngine*, QJSEngine*) {
    IconPicker* picker = instance();
    // Without this the QML engine would own the instance and delete it, while instance() goes on
    // returning the same pointer.
    QQmlEngine::setObjectOwnership(picker, QQmlEngine::CppOwnership);
    return picker;
}

QCoro::Task<qint64> IconPicker::showIconPicker() {
    auto closed = instance()->begin().wait();
    const qint64 code = co_await closed;
    co_return code;
}

void IconPicker::pick() {
    Async::fireAndForget(relayAnswer());
}

QCoro::Task<void> IconPicker::relayAnswer() {
    QCoro::Task<qint64> shown = showIconPicker();
    const qint64 code = co_await shown;
    emit instance()->picked(code);
}

Completion<qint64> IconPicker::begin() {
    // One dialog at a time: an earlier call still waiting gets its answer now.
    finish();
    // Reset only after finish(), so that the earlier call still gets its own choice.
    m_answer = IconTable::personCode;
    const Completion<qint64> closed;
    m_pending = closed;
    emit pendingChanged();
    if (isSignalConnected(QMetaMethod::fromSignal(&IconPicker::openRequested))) {
        emit openRequested();
    } else {
        // No dialog on screen to show: the picker closes at once without a choice.
        qWarning("IconPicker: no IconPickerDialog is listening; answering the default icon");
        finish();
    }
    return closed;
}

QVariantList IconPicker::entries() const {
    QVariantList list;
    for (const IconEntry& e : IconTable::entries()) {
        list << QVariantMap{{QStringLiteral("code"), e.code},
                            {QStringLiteral("glyph"), IconTable::glyphFor(e.code)},
                            {QStringLiteral("name"), e.name}};
    }
    return list;
}

void IconPicker::choose(qint64 code) {
    // A tap that arrives when no call waits changes nothing.
    if (m_pending)
        m_answer = code;
}

void IconPicker::finish() {
    if (!m_pending)
        return;
    Completion<qint64> closed = *m_pending;
    // Cleared before completing: if the caller resumes at once and asks again, begin() must not
    // find the old call still pending.
    m_pending.reset();
    closed.complete(m_answer);
    emit pendingChanged();
}

QString IconPicker::glyphFor(qint64 iconCode) const {
    return IconTable::glyphFor(iconCode);
}

QString IconPicker::nameFor(qint64 iconCode) const {
    return IconTable::nameFor(iconCode);
}
