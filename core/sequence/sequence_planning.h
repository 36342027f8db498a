#pragma once

#include "core/sequence/firing_schedule.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A moment the flashes must leave dark: an event's predicted UTC and a margin either side.
struct DarkMoment
{
    QDateTime utc;
    int marginSeconds = 0;
};

// The firings whose light (a pulse of pulseMs from each firing) falls within the moment.
struct FiringsInDark
{
    qint64 count = 0;
    // The first of them, counted from 0.
    std::optional<qint64> first;
};
FiringsInDark FiringsWithin(const FiringSchedule &schedule, const DarkMoment &moment, int pulseMs);

// Which pulse times a camera best at an exposure, from the timing benchmark's table (rms error
// of the first frame's UTC with a peak 50 times the noise, 12 firings, 25 frames a second).
QString PulseAdvice(double exposureMs);
