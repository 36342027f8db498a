/*
 * Maps elapsed real time onto a preview's phase, sample and playhead. The constructor clamps its
 * inputs so that at() never divides by zero.
 */
#include "core/pulse/preview_schedule.h"

#include <algorithm>

PreviewSchedule::PreviewSchedule(int durationMs, int slowdown, bool loop)
    : m_durationMs(std::max(durationMs, 0))
    , m_slowdown(std::max(slowdown, 1))
    , m_loop(loop)
{
}

PreviewSchedule::Position PreviewSchedule::at(qint64 elapsedUs) const
{
    const qint64 play = playUs();
    if (play == 0 || elapsedUs < 0)
        return {Phase::Finished, 0, 0};
    qint64 intoPlay = elapsedUs;
    if (m_loop)
        intoPlay = elapsedUs % (play + kLoopPauseUs);
    if (intoPlay >= play)
        return {m_loop ? Phase::Pause : Phase::Finished, m_durationMs - 1, double(m_durationMs)};
    const qint64 usPerSample = qint64(1000) * m_slowdown;
    return {Phase::Playing, int(intoPlay / usPerSample), double(intoPlay) / usPerSample};
}
