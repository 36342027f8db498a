/*
 * Writes and reads the device's pulse text: an <impulse> block holding a name line, the duration,
 * maximum level and type elements, and a wave of one "RRR;GGG;BBB" line per millisecond.
 * ComposePulseText chooses the sample colours and PulseTextOf builds the text from them, while
 * ParsePulseText reads it back by tag into a PulseReading. PulseNameFromText and RenamedPulseText
 * cut the name line at the same two places.
 */
#include "core/pulse/pulse_text.h"

#include "core/base/errors.h"
#include "core/base/text_helpers.h"
#include "core/protocol/device_layout.h"
#include "core/protocol/text_tags.h"

#include <QCoreApplication>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PulseText)
};

// Components are 0..255: three digits each, written without temporaries since a pulse text
// holds up to 200 such lines.
void appendSampleLine(QByteArray &text, ColorValue color)
{
    // Each component becomes exactly three digits with leading zeros, so 7 gives "007" and 255
    // gives "255". A ';' follows each one, and the last ';' is chopped off before the line end.
    for (const int component : {Red(color), Green(color), Blue(color)}) {
        text += char('0' + component / 100);
        text += char('0' + component / 10 % 10);
        text += char('0' + component % 10);
        text += ';';
    }
    text.chop(1);
    text += kLineEnd;
}

// Sample i's line starts 13 characters further into the wave for each earlier sample, and offsets
// 1, 5 and 9 step four apart, past three digits and a ';'. The mask keeps the result in 0..255, so
// "300" reads as 44.
int sampleComponent(const QByteArray &wave, int sample, int offset)
{
    return decimalToInt(Copy(wave, 13 * qsizetype(sample) + offset, 3)) & 0xFF;
}

} // namespace

// Any number outside kSquare..kRampDown, kNoWave included, gives the empty word.
QByteArray TypeWord(int kind)
{
    switch (kind) {
    case kSquare:
        return "square";
    case kSinus:
        return "sinus";
    case kTriangle:
        return "triangle";
    case kRampUp:
        return "rampup";
    case kRampDown:
        return "rampdown";
    default:
        return {};
    }
}

QByteArray ComposePulseText(const QByteArray &name, const QByteArray &durationText,
                            const QByteArray &maxLevelText, int waveformKind,
                            ColorValue indicatorColor, const std::vector<ColorValue> &barColors)
{
    const int samples = decimalToInt(durationText);
    CheckPulseDuration(samples);
    const bool square = waveformKind == kSquare;
    // A negative duration passes both checks and makes no samples through the qMax below. Only the
    // first duration bars are used: with 50 ms and 60 bars, bars 50 to 59 are left out.
    if (!square && qsizetype(barColors.size()) < samples)
        throw LuxoraError(Texts::tr("The pulse lasts %1 ms but the chart holds only %2 bars.")
                              .arg(samples)
                              .arg(barColors.size()));

    std::vector<ColorValue> colors;
    if (square)
        colors.assign(std::size_t(qMax(samples, 0)), indicatorColor);
    else
        colors.assign(barColors.begin(), barColors.begin() + qMax(samples, 0));
    return PulseTextOf(name, durationText, maxLevelText, TypeWord(waveformKind), colors);
}

QByteArray PulseTextOf(const QByteArray &name, const QByteArray &durationText,
                       const QByteArray &maxLevelText, const QByteArray &typeWord,
                       const std::vector<ColorValue> &samples)
{
    QByteArray text = Joined({kImpulseTag.open, kLineEnd, PulseFileName(name), kLineEnd});
    text += Element(kDurationTag, durationText);
    text += Element(kMaxLevelTag, maxLevelText);
    // A pulse without a waveform kind has no type line at all.
    text += typeWord.isEmpty() ? Joined({kTypeTag.open, kLineEnd, kTypeTag.close, kLineEnd})
                               : Element(kTypeTag, typeWord);
    text += kWaveTag.open;
    text += kLineEnd;
    // Room for every 13-byte sample line is taken once, so appending up to 200 lines does not
    // regrow the buffer.
    text.reserve(text.size() + 13 * qsizetype(samples.size()) + 19);
    for (const ColorValue color : samples)
        appendSampleLine(text, color);
    text += Joined({kWaveTag.close, kLineEnd, kImpulseTag.close});
    return text;
}

void ParsePulseText(const QByteArray &text, PulseReading &reading)
{
    const QByteArray durationText = TagValue(text, kDurationTag);
    const int duration = decimalToInt(durationText);
    // Refused before anything changes: no more samples than a pulse may hold.
    CheckPulseDuration(duration);
    reading.durationText = durationText;
    reading.duration = duration;

    const QByteArray maxLevelText = TagValue(text, kMaxLevelTag);
    reading.maxLevel = decimalToInt(maxLevelText);
    reading.maxLevelText = maxLevelText;

    reading.typeName = TagValue(text, kTypeTag);
    // A type word that none of the five kinds writes, the empty one included, leaves waveformKind
    // as the caller filled it.
    for (int kind = kSquare; kind <= kRampDown; ++kind) {
        if (reading.typeName == TypeWord(kind))
            reading.waveformKind = kind;
    }

    // Sample lines are 13 characters wide; a missing one fails at its first component.
    const QByteArray wave = TagValue(text, kWaveTag);
    // The duration is at most 200 here, below the 256 entries of each array, so every index is in
    // range; a negative duration reads no samples.
    for (int i = 0; i < duration; ++i) {
        reading.red[std::size_t(i)] = quint8(sampleComponent(wave, i, 1));
        reading.green[std::size_t(i)] = quint8(sampleComponent(wave, i, 5));
        reading.blue[std::size_t(i)] = quint8(sampleComponent(wave, i, 9));
    }
}

QByteArray PulseNameFromText(const QByteArray &text)
{
    const qsizetype start = NameStart(text, kImpulseTag);
    return StripExtension(
        Copy(text, start, Position(kDurationTag.open, text) - kLineEnd.size() - start));
}

std::optional<QByteArray> RenamedPulseText(const QByteArray &text, const QByteArray &name)
{
    // The same cut as PulseNameFromText: from past "<impulse>" and its CR LF up to the CR LF
    // before "<duration>".
    const qsizetype start = NameStart(text, kImpulseTag);
    const qsizetype end = Position(kDurationTag.open, text) - kLineEnd.size();
    // A 0 from Position for <impulse> counts as no name line, and so does a name line end that
    // comes before the name's start.
    if (Position(kImpulseTag.open, text) == 0 || end < start)
        return std::nullopt;
    const QByteArray line = Copy(text, start, end - start);
    const QByteArray oldName = StripExtension(line);
    // text.left(start - 1) keeps everything before the name and text.mid(end - 1) everything from
    // its line end on. The old extension stays, so renaming "old.imp" to "new" gives "new.imp".
    return text.left(start - 1) + name + line.mid(oldName.size()) + text.mid(end - 1);
}
