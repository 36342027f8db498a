#include "devsim/output_pacer.h"

#include "devsim/pseudo_terminal.h"

#include <QTimer>

namespace {

// 56000 bit/s with a start and a stop bit around each byte.
constexpr qint64 kBytesPerSecond = 56000 / 10;

} // namespace

OutputPacer::OutputPacer(PseudoTerminal *terminal, bool paced, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
{
    if (paced) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(1);
        connect(m_timer, &QTimer::timeout, this, &OutputPacer::writeDue);
    }
    connect(m_terminal, &PseudoTerminal::outputDrained, this, &OutputPacer::reportIfDrained);
}

void OutputPacer::send(const QByteArray &bytes)
{
    if (!m_timer) {
        m_terminal->write(bytes);
        return;
    }
    if (m_queue.isEmpty()) {
        m_clock.start();
        m_bytesSinceClock = 0;
        m_timer->start();
    }
    m_queue += bytes;
}

bool OutputPacer::isDrained() const
{
    return m_queue.isEmpty() && !m_terminal->hasPendingOutput();
}

void OutputPacer::writeDue()
{
    const qint64 due = m_clock.nsecsElapsed() * kBytesPerSecond / 1'000'000'000 - m_bytesSinceClock;
    if (due <= 0)
        return;
    const QByteArray part = m_queue.left(due);
    m_queue.remove(0, part.size());
    m_bytesSinceClock += part.size();
    if (m_queue.isEmpty())
        m_timer->stop();
    m_terminal->write(part);
}

void OutputPacer::reportIfDrained()
{
    if (isDrained())
        emit drained();
}
