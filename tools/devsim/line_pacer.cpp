/*
 * Holds written bytes back and lets them through no faster than the line's byte rate, or passes
 * them on at once when not paced; a precise 1 ms timer releases whatever has fallen due since the
 * clock started.
 */
#include "devsim/line_pacer.h"

#include "core/protocol/line_settings.h"

#include <QTimer>

namespace {

constexpr qint64 kBytesPerSecond = kLineBytesPerSecond;

} // namespace

LinePacer::LinePacer(bool paced, QObject *parent)
    : QObject(parent)
{
    // No timer means unpaced: push passes bytes straight through.
    if (paced) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(1);
        connect(m_timer, &QTimer::timeout, this, &LinePacer::passDue);
    }
}

void LinePacer::push(const QByteArray &bytes)
{
    if (!m_timer) {
        emit passed(bytes);
        return;
    }
    // The clock restarts only when the queue was empty, so idle time earns no bytes.
    if (m_queue.isEmpty()) {
        m_clock.start();
        m_passedSinceClock = 0;
        m_timer->start();
    }
    m_queue += bytes;
}

void LinePacer::passDue()
{
    // Bytes the rate allows since the clock started, less those passed. At 1000 bytes a second, 5
    // ms in with 3 passed, 2 are due.
    const qint64 due =
        m_clock.nsecsElapsed() * kBytesPerSecond / 1'000'000'000 - m_passedSinceClock;
    if (due <= 0)
        return;
    const QByteArray part = m_queue.left(due);
    m_queue.remove(0, part.size());
    m_passedSinceClock += part.size();
    if (m_queue.isEmpty())
        m_timer->stop();
    emit passed(part);
}
