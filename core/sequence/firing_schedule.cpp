/*
 * Reads the whole-number period and repeat fields and finds the firing indices of a schedule that
 * starts at a given second and repeats every period.
 */
#include "core/sequence/firing_schedule.h"

#include <algorithm>

WholeNumberReading ReadWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Signs and spaces fail this check, so toInt sees only digits; it then sets fits false when
    // the number overflows int.
    const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool fits = false;
    const int value = digits ? text.toInt(&fits) : 0;
    if (!fits)
        return {WholeNumberReading::Unreadable, 0};
    return {WholeNumberReading::Number, value};
}

FiringSchedule::FiringSchedule(qint64 startSeconds, qint64 periodSeconds,
                               std::optional<qint64> count)
    : m_start(startSeconds)
    , m_period(periodSeconds)
    , m_count(count)
{
}

std::optional<qint64> FiringSchedule::nextFiring(qint64 nowSeconds) const
{
    if (nowSeconds <= m_start)
        return 0;
    // Ceiling division: with start 100, period 60 and now 130, (30 + 59) / 60 = 1, the firing at
    // 160.
    const qint64 firing = (nowSeconds - m_start + m_period - 1) / m_period;
    if (m_count && firing >= *m_count)
        return std::nullopt;
    return firing;
}
