/*
 * Wraps a source of the current time and a display zone, so the read-out can run from a fixed time
 * in tests.
 */
#include "core/sequence/sequence_clock.h"

#include <utility>

Clock::Clock(Source nowUtc, const QTimeZone &localZone)
    : m_nowUtc(std::move(nowUtc))
    , m_localZone(localZone)
{
}

Clock Clock::system()
{
    return Clock(&QDateTime::currentDateTimeUtc, QTimeZone::systemTimeZone());
}

QDateTime Clock::nowUtc() const
{
    // Converted to UTC in case the source gives a local or offset time.
    return m_nowUtc().toUTC();
}
