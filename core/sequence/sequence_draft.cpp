/*
 * Derives from the window's fields the event text to upload, the reasons Send must refuse or ask
 * first, and which fields differ from the device's stored event. The comparison parses the
 * device's text with ParseEventText and compares pulse, period and repeat as text, so "060" and
 * "60" count as different.
 */
#include "core/sequence/sequence_draft.h"

#include "core/base/errors.h"
#include "core/sequence/event_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SequenceFields)
};

// The device's spelling of the endless cycle; compared as exact text, so "00" counts as a count.
const QString kEndlessText = QStringLiteral("0");
} // namespace

QDateTime SequenceDraft::startUtc() const
{
    // The field's date and time are taken as UTC, with no conversion from a local zone.
    return QDateTime(startDate, startTime, Qt::UTC);
}

QByteArray SequenceDraft::eventText() const
{
    return ComposeEventText(eventName.toUtf8(), startDate, startTime, pulseName.toUtf8(),
                            period.toUtf8(), repeat.toUtf8());
}

QString SequenceDraft::repeatConflict() const
{
    // They agree when both mean endless or both mean a count; Count with "5" returns empty here.
    if ((repeatChoice == RepeatChoice::Endless) == (repeat == kEndlessText))
        return {};
    if (repeatChoice == RepeatChoice::Count)
        return Texts::tr("Repeat is chosen with 0 typed, which the device reads as an endless "
                         "cycle.");
    return Texts::tr("Endless cycle is chosen, but the repeat field holds \"%1\", which the "
                     "device does not read as an endless cycle.")
        .arg(repeat);
}

bool SequenceDraft::endless() const
{
    return repeat == kEndlessText;
}

QString SequenceDraft::sendRefusal() const
{
    QStringList reasons;
    if (pulseName.isEmpty())
        reasons << Texts::tr("No pulse is chosen: choose the pulse the sequence fires.");
    if (period.isEmpty())
        reasons << Texts::tr("The period is empty: type the seconds between firings.");
    // The reasons are joined by spaces into one message; empty when neither applies.
    return reasons.join(u' ');
}

QList<SequenceField> SequenceDraft::unsentFields(const QByteArray &deviceEventText) const
{
    if (deviceEventText.isEmpty()) {
        return {SequenceField::StartDate, SequenceField::StartTime, SequenceField::Pulse,
                SequenceField::Period, SequenceField::Repeat};
    }
    EventReading held;
    try {
        // A date or time that does not read gives an empty list rather than every field.
        ParseEventText(deviceEventText, held);
    } catch (const LuxoraError &) {
        return {};
    }
    QList<SequenceField> differences;
    if (held.date != startDate)
        differences << SequenceField::StartDate;
    if (held.time != startTime)
        differences << SequenceField::StartTime;
    // Compared as UTF-8-decoded text, so a different spelling of the same name or number counts as
    // unsent.
    if (QString::fromUtf8(*held.pulseName) != pulseName)
        differences << SequenceField::Pulse;
    if (QString::fromUtf8(*held.period) != period)
        differences << SequenceField::Period;
    if (QString::fromUtf8(*held.repeat) != repeat)
        differences << SequenceField::Repeat;
    return differences;
}
