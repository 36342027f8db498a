#pragma once

#include "core/sequence/sequence_planning.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <optional>

// The sequence as set in the window's fields.
struct SequenceSettings
{
    QDateTime startUtc;
    // Empty when no pulse is chosen.
    QString pulseName;
    // Known when the device lists the pulse.
    std::optional<int> pulseLengthMs;
    QString period;
    QString repeat;
    // Planning for a camera: a moment to keep dark, and the exposure to advise a pulse for.
    std::optional<DarkMoment> keepDark;
    std::optional<double> exposureMs;
};

// What the device holds, as its listing told.
struct DeviceHolding
{
    // False while no listed device answers: nothing is compared with it then.
    bool listed = false;
    // Empty when the device holds no sequence.
    QByteArray eventText;
    QStringList pulseNames;
};

// A field of the sequence window, as the device's sequence is compared with it.
enum class SequenceField { StartDate, StartTime, Pulse, Period, Repeat };

// The fields set that differ from the sequence the device holds (its event text): every field
// when it holds none; nothing when its text cannot be read (the read-out says so instead).
QList<SequenceField> UnsentSequenceFields(const SequenceSettings &settings,
                                          const QByteArray &deviceEventText);

// The read-out's lines, by section.
struct SequenceReadout
{
    QStringList clock;
    QStringList sequence;
    QStringList firings;
    QStringList planning;
    // One line each; empty when nothing is amiss.
    QStringList warnings;
    // A count of firings, every one of them before now.
    bool allFiringsOver = false;
};

// The sequence at the time now: its next firings and what is amiss. A repeat of "0" is the
// endless cycle, any other number N is N firings in all, the first at the start; the period is
// read as whole seconds only. Dates are ISO 8601 (2027-06-05 16:38:42) on every computer; local
// times are shown beside UTC, and UTC alone, said so, when the local zone cannot be used.
SequenceReadout ReadOutSequence(const SequenceSettings &settings, const DeviceHolding &device,
                                const QDateTime &nowUtc, const QTimeZone &localZone);
