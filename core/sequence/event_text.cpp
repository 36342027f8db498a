/*
 * Builds and reads the device's event text. ComposeEventText writes the tags in a fixed order, and
 * ParseEventText relies on that layout: it finds the start tag and reads the date and time at
 * fixed offsets from it, then reads the pulse, period and repeat by their tags. EventNameFromText
 * takes the text from the event name's start up to the line end before the start tag.
 */
#include "core/sequence/event_text.h"

#include "core/base/text_helpers.h"
#include "core/protocol/device_layout.h"
#include "core/protocol/text_tags.h"
#include "core/sequence/event_date_format.h"

#include <QCoreApplication>

namespace {

// Holds only a translation context, so tr looks messages up under EventText, where the
// QT_TRANSLATE_NOOP markers put them.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(EventText)
};

// "<start>" CR LF before the date; the date, "@" before the time.
constexpr qsizetype kDateOffset = 9;
constexpr qsizetype kDateLength = 10;
// The date at 9 is 10 long, so the '@' sits at 19 and the time starts right after it at 20.
constexpr qsizetype kTimeOffset = 20;
constexpr qsizetype kTimeLength = 8;

// Message is "\"%1\" is not a valid date" or "... time".
[[noreturn]] void refuse(const QByteArray &text, const char *message)
{
    throw DateTimeConversionError(Texts::tr(message).arg(QString::fromUtf8(text)));
}

} // namespace

QByteArray ComposeEventText(const QByteArray &eventName, const QDate &date, const QTime &time,
                            const QByteArray &pulseName, const QByteArray &period,
                            const QByteArray &repeat)
{
    // This order fixes the offsets the parser uses: the date must start kDateOffset characters
    // after the start tag's opening.
    return Joined({kEventTag.open, kLineEnd, eventName, kEventExtension, kLineEnd,
                   Element(kStartTag, EventDateText(date) + '@' + EventTimeText(time)),
                   Element(kImpulseTag, PulseFileName(pulseName)), Element(kPeriodTag, period),
                   Element(kRepeatTag, repeat), kEventTag.close});
}

void ParseEventText(const QByteArray &text, EventReading &reading)
{
    // Cleared first, so after a throw the fields not yet reached stay empty, as EventReading
    // promises.
    reading = {};
    const qsizetype start = Position(kStartTag.open, text);

    // Any slice that is not exactly dd/mm/yyyy with a valid date is refused, and the slice itself
    // is named in the thrown message.
    const QByteArray dateText = Copy(text, start + kDateOffset, kDateLength);
    reading.date = ReadEventDate(dateText);
    if (!reading.date)
        refuse(dateText, QT_TRANSLATE_NOOP("EventText", "\"%1\" is not a valid date"));

    const QByteArray timeText = Copy(text, start + kTimeOffset, kTimeLength);
    reading.time = ReadEventTime(timeText);
    if (!reading.time)
        refuse(timeText, QT_TRANSLATE_NOOP("EventText", "\"%1\" is not a valid time"));

    reading.pulseName = EventPulseName(text);
    reading.period = TagValue(text, kPeriodTag);
    reading.repeat = TagValue(text, kRepeatTag);
}

QByteArray EventNameFromText(const QByteArray &text)
{
    const qsizetype start = NameStart(text, kEventTag);
    // The length stops kLineEnd.size() characters before the start tag, which drops the line end
    // that ends the name line.
    return StripExtension(
        Copy(text, start, Position(kStartTag.open, text) - kLineEnd.size() - start));
}

QByteArray EventPulseName(const QByteArray &text)
{
    return StripExtension(TagValue(text, kImpulseTag));
}
