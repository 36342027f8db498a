#pragma once

#include "core/timing/flash_sequence.h"

#include <QtGlobal>

// The light one exposure collects and how fast that changes with when the exposure starts.
struct ExposureLight
{
    // Luminance times milliseconds, summed over every firing the exposure sees.
    double light = 0;
    // d light / d start, per second.
    double slope = 0;
};

// A camera exposure of a fixed length against the device's firings. Times are seconds from
// the origin, a whole second since the epoch.
class ExposureModel
{
public:
    ExposureModel(const FlashSequence &sequence, qint64 origin, double exposureSeconds);

    ExposureLight at(double startSeconds) const;

    double exposure() const { return m_exposure; }
    double pulseSeconds() const { return m_pulseSeconds; }
    // Firing k, in seconds from the origin.
    double firingSeconds(qint64 firing) const { return m_firstFiring + double(firing) * m_period; }

private:
    const FlashSequence &m_sequence;
    double m_exposure;
    double m_pulseSeconds;
    double m_firstFiring;
    double m_period;
    std::optional<qint64> m_count;
};
