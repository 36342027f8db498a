#pragma once

#include "core/sequence/firing_schedule.h"
#include "core/timing/pulse_light.h"

#include <QByteArray>

// What the device fires: the firings of its sequence and the light of the pulse it fires.
struct FlashSequence
{
    FiringSchedule schedule;
    PulseLight pulse;
    QByteArray eventName;
    QByteArray pulseName;
};

// The sequence of an event text and the pulse text it fires. Throws LuxoraError, naming the
// problem, for a text that cannot be read, a period or repeat that fires nothing, a dark
// pulse, or a pulse text that is not the pulse the event fires.
FlashSequence FlashSequenceFromTexts(const QByteArray &eventText, const QByteArray &pulseText);
