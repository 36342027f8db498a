/*
 * Builds a FlashSequence from an event text and the pulse text it fires. The event's period and
 * repeat are read as whole numbers and checked, and the pulse text's name must be the one the
 * event fires. The pulse's light must total above zero. The schedule starts at the event's date
 * and time taken as UTC.
 */
#include "core/timing/flash_sequence.h"

#include "core/base/errors.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FlashSequence)
};

} // namespace

FlashSequence FlashSequenceFromTexts(const QByteArray &eventText, const QByteArray &pulseText)
{
    EventReading event;
    ParseEventText(eventText, event);
    const QString period = QString::fromUtf8(*event.period);
    const QString repeat = QString::fromUtf8(*event.repeat);
    const WholeNumberReading periodReading = ReadWholeNumber(period);
    if (periodReading.kind != WholeNumberReading::Number || periodReading.value < 1)
        throw LuxoraError(Texts::tr("the sequence's period \"%1\" is not a whole number of seconds "
                                    "above 0: it fires nothing to time by")
                              .arg(period));
    std::optional<qint64> count;
    // The exact text 0 leaves count empty, for a sequence that fires without end; any other repeat
    // must read as a whole number of at least 1.
    if (repeat != QLatin1String("0")) {
        const WholeNumberReading repeatReading = ReadWholeNumber(repeat);
        if (repeatReading.kind != WholeNumberReading::Number || repeatReading.value < 1)
            throw LuxoraError(
                Texts::tr("the sequence's repeat \"%1\" fires nothing to time by").arg(repeat));
        count = repeatReading.value;
    }

    const QByteArray firedName = *event.pulseName;
    const QByteArray pulseName = PulseNameFromText(pulseText);
    // Checked before the pulse's light is built, so a mismatched pulse text is named before its
    // light is read.
    if (pulseName != firedName)
        throw LuxoraError(Texts::tr("the sequence fires the pulse %1, the pulse text is %2")
                              .arg(QString::fromUtf8(firedName), QString::fromUtf8(pulseName)));
    PulseLight pulse = PulseLight::fromPulseText(pulseText);
    if (pulse.total() <= 0)
        throw LuxoraError(Texts::tr("the pulse %1 is dark: it gives no light to time by")
                              .arg(QString::fromUtf8(pulseName)));

    // The event's date and time are taken as UTC and turned into whole seconds since the epoch.
    const qint64 start = QDateTime(*event.date, *event.time, Qt::UTC).toSecsSinceEpoch();
    return FlashSequence {FiringSchedule(start, periodReading.value, count), std::move(pulse),
                          EventNameFromText(eventText), pulseName};
}
