#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <functional>

// Where the sequence read-out takes the time from: the time now in UTC and the zone that local
// times are shown in. The program reads the computer's clock; tests give a fixed time.
class Clock
{
public:
    using Source = std::function<QDateTime()>;

    Clock(Source nowUtc, const QTimeZone &localZone);
    // The computer's clock and time zone.
    static Clock system();

    QDateTime nowUtc() const;
    QTimeZone localZone() const { return m_localZone; }

private:
    Source m_nowUtc;
    QTimeZone m_localZone;
};
