/*
 * Turns the one-time code line of the notes into a code with its remaining seconds. setNotes picks
 * the status, which decides whether update computes a code or clears it; scheduleTick then arms a
 * one-shot timer whose timeout runs both again. Hiding the row or losing a readable line stops
 * that loop.
 */
#include "screens/tiler/OneTimeCodeState.h"

#include "domain/notes/NoteLine.h"
#include "platform/clock/WallClock.h"

OneTimeCodeState::OneTimeCodeState(QObject* parent) : QObject(parent) {
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        update();
        scheduleTick();
    });
}

void OneTimeCodeState::setNotes(const QString& notes) {
    const NoteLine line = NoteLine::totp(notes);
    // Edits elsewhere in the notes end here, so the line is read again only when it has changed.
    if (line.found() == m_hasLine && line.value() == m_line)
        return;
    m_hasLine = line.found();
    m_line = line.value();
    m_otp = m_hasLine ? OneTimeCode::read(m_line) : OneTimeCode();
    const Status status = !m_hasLine ? NoLine : m_otp.readable() ? Code : Unreadable;
    const bool statusChange = status != m_status;
    // Set before update() and scheduleTick(), which both read it; statusChanged comes after
    // update(), so its listeners already find the matching code.
    m_status = status;
    update();
    if (statusChange)
        emit statusChanged();
    scheduleTick();
}

void OneTimeCodeState::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (shown)
        update();
    scheduleTick();
    emit shownChanged();
}

void OneTimeCodeState::update() {
    QString code;
    int left = 0;
    if (m_status == Code) {
        const qint64 now = WallClock::nowSeconds();
        code = m_otp.codeAt(now);
        left = m_otp.secondsLeftAt(now);
    }
    if (code == m_code && left == m_secondsLeft)
        return;
    m_code = code;
    m_secondsLeft = left;
    emit codeChanged();
}

void OneTimeCodeState::scheduleTick() {
    if (!m_shown || m_status != Code) {
        m_tick.stop();
        return;
    }
    // Just past the next whole second of the clock.
    const qint64 now = WallClock::nowMs();
    // The second modulo keeps this within 0 to 999 for negative times too: -300 gives 700. At
    // 12345 ms it is 345, so the timer is set to 660 ms and aims at 13005.
    const qint64 intoSecond = ((now % 1000) + 1000) % 1000;
    m_tick.start(int(1000 - intoSecond) + 5);
}

QString OneTimeCodeState::grouped(const QString& code) {
    const qsizetype n = code.size();
    if (n < 6)
        return code;
    // Seven characters give a first part of 3 and a group of 4, eight give 4 and 4.
    const qsizetype group = n % 3 == 0 ? 3 : (n + 1) / 2;
    QString out;
    // With halves the shorter half comes first ("123 4567").
    const qsizetype first = n % 3 == 0 ? group : n / 2;
    out = code.left(first);
    for (qsizetype at = first; at < n; at += group)
        out += QLatin1Char(' ') + code.mid(at, group);
    return out;
}

QString OneTimeCodeState::groupedCode() const {
    return grouped(m_code);
}

QString OneTimeCodeState::description() const {
    if (m_status != Code)
        return QString();
    return m_secondsLeft == 1 ? QStringLiteral("%1, 1 second left").arg(m_code)
                              : QStringLiteral("%1, %2 seconds left").arg(m_code).arg(m_secondsLeft);
}

QString OneTimeCodeState::unreadableText() const {
    if (m_status != Unreadable)
        return QString();
    return QStringLiteral("This one-time code line cannot be read: %1.").arg(m_otp.reason());
}
