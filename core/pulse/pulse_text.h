#pragma once

#include "core/pulse/color_value.h"
#include "core/pulse/waveforms.h"

#include <QByteArray>
#include <optional>
#include <vector>

// The type word of a waveform kind ("square" ... "rampdown"), empty for 0.
QByteArray TypeWord(int kind);

// The pulse text: name + ".imp", duration and maximum level as their texts, the type word, and
// one "RRR;GGG;BBB" line per millisecond. For a square every sample is indicatorColor; for any
// other kind sample i is barColors[i]. Throws ConversionError for a duration that is not a
// number, LuxoraError for a duration over kMaxPulseDuration (the reader would refuse the text)
// and LuxoraError when barColors holds fewer colours than the duration. A negative duration
// gives no sample lines.
QByteArray ComposePulseText(const QByteArray &name, const QByteArray &durationText,
                            const QByteArray &maxLevelText, int waveformKind,
                            ColorValue indicatorColor, const std::vector<ColorValue> &barColors);

// The pulse text of these values as they stand, one sample line per colour; the type line
// holds typeWord and is left out when it is empty. Nothing is checked: the caller gives as many
// samples as the duration text says.
QByteArray PulseTextOf(const QByteArray &name, const QByteArray &durationText,
                       const QByteArray &maxLevelText, const QByteArray &typeWord,
                       const std::vector<ColorValue> &samples);

// The text with only its name changed: the part of line 2 that PulseNameFromText gives is
// replaced, its extension kept. Nothing when the text has no name line to replace.
std::optional<QByteArray> RenamedPulseText(const QByteArray &text, const QByteArray &name);

// What the reader sets. The caller fills it with the current values; the reader overwrites
// them field by field in the order duration, maximum level, type, samples, so that when it
// throws, what was read before the failing field keeps its new value.
struct PulseReading
{
    QByteArray durationText;
    int duration = 0;
    QByteArray maxLevelText;
    int maxLevel = 0;
    QByteArray typeName;
    int waveformKind = kNoWave;
    SampleArray red {};
    SampleArray green {};
    SampleArray blue {};
};

// Reads every value by its tags. Throws ConversionError for a value that is not a number and
// LuxoraError, before anything changes, for a duration over 200. The sample lines are not
// counted first: a text with fewer lines than its duration fails at the conversion of the first
// missing component, and the samples before it keep their new values.
void ParsePulseText(const QByteArray &text, PulseReading &reading);

// Line 2 without its extension.
QByteArray PulseNameFromText(const QByteArray &text);
