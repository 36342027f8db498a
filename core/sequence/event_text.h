#pragma once

#include "core/base/errors.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <optional>

// The event text: name + ".eve", start date "@" time, pulse name + ".imp", period, repeat.
// The start is written 18/02/2013@16:38:42 whatever the locale (EventDateText, EventTimeText).
QByteArray ComposeEventText(const QByteArray &eventName, const QDate &date, const QTime &time,
                            const QByteArray &pulseName, const QByteArray &period,
                            const QByteArray &repeat);

// What the reader found, filled in the order date, time, pulse, period, repeat; when it
// throws, the values read before the failing one are set and the rest are empty.
struct EventReading
{
    std::optional<QDate> date;
    std::optional<QTime> time;
    std::optional<QByteArray> pulseName;
    std::optional<QByteArray> period;
    std::optional<QByteArray> repeat;
};

// A start date or time that does not convert; the message names the text.
class DateTimeConversionError : public LuxoraError
{
public:
    using LuxoraError::LuxoraError;
};

// Throws DateTimeConversionError for a date or time that does not convert.
void ParseEventText(const QByteArray &text, EventReading &reading);

// Line 2 without its extension.
QByteArray EventNameFromText(const QByteArray &text);

// The pulse the event fires, without its extension.
QByteArray EventPulseName(const QByteArray &text);
