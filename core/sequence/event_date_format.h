#pragma once

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <optional>

// The start of an event as the device holds it: day/month/year with "/" and 24-hour time with
// ":", every field zero-padded (18/02/2013 and 16:38:42), whatever the computer's locale, so that
// one text means the same date on every computer.
QByteArray EventDateText(const QDate &date);
QByteArray EventTimeText(const QTime &time);
// Only that shape is read: 10 and 8 characters; anything else gives no value.
std::optional<QDate> ReadEventDate(const QByteArray &text);
std::optional<QTime> ReadEventTime(const QByteArray &text);
