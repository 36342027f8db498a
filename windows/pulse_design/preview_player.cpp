/*
 * Drives the pulse preview. start records the clock's time and builds a PreviewSchedule from the
 * sample count, slowdown and loop flag. A precise 4 ms timer then calls tick. tick asks the
 * schedule where the elapsed microseconds fall and emits the matching sample, a lamp value of 0 in
 * pauses, or stops the run.
 */
#include "windows/pulse_design/preview_player.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace {
// Often enough to show each millisecond of a pulse slowed ten times.
constexpr int kTickMs = 4;
} // namespace

PreviewPlayer::PreviewPlayer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("PreviewPlayer"));
    // Shared so each copy of the lambda keeps the timer alive. Nanoseconds divided by 1000 give
    // microseconds.
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_clock = [steady] { return steady->nsecsElapsed() / 1000; };
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &PreviewPlayer::tick);
}

void PreviewPlayer::start(const std::vector<ColorValue> &samples, int slowdown, bool loop)
{
    m_slowdown = slowdown;
    m_loop = loop;
    m_startUs = m_clock();
    m_playing = true;
    setSamples(samples);
    m_timer->start();
    // Ticked at once, so the first sample shows without waiting a timer interval.
    tick();
}

void PreviewPlayer::setSamples(const std::vector<ColorValue> &samples)
{
    m_samples = samples;
    // m_startUs is left alone, so the new schedule is read at the elapsed time already reached.
    m_schedule = PreviewSchedule(int(samples.size()), m_slowdown, m_loop);
}

void PreviewPlayer::stop()
{
    // This guard means finished is emitted once per run, however often stop is called.
    if (!m_playing)
        return;
    m_playing = false;
    m_timer->stop();
    emit finished();
}

void PreviewPlayer::tick()
{
    if (!m_playing)
        return;
    const PreviewSchedule::Position position = m_schedule.at(m_clock() - m_startUs);
    switch (position.phase) {
    case PreviewSchedule::Phase::Playing:
        emit shown(m_samples[std::size_t(position.sample)], position.pulseMs);
        break;
    case PreviewSchedule::Phase::Pause:
        emit shown(0, position.pulseMs);
        break;
    case PreviewSchedule::Phase::Finished:
        stop();
        break;
    }
}
