#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// How the start of an event is written: the locale's order of day, month and year and its
// date and time separators, every field zero-padded (two-digit day, month, 24-hour hours,
// minutes and seconds, four-digit year), so that a date always has 10 characters and a time
// 8, which is what the reader cuts.
class EventDateFormat
{
public:
    enum Field { Day, Month, Year };

    // From the default locale (QLocale()).
    static EventDateFormat current();
    // From a locale's short date and time formats, such as "d.M.yy" and "h:mm AP". A format
    // whose order or separators cannot be made out keeps day/month/year, "/" and ":".
    static EventDateFormat fromLocaleFormats(const QString &shortDate, const QString &shortTime);

    std::array<Field, 3> order() const { return m_order; }
    char dateSeparator() const { return m_dateSeparator; }
    char timeSeparator() const { return m_timeSeparator; }

    QByteArray dateText(const QDate &date) const;
    QByteArray timeText(const QTime &time) const;
    // Only the shape dateText and timeText write is read; anything else gives no value.
    std::optional<QDate> readDate(const QByteArray &text) const;
    std::optional<QTime> readTime(const QByteArray &text) const;

    // The same layout for the date and time editors.
    QString dateDisplayFormat() const;
    QString timeDisplayFormat() const;

private:
    std::array<Field, 3> m_order {Day, Month, Year};
    char m_dateSeparator = '/';
    char m_timeSeparator = ':';
};
