/*
 * Sums the light a fixed-length camera exposure collects from a flash sequence's pulses, with
 * firing times in seconds after an origin. The constructor turns the pulse length, first firing
 * and period into doubles once, and keeps a reference to the sequence, which must outlive the
 * model. at() finds the firing indices whose pulse can overlap the window and adds each one's
 * light and slope.
 */
#include "core/timing/exposure_model.h"

#include <cmath>

ExposureModel::ExposureModel(const FlashSequence &sequence, qint64 origin, double exposureSeconds)
    : m_sequence(sequence)
    , m_exposure(exposureSeconds)
    , m_pulseSeconds(sequence.pulse.durationMs() / 1000.0)
    , m_firstFiring(double(sequence.schedule.start() - origin))
    , m_period(double(sequence.schedule.period()))
    , m_count(sequence.schedule.count())
{
}

ExposureLight ExposureModel::at(double start) const
{
    // The firings whose pulse overlaps [start, start + exposure].
    qint64 first = qint64(std::ceil((start - m_pulseSeconds - m_firstFiring) / m_period));
    qint64 last = qint64(std::floor((start + m_exposure - m_firstFiring) / m_period));
    first = qMax<qint64>(first, 0);
    // Only a finite schedule caps last at its final firing.
    if (m_count)
        last = qMin(last, *m_count - 1);
    ExposureLight collected;
    const PulseLight &pulse = m_sequence.pulse;
    for (qint64 k = first; k <= last; ++k) {
        // from and to are the exposure bounds in milliseconds after firing k, the time base the
        // pulse's functions use.
        const double from = (start - firingSeconds(k)) * 1000.0;
        const double to = from + m_exposure * 1000.0;
        collected.light += pulse.lightBefore(to) - pulse.lightBefore(from);
        // The level difference is per millisecond of start shift; times 1000 makes it per second.
        collected.slope += 1000.0 * (pulse.levelAt(to) - pulse.levelAt(from));
    }
    return collected;
}
