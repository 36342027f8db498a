#include "core/sequence/event_text.h"

#include "core/base/text_helpers.h"
#include "core/sequence/event_date_format.h"

namespace {

const QByteArray kStartTag = QByteArrayLiteral("<start>");
// "<start>" CR LF before the date; the date, "@" before the time.
constexpr qsizetype kDateOffset = 9;
constexpr qsizetype kDateLength = 10;
constexpr qsizetype kTimeOffset = 20;
constexpr qsizetype kTimeLength = 8;

QByteArray element(const char *tag, const QByteArray &value)
{
    return QByteArray("<") + tag + ">\r\n" + value + "\r\n</" + tag + ">\r\n";
}

[[noreturn]] void refuse(const QByteArray &text, const char *what)
{
    throw DateTimeConversionError(QStringLiteral("\"%1\" is not a valid %2")
                                      .arg(QString::fromUtf8(text), QLatin1String(what)));
}

} // namespace

QByteArray ComposeEventText(const QByteArray &eventName, const QDate &date, const QTime &time,
                            const QByteArray &pulseName, const QByteArray &period,
                            const QByteArray &repeat)
{
    return "<event>\r\n" + eventName + ".eve\r\n"
        + element("start", EventDateText(date) + '@' + EventTimeText(time))
        + element("impulse", pulseName + ".imp") + element("period", period)
        + element("repeat", repeat) + "</event>";
}

void ParseEventText(const QByteArray &text, EventReading &reading)
{
    reading = {};
    const qsizetype start = Position(kStartTag, text);

    const QByteArray dateText = Copy(text, start + kDateOffset, kDateLength);
    reading.date = ReadEventDate(dateText);
    if (!reading.date)
        refuse(dateText, "date");

    const QByteArray timeText = Copy(text, start + kTimeOffset, kTimeLength);
    reading.time = ReadEventTime(timeText);
    if (!reading.time)
        refuse(timeText, "time");

    reading.pulseName = EventPulseName(text);
    reading.period = TagValue(text, "<period>", "</period>");
    reading.repeat = TagValue(text, "<repeat>", "</repeat>");
}

QByteArray EventNameFromText(const QByteArray &text)
{
    const qsizetype start = Position("<event>", text) + 9;
    return StripExtension(Copy(text, start, Position(kStartTag, text) - 2 - start));
}

QByteArray EventPulseName(const QByteArray &text)
{
    return StripExtension(TagValue(text, "<impulse>", "</impulse>"));
}
