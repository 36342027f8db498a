#pragma once

#include "core/sequence/sequence_planning.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// A field of the sequence window, as the device's sequence is compared with it.
enum class SequenceField { StartDate, StartTime, Pulse, Period, Repeat };

// The radio button checked beside the repeat field.
enum class RepeatChoice { Endless, Count };

// The sequence as set in the window's fields, without the window: what Send uploads, what the
// read-out reads and what "Not sent" compares with the device's sequence.
struct SequenceDraft
{
    // The name Send uploads under: the device's event, empty before any listing.
    QString eventName;
    QDate startDate;
    QTime startTime;
    // Empty when no pulse is chosen.
    QString pulseName;
    QString period;
    // Sent as it stands: the device reads "0" as the endless cycle, any other text as a count.
    QString repeat;
    RepeatChoice repeatChoice = RepeatChoice::Endless;
    // Planning for a camera, never sent: a moment to keep dark, and the exposure to advise a
    // pulse for.
    std::optional<DarkMoment> keepDark;
    std::optional<double> exposureMs;

    [[nodiscard]] QDateTime startUtc() const;
    // The event text Send uploads.
    [[nodiscard]] QByteArray eventText() const;
    // A sentence when the radio buttons and the repeat text mean different sequences: Repeat
    // with "0" (which the device reads as endless), or Endless cycle with any other text; empty
    // when they agree. The text is what is sent and what the device reads, so Send asks before
    // uploading such a draft rather than refusing it.
    [[nodiscard]] QString repeatConflict() const;
    // Whether the device reads the repeat text as an endless cycle, whichever button is checked.
    [[nodiscard]] bool endless() const;
    // Why Send must not upload this draft, in sentences for the operator; empty when it may.
    [[nodiscard]] QString sendRefusal() const;
    // The fields that differ from the sequence the device holds (its event text): every field
    // when it holds none; nothing when its text cannot be read (the read-out says so instead).
    [[nodiscard]] QList<SequenceField> unsentFields(const QByteArray &deviceEventText) const;
};
