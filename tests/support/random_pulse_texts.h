#pragma once

// Seeded random pulse texts that a device can hold: every type word (the five, "custom", an
// unknown one, none), a maximum level above, equal to or below the samples' brightness,
// durations 1 to 200, and values past what the window lets one type (a five-character duration,
// a four-digit level, a name of more than 8 characters). Written line by line here, not by the
// program's composer, so that the texts do not depend on the code they test.
#include "core/pulse/color_value.h"
#include "core/pulse/waveforms.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace random_pulses {

// The first seed of a property run, LUXORA_SEED when set.
inline quint32 FirstSeed()
{
    bool set = false;
    const quint32 seed = qEnvironmentVariable("LUXORA_SEED").toUInt(&set);
    return set ? seed : 20240601u;
}

// How many runs, LUXORA_RUNS when set.
inline int RunCount(int fallback)
{
    bool set = false;
    const int runs = qEnvironmentVariable("LUXORA_RUNS").toInt(&set);
    return set ? runs : fallback;
}

inline int Between(QRandomGenerator &random, int low, int high)
{
    return low + int(random.bounded(quint32(high - low + 1)));
}

template<typename T>
const T &OneOf(QRandomGenerator &random, const QList<T> &items)
{
    return items.at(Between(random, 0, int(items.size()) - 1));
}

// The colour at each percentage of its brightness, one sample each.
inline std::vector<ColorValue> OfOneColour(ColorValue colour, const QList<int> &percents)
{
    std::vector<ColorValue> samples;
    for (const int percent : percents)
        samples.push_back(RGBToColor(Red(colour) * percent / 100, Green(colour) * percent / 100,
                                     Blue(colour) * percent / 100));
    return samples;
}

inline ColorValue AnyColour(QRandomGenerator &random)
{
    return RGBToColor(Between(random, 0, 255), Between(random, 0, 255), Between(random, 0, 255));
}

inline QByteArray Digits3(int value)
{
    QByteArray text = QByteArray::number(value);
    while (text.size() < 3)
        text.prepend('0');
    return text;
}

inline QByteArray SampleLine(ColorValue colour)
{
    return Digits3(Red(colour)) + ';' + Digits3(Green(colour)) + ';' + Digits3(Blue(colour));
}

inline int BrightestLevel(const std::vector<ColorValue> &samples)
{
    int brightest = 0;
    for (const ColorValue sample : samples)
        brightest = std::max(brightest, Luminance(Red(sample), Green(sample), Blue(sample)));
    return brightest;
}

// A pulse text from its values, line by line.
inline QByteArray PulseTextFrom(const QByteArray &name, const QByteArray &durationText,
                                const QByteArray &maxLevelText, const QByteArray &typeWord,
                                const std::vector<ColorValue> &samples)
{
    QByteArray text = "<impulse>\r\n" + name + ".imp\r\n<duration>\r\n" + durationText
        + "\r\n</duration>\r\n<maxlevel>\r\n" + maxLevelText + "\r\n</maxlevel>\r\n<type>\r\n";
    if (!typeWord.isEmpty())
        text += typeWord + "\r\n";
    text += "</type>\r\n<wave>\r\n";
    for (const ColorValue sample : samples)
        text += SampleLine(sample) + "\r\n";
    return text + "</wave>\r\n</impulse>";
}

// A name the device can hold: letters and digits, sometimes a dot inside, sometimes longer than
// the 8 characters the name dialog takes.
inline QByteArray AnyName(QRandomGenerator &random)
{
    static const QByteArray kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int length = Between(random, 0, 9) == 0 ? Between(random, 9, 12) : Between(random, 1, 8);
    QByteArray name;
    for (int i = 0; i < length; ++i)
        name += kLetters.at(Between(random, 0, int(kLetters.size()) - 1));
    if (length >= 3 && Between(random, 0, 9) == 0)
        name[Between(random, 1, length - 2)] = '.';
    return name;
}

// The curve of a pulse: a generator's, one colour at random brightness, or any colours.
inline std::vector<ColorValue> AnySamples(QRandomGenerator &random, int duration)
{
    std::vector<ColorValue> samples;
    const ColorValue colour = AnyColour(random);
    const int maxLevel = Luminance(Red(colour), Green(colour), Blue(colour));
    switch (Between(random, 0, 2)) {
    case 0:
        if (maxLevel > 0) {
            for (const ChartPoint &point :
                 GenerateWave(Between(random, kSquare, kRampDown), duration, maxLevel, Red(colour),
                              Green(colour), Blue(colour), colour)) {
                if (int(samples.size()) < duration)
                    samples.push_back(point.color);
            }
            return samples;
        }
        [[fallthrough]];
    case 1:
        for (int i = 0; i < duration; ++i) {
            const int share = Between(random, 0, 100);
            samples.push_back(RGBToColor(Red(colour) * share / 100, Green(colour) * share / 100,
                                         Blue(colour) * share / 100));
        }
        return samples;
    default:
        for (int i = 0; i < duration; ++i)
            samples.push_back(AnyColour(random));
        return samples;
    }
}

struct RandomPulse
{
    QByteArray name;
    QByteArray typeWord;
    QByteArray text;
};

inline RandomPulse AnyPulse(QRandomGenerator &random, const QByteArray &name)
{
    const int duration =
        Between(random, 0, 1) == 0 ? Between(random, 1, 12) : Between(random, 1, kMaxPulseDuration);
    QByteArray durationText = QByteArray::number(duration);
    if (Between(random, 0, 4) == 0)
        durationText =
            QByteArray(Between(random, 1, 5 - int(durationText.size())), '0') + durationText;
    const std::vector<ColorValue> samples = AnySamples(random, duration);

    const int brightest = BrightestLevel(samples);
    int maxLevel = brightest;
    switch (Between(random, 0, 2)) {
    case 0:
        maxLevel = std::min(brightest + Between(random, 1, 120), 255);
        break;
    case 1:
        maxLevel = std::max(brightest - Between(random, 1, 60), 0);
        break;
    default:
        break;
    }
    QByteArray maxLevelText = QByteArray::number(maxLevel);
    if (Between(random, 0, 1) == 0)
        maxLevelText = Digits3(maxLevel);
    else if (Between(random, 0, 5) == 0)
        maxLevelText = "0" + Digits3(maxLevel);

    static const QList<QByteArray> kWords = {"square", "sinus",  "triangle", "rampup", "rampdown",
                                             "custom", "custom", "Sinus",    "wobble", ""};
    const QByteArray typeWord = OneOf(random, kWords);
    return {name, typeWord, PulseTextFrom(name, durationText, maxLevelText, typeWord, samples)};
}

// Pulses of distinct names.
inline QList<RandomPulse> AnyPulses(QRandomGenerator &random, int count)
{
    QList<RandomPulse> pulses;
    QSet<QByteArray> names;
    while (pulses.size() < count) {
        const QByteArray name = AnyName(random);
        if (names.contains(name))
            continue;
        names.insert(name);
        pulses << AnyPulse(random, name);
    }
    return pulses;
}

} // namespace random_pulses
