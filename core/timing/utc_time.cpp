/*
 * Converts between text and UtcTime, a pair of whole seconds since the Unix epoch and a fraction
 * that the code keeps from 0 up to but not including 1. ParseUtcTime trims the text and first
 * tries a signed count of seconds, then an ISO date-time with an optional zone. UtcText prints the
 * time back with microseconds.
 */
#include "core/timing/utc_time.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace {

// "0.123456" from the digits after the point.
double fractionOf(QStringView digits)
{
    if (digits.isEmpty())
        return 0;
    // The digits become the fraction's decimal places, so "5" gives 0.5 and an empty capture gives
    // 0.
    return (QStringLiteral("0.") + digits.toString()).toDouble();
}

std::optional<UtcTime> secondsSinceEpoch(QStringView text)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool fits = false;
    const qint64 whole = match.capturedView(2).toLongLong(&fits);
    if (!fits)
        return std::nullopt;
    const double fraction = fractionOf(match.capturedView(3));
    if (match.capturedView(1) != u"-")
        return UtcTime {whole, fraction};
    // A negative count borrows one second so the fraction stays non-negative: "-1.25" gives {-2,
    // 0.75}.
    return fraction > 0 ? UtcTime {-whole - 1, 1 - fraction} : UtcTime {-whole, 0};
}

std::optional<UtcTime> isoTime(QStringView text)
{
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2}):(\\d{2})(?:[.,](\\d+))?"
                       "\\s*(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto part = [&match](int n) { return match.capturedView(n).toInt(); };
    const QDate date(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The fields are read as UTC first, and the zone offset is applied afterwards.
    qint64 seconds = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    const QStringView zone = match.capturedView(8);
    if (!zone.isEmpty() && zone != u"Z") {
        const QString digits = zone.mid(1).toString().remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int offset = (hours * 60 + minutes) * 60;
        // A positive zone is ahead of UTC, so its offset is subtracted: "12:00:00+02:00" becomes
        // 10:00:00 UTC.
        seconds += zone.front() == u'+' ? -offset : offset;
    }
    return UtcTime {seconds, fractionOf(match.capturedView(7))};
}

} // namespace

UtcTime UtcTime::at(qint64 origin, double secondsFromOrigin)
{
    // Flooring, rather than truncating, keeps the fraction non-negative: -0.25 gives {origin - 1,
    // 0.75}.
    const double whole = std::floor(secondsFromOrigin);
    return UtcTime {origin + qint64(whole), secondsFromOrigin - whole};
}

std::optional<UtcTime> ParseUtcTime(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (std::optional<UtcTime> seconds = secondsSinceEpoch(trimmed))
        return seconds;
    return isoTime(trimmed);
}

QString UtcText(const UtcTime &time)
{
    qint64 seconds = time.seconds;
    qint64 micro = std::llround(time.fraction * 1e6);
    // Rounding can reach a full second, for example 0.9999997 rounds to 1000000 microseconds,
    // which carries into the seconds.
    if (micro >= 1000000) {
        seconds += micro / 1000000;
        micro %= 1000000;
    }
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
               .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss."))
        + QStringLiteral("%1Z").arg(micro, 6, 10, QLatin1Char('0'));
}
