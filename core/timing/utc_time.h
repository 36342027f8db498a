#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// A UTC instant to well below a microsecond: whole seconds since the epoch and the fraction.
// Times in a fit are seconds from a whole second (the origin), small enough for a double to
// keep nanoseconds.
struct UtcTime
{
    qint64 seconds = 0;
    // 0 <= fraction < 1
    double fraction = 0;

    double since(qint64 origin) const { return double(seconds - origin) + fraction; }
    static UtcTime at(qint64 origin, double secondsFromOrigin);
};

// ISO 8601 (2024-03-31T12:00:00.123456Z; a space may stand for the T; an offset such as
// +02:00, or none for UTC) or seconds since 1970-01-01T00:00:00Z (1711886400.123456).
std::optional<UtcTime> ParseUtcTime(QStringView text);

// ISO 8601 UTC to the microsecond: 2024-03-31T12:00:00.123456Z.
QString UtcText(const UtcTime &time);
