/*
 * Builds and reads the device's pulse text: a CR LF separated block of tags holding the name,
 * duration, maximum level, type word and one "RRR;GGG;BBB" line per millisecond. ComposePulseText
 * writes this block from the window's values. ParsePulseText reads it back by cutting at fixed
 * offsets around each tag, and PulseNameFromText takes only the name. Writing and reading share
 * TypeWord, so both directions use the same type words.
 */
#include "pulse/pulse_text.h"

#include "app/errors.h"
#include "app/text_helpers.h"

namespace {

QByteArray threeDigits(int component)
{
    // Pads a component to three digits: 7 gives "007" and 255 stays "255".
    return ZeroPad(QByteArray::number(component), 3);
}

QByteArray sampleLine(ColorValue color)
{
    // Red 255, green 0 and blue 16 give "255;000;016\r\n", which is 13 bytes, the width
    // sampleComponent steps by.
    return threeDigits(Red(color)) + ';' + threeDigits(Green(color)) + ';'
        + threeDigits(Blue(color)) + "\r\n";
}

QByteArray element(const char *tag, const QByteArray &value)
{
    // For example, element("duration", "50") gives "<duration>\r\n50\r\n</duration>\r\n", the
    // layout that tagValue cuts apart.
    return QByteArray("<") + tag + ">\r\n" + value + "\r\n</" + tag + ">\r\n";
}

// The value between an opening and a closing tag line, cut at fixed offsets: the CR LF after
// the opening tag is skipped and the one before the closing tag dropped. A missing tag counts
// as position 0; Copy keeps every cut inside the text.
QByteArray tagValue(const QByteArray &text, const QByteArray &openingTag,
                    const QByteArray &closingTag)
{
    const qsizetype start = Position(openingTag, text) + openingTag.size() + 2;
    return Copy(text, start, Position(closingTag, text) - 2 - start);
}

int sampleComponent(const QByteArray &wave, int sample, int offset)
{
    // Sample line i starts 13 * i bytes into the wave. ParsePulseText passes offsets 1, 5 and 9
    // for the red, green and blue fields. The & 0xFF keeps the value within what a quint8 holds.
    return decimalToInt(Copy(wave, 13 * qsizetype(sample) + offset, 3)) & 0xFF;
}

} // namespace

QByteArray TypeWord(int kind)
{
    // An unknown kind gives an empty word. ComposePulseText writes that as an empty type element,
    // and ParsePulseText matches it to no kind.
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
    // The duration is checked before any text is built, so a refused duration leaves nothing half
    // made.
    CheckPulseDuration(samples);
    const bool square = waveformKind == kSquare;
    // A square wave needs no chart, because every sample takes the indicator colour. Other
    // waveforms need one bar per millisecond; any bars past the duration are ignored.
    if (!square && qsizetype(barColors.size()) < samples)
        throw LuxoraError(QStringLiteral("The pulse lasts %1 ms but the chart holds only %2 bars.")
                              .arg(samples)
                              .arg(barColors.size()));

    const QByteArray typeWord = TypeWord(waveformKind);
    QByteArray text = "<impulse>\r\n" + name + ".imp\r\n";
    text += element("duration", durationText);
    text += element("maxlevel", maxLevelText);
    text += typeWord.isEmpty() ? QByteArray("<type>\r\n</type>\r\n") : element("type", typeWord);
    text += "<wave>\r\n";
    // A 3 ms square pulse in pure red gives three lines of "255;000;000".
    for (int i = 0; i < samples; ++i)
        text += sampleLine(square ? indicatorColor : barColors[std::size_t(i)]);
    text += "</wave>\r\n</impulse>";
    return text;
}

void ParsePulseText(const QByteArray &text, PulseReading &reading)
{
    const QByteArray durationText = tagValue(text, "<duration>", "</duration>");
    const int duration = decimalToInt(durationText);
    // Refused before anything changes: no more samples than a pulse may hold.
    CheckPulseDuration(duration);
    reading.durationText = durationText;
    reading.duration = duration;

    const QByteArray maxLevelText = tagValue(text, "<maxlevel>", "</maxlevel>");
    reading.maxLevel = decimalToInt(maxLevelText);
    reading.maxLevelText = maxLevelText;

    reading.typeName = tagValue(text, "<type>", "</type>");
    // If no word matches, waveformKind keeps the value the caller's reading already held.
    for (int kind = kSquare; kind <= kRampDown; ++kind) {
        if (reading.typeName == TypeWord(kind))
            reading.waveformKind = kind;
    }

    // Sample lines are 13 characters wide; a missing one fails at its first component.
    const QByteArray wave = tagValue(text, "<wave>", "</wave>");
    // Writes entries 0 to duration - 1 of each colour array; the duration was checked above.
    for (int i = 0; i < duration; ++i) {
        reading.red[std::size_t(i)] = quint8(sampleComponent(wave, i, 1));
        reading.green[std::size_t(i)] = quint8(sampleComponent(wave, i, 5));
        reading.blue[std::size_t(i)] = quint8(sampleComponent(wave, i, 9));
    }
}

QByteArray PulseNameFromText(const QByteArray &text)
{
    // Adding 11 skips "<impulse>" and its CR LF, and the end stops two bytes before "<duration>".
    // For "<impulse>\r\nP1.imp\r\n<duration>", this cuts "P1.imp", which StripExtension turns into
    // "P1".
    const qsizetype start = Position("<impulse>", text) + 11;
    return StripExtension(Copy(text, start, Position("<duration>", text) - 2 - start));
}
