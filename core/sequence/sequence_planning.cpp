/*
 * Plans firings around a moment to keep dark and advises a pulse for a camera exposure.
 * FiringsWithin converts the schedule and the moment's window to milliseconds and finds the firing
 * indices whose pulse overlaps that window, clipped to the schedule's count. PulseAdvice picks the
 * table row whose exposure is nearest by ratio and fills a translated sentence from it.
 */
#include "core/sequence/sequence_planning.h"

#include <QCoreApplication>
#include <cmath>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SequencePlanning)
};

// Floor division, for times before the start.
qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    // C++ division truncates towards zero: -7 / 2 gives -3, and since -6 > -7 this returns -4.
    // This assumes a positive divisor.
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The best pulses at the exposures bench/README.md tables, and a square for comparison.
struct Advice
{
    double exposureMs;
    const char *best;
    double bestErrorMs;
    const char *second;
    double secondErrorMs;
    const char *square;
};

constexpr Advice kAdvice[] = {
    {10, "sinus 100 ms", 0.27, "triangle 100 ms", 0.28,
     QT_TRANSLATE_NOOP("SequencePlanning",
                       "a square is a poor choice: its edges may fall between exposures")},
    {40, "rampup 100 ms", 0.27, "rampup 200 ms", 0.30,
     QT_TRANSLATE_NOOP("SequencePlanning",
                       "a square of 100 ms or more does nearly as well, "
                       "one of 20 ms often cannot be timed")},
    {100, "square 20 ms", 0.24, "rampdown 20 ms", 0.37,
     QT_TRANSLATE_NOOP("SequencePlanning",
                       "pulses as long as the exposure or longer do worse (0.45 ms or more)")},
};

} // namespace

FiringsInDark FiringsWithin(const FiringSchedule &schedule, const DarkMoment &moment, int pulseMs)
{
    const qint64 middle = moment.utc.toMSecsSinceEpoch();
    const qint64 begin = middle - qint64(moment.marginSeconds) * 1000;
    const qint64 end = middle + qint64(moment.marginSeconds) * 1000;
    const qint64 start = schedule.start() * 1000;
    const qint64 period = schedule.period() * 1000;
    // Firing k lights [start + k period, + pulseMs): it falls within [begin, end] when it
    // starts at end or before and ends after begin.
    qint64 first = floorDivide(begin - pulseMs - start, period) + 1;
    // The latest firing that starts at or before the end of the window.
    qint64 last = floorDivide(end - start, period);
    // Indices below 0 do not exist, and with a count there are none beyond count - 1.
    first = qMax<qint64>(first, 0);
    if (schedule.count())
        last = qMin(last, *schedule.count() - 1);
    FiringsInDark found;
    // An empty range leaves count at 0 and first unset.
    if (last >= first) {
        found.count = last - first + 1;
        found.first = first;
    }
    return found;
}

QString PulseAdvice(double exposureMs)
{
    const Advice *nearest = &kAdvice[0];
    for (const Advice &advice : kAdvice) {
        // Nearest by ratio, not by difference: for 60 ms, 40 is a factor of 1.5 away and 100 a
        // factor of about 1.67, so the 40 ms row wins.
        if (std::abs(std::log(advice.exposureMs / exposureMs))
            < std::abs(std::log(nearest->exposureMs / exposureMs)))
            nearest = &advice;
    }
    // The square note is translated only here, since the table holds only QT_TRANSLATE_NOOP
    // markers; the pulse names are shown untranslated.
    return Texts::tr(
               "Pulse for a %1 ms exposure: %2 (about %3 ms on the first frame), or %4 (%5 ms); "
               "%6. From the benchmark at %7 ms exposures.")
        .arg(exposureMs)
        .arg(QString::fromLatin1(nearest->best))
        .arg(nearest->bestErrorMs)
        .arg(QString::fromLatin1(nearest->second))
        .arg(nearest->secondErrorMs)
        .arg(Texts::tr(nearest->square))
        .arg(nearest->exposureMs);
}
