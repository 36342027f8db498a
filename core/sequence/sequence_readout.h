#pragma once

#include "core/sequence/sequence_draft.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <optional>

// What the device holds, as its listing told.
struct DeviceHolding
{
    // False while no listed device answers: nothing is compared with it then.
    bool listed = false;
    // Empty when the device holds no sequence.
    QByteArray eventText;
    QStringList pulseNames;
    // The length of the draft's pulse, when the listing holds it and its text can be read.
    std::optional<int> pulseLengthMs;
};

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

// The sequence at the time now: its next firings and what is amiss. A repeat of "0" with
// Endless cycle chosen is the endless cycle, a number N with Repeat chosen is N firings in all,
// the first at the start; radio buttons and text that disagree give no firings, as Send refuses
// them. The period is read as whole seconds only. Dates are ISO 8601 (2027-06-05 16:38:42) on every
// computer; local times are shown beside UTC, and UTC alone, said so, when the local zone cannot be
// used.
SequenceReadout ReadOutSequence(const SequenceDraft &draft, const DeviceHolding &device,
                                const QDateTime &nowUtc, const QTimeZone &localZone);
