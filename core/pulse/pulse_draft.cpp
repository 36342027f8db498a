/*
 * Implements the pulse draft's edits and the colour arithmetic they share. Each public edit copies
 * the draft, changes the copy and assigns it back only after every check has passed, so a thrown
 * PulseEditRefused leaves the original untouched. Generated curves come from GenerateWave through
 * draw(), and every curve passes through takeSamples(), which rebuilds the chart bars and the lamp
 * from the samples. The loaded text stays in m_asLoaded until an edit resets it, so an unedited
 * draft is sent as that text.
 */
#include "core/pulse/pulse_draft.h"

#include "core/base/text_helpers.h"
#include "core/pulse/pulse_text.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

// The design window's values before anything is loaded: its lamp's blue, at that blue's level.
const QByteArray kStartDuration = QByteArrayLiteral("10");
// Blue 0xA0 with red and green at zero, in ColorValue's red-low layout.
constexpr ColorValue kStartColour = 0xA00000;

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(PulseDraft)
};

bool isGenerator(int kind)
{
    // Relies on the generator kinds lying in one range from kSquare to kRampDown.
    return kind >= kSquare && kind <= kRampDown;
}

// The duration as it will be written into the text, and its value; the text becomes "200" when the
// value was capped.
struct Duration
{
    QByteArray text;
    int value = 0;
};

// The duration field's rule: digits only, 1 to 200, a longer pulse taken as 200 ms.
Duration checkedDuration(const QByteArray &text)
{
    const bool digits = !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        throw PulseEditRefused(Texts::tr("A pulse lasts 1 to 200 ms: \"%1\" is not a duration.")
                                   .arg(QString::fromUtf8(text)));
    int value = 0;
    // Capping each step at 201 keeps long digit strings from overflowing int: "99999" stays 201
    // and is then taken as 200, while "0007" gives 7 and keeps its text "0007".
    for (const char c : text)
        value = std::min(value * 10 + (c - '0'), kMaxPulseDuration + 1);
    // Digits that are all zeros, such as "000", reach here with value 0.
    if (value == 0)
        throw PulseEditRefused(Texts::tr("A pulse lasts 1 to 200 ms: it cannot last %1 ms.")
                                   .arg(QString::fromUtf8(text)));
    if (value > kMaxPulseDuration)
        return {QByteArray::number(kMaxPulseDuration), kMaxPulseDuration};
    return {text, value};
}

// Always throws; callers use it as a guard and go on only for durations 1 to 200.
void refuseDuration(int duration)
{
    throw PulseEditRefused(
        Texts::tr("A pulse lasts 1 to 200 ms: it cannot last %1 ms.").arg(duration));
}

struct SampleArrays
{
    SampleArray red {};
    SampleArray green {};
    SampleArray blue {};
};

// Copies at most as many samples as a SampleArray holds; the rest of each array stays zero.
SampleArrays arraysOf(const std::vector<ColorValue> &samples)
{
    SampleArrays arrays;
    for (std::size_t i = 0; i < samples.size() && i < arrays.red.size(); ++i) {
        arrays.red[i] = quint8(Red(samples[i]));
        arrays.green[i] = quint8(Green(samples[i]));
        arrays.blue[i] = quint8(Blue(samples[i]));
    }
    return arrays;
}

// Half to even, as everywhere in the pulse's arithmetic.
int rounded(long double value)
{
    // std::nearbyint follows the current rounding mode, round-to-nearest-even by default: 2.5
    // gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

int levelOf(ColorValue colour)
{
    return Luminance(Red(colour), Green(colour), Blue(colour));
}

} // namespace

ColorValue HueAtLevel(ColorValue hue, int level)
{
    const int hueLevel = levelOf(hue);
    // A positive hueLevel also keeps the division below defined.
    if (level <= 0 || hueLevel <= 0)
        return 0;
    const int brightest = std::max({Red(hue), Green(hue), Blue(hue)});
    // One factor for all three components keeps the hue; the cap stops the brightest component at
    // 255. Example: hue (0, 0, 160) asked for twice its level gives factor min(2, 255/160), so
    // blue becomes 255.
    const long double factor =
        std::min(static_cast<long double>(level) / hueLevel, 255.0L / brightest);
    return RGBToColor(rounded(Red(hue) * factor), rounded(Green(hue) * factor),
                      rounded(Blue(hue) * factor));
}

ColorValue PulseColourOf(int kind, int maxLevel, const std::vector<ColorValue> &samples)
{
    // DrawWavePoints looks for the colour as the pulse's own kind first, then as kNoWave when that
    // finds none.
    const SampleArrays arrays = arraysOf(samples);
    const int count = int(samples.size());
    DrawnWave drawn = DrawWavePoints(kind, count, maxLevel, arrays.red, arrays.green, arrays.blue);
    // A square dimmer than its level still shows a colour of its own, not the last pulse's.
    if (!drawn.colorFound)
        drawn = DrawWavePoints(kNoWave, count, maxLevel, arrays.red, arrays.green, arrays.blue);
    return drawn.colorFound ? RGBToColor(drawn.red, drawn.green, drawn.blue) : 0;
}

// Duration and level texts are set but no samples, so m_curve keeps its default None; lamp and
// pulse colour are the start blue.
PulseDraft::PulseDraft()
    : m_durationText(kStartDuration)
    , m_duration(kStartDuration.toInt())
    , m_maxLevelText(ThreeDigits(levelOf(kStartColour)).toLatin1())
    , m_maxLevel(levelOf(kStartColour))
    , m_pulseColour(kStartColour)
    , m_lamp(kStartColour)
{
}

// Starts from the default draft, so the duration stays "10", then darkens level, pulse colour and
// lamp.
PulseDraft PulseDraft::empty()
{
    PulseDraft draft;
    draft.m_maxLevelText = ThreeDigits(0).toLatin1();
    draft.m_maxLevel = 0;
    draft.m_pulseColour = 0;
    draft.m_lamp = 0;
    return draft;
}

// The duration and level strings are taken as written, so an unedited resend keeps them.
PulseDraft PulseDraft::fromText(const QByteArray &text)
{
    PulseReading reading;
    ParsePulseText(text, reading);
    PulseDraft draft;
    draft.m_durationText = reading.durationText;
    draft.m_duration = reading.duration;
    draft.m_maxLevelText = reading.maxLevelText;
    draft.m_maxLevel = reading.maxLevel;
    // A word that names no generator leaves no generator behind, whatever was shown before.
    draft.m_kind = reading.waveformKind;
    // A generator's word is produced again by TypeWord; only other words are stored to be written
    // back.
    if (!isGenerator(draft.m_kind))
        draft.m_ownTypeWord = reading.typeName;
    std::vector<ColorValue> samples;
    // One sample per millisecond of the parsed duration; a negative duration gives none.
    for (std::size_t i = 0; i < std::size_t(qMax(reading.duration, 0)); ++i)
        samples.push_back(RGBToColor(reading.red[i], reading.green[i], reading.blue[i]));
    draft.takeSamples(samples);
    // The pulse colour becomes the lamp worked out from the samples, so a later waveform is drawn
    // in the colour the loaded pulse showed.
    draft.m_pulseColour = draft.m_lamp;
    // Set last: it marks the draft as unedited, and text() then resends this text with only the
    // name changed.
    draft.m_asLoaded = text;
    return draft;
}

void PulseDraft::setWaveform(int kind)
{
    setWaveform(kind, m_durationText);
}

// The duration is checked before the copy is made; if draw() refuses afterwards, only the copy is
// lost.
void PulseDraft::setWaveform(int kind, const QByteArray &durationText)
{
    const Duration duration = checkedDuration(durationText);
    PulseDraft next = *this;
    next.m_durationText = duration.text;
    next.m_duration = duration.value;
    next.draw(kind);
    *this = std::move(next);
}

void PulseDraft::setColour(ColorValue colour)
{
    // Choosing the current colour again returns before m_asLoaded is reset, so the draft stays as
    // loaded.
    if (colour == m_pulseColour)
        return;
    PulseDraft next = *this;
    next.m_pulseColour = colour;
    next.m_maxLevel = levelOf(colour);
    next.m_maxLevelText = ThreeDigits(next.m_maxLevel).toLatin1();
    // A curve whose kind is a generator is drawn again in the new colour, even one loaded as
    // samples; a sample curve from no generator is recoloured, keeping each sample's relative
    // brightness; with no curve only the lamp follows.
    if (isGenerator(m_kind) && m_curve != Curve::None)
        next.draw(m_kind);
    else if (m_curve == Curve::Samples)
        next.recolour(colour);
    else
        next.m_lamp = colour;
    next.m_asLoaded.reset();
    *this = std::move(next);
}

void PulseDraft::setDuration(const QByteArray &durationText)
{
    const Duration duration = checkedDuration(durationText);
    // Compares texts, not values: "010" and "10" differ, so typing leading zeros is an edit that
    // changes the text sent.
    if (duration.text == m_durationText)
        return;
    PulseDraft next = *this;
    next.m_durationText = duration.text;
    next.m_duration = duration.value;
    // Only a different length needs a new curve, and a curve from no generator cannot be
    // stretched, so that edit is refused; with no curve only the duration changes.
    if (duration.value != m_duration && m_curve != Curve::None) {
        if (!isGenerator(m_kind))
            throw PulseEditRefused(
                Texts::tr(
                    "This pulse's curve was not drawn by a waveform: it lasts %1 ms and has no "
                    "samples for %2 ms. Choose a waveform to draw the pulse for another duration.")
                    .arg(m_duration)
                    .arg(duration.value));
        next.draw(m_kind);
    }
    next.m_asLoaded.reset();
    *this = std::move(next);
}

void PulseDraft::setSamples(const std::vector<ColorValue> &samples)
{
    const int count = int(samples.size());
    // The sample count becomes the duration, so no samples or more than 200 are refused before the
    // copy.
    if (count < 1 || count > kMaxPulseDuration)
        refuseDuration(count);
    PulseDraft next = *this;
    next.m_durationText = QByteArray::number(count);
    next.m_duration = count;
    // kNoWave means later colour and duration edits no longer draw with a generator.
    next.m_kind = kNoWave;
    next.takeSamples(samples);
    next.m_pulseColour = next.m_lamp;
    next.m_asLoaded.reset();
    *this = std::move(next);
}

void PulseDraft::setDrawnSamples(const std::vector<ColorValue> &samples)
{
    // setSamples does the checks and bookkeeping on the copy, so its refusal leaves this draft
    // unchanged.
    PulseDraft next = *this;
    next.setSamples(samples);
    int peak = 0;
    for (const ColorValue sample : samples)
        peak = std::max(peak, levelOf(sample));
    next.m_maxLevel = peak;
    next.m_maxLevelText = ThreeDigits(peak).toLatin1();
    // Run again because the lamp from PulseColourOf depends on the level just replaced.
    next.takeSamples(samples);
    next.m_pulseColour = next.m_lamp;
    *this = std::move(next);
}

// drawnColour throws while the lamp is dark, before any sample is set.
void PulseDraft::setDrawnLevels(const std::vector<int> &levels)
{
    std::vector<ColorValue> samples;
    for (const int level : levels)
        samples.push_back(drawnColour(level));
    setDrawnSamples(samples);
}

void PulseDraft::drawLevels(int fromSample, int fromLevel, int toSample, int toLevel)
{
    if (m_duration < 1 || m_duration > kMaxPulseDuration)
        refuseDuration(m_duration);
    // Starts from the current samples, padded with black or cut to the duration.
    std::vector<ColorValue> colours = m_samples;
    colours.resize(std::size_t(m_duration), 0);
    // Swapping keeps each endpoint with its level, so a stroke drawn right to left gives the same
    // line.
    if (fromSample > toSample) {
        std::swap(fromSample, toSample);
        std::swap(fromLevel, toLevel);
    }
    // Clipping comes after the endpoints are fixed, so the slope still comes from the unclipped
    // stroke.
    const int first = std::max(fromSample, 0);
    const int last = std::min(toSample, m_duration - 1);
    for (int sample = first; sample <= last; ++sample) {
        // A stroke within one bar sets it to toLevel. Example: from (2, 0) to (6, 100), bar 4 lies
        // 0.5 along and gets level 50.
        const long double along = toSample == fromSample
            ? 1.0L
            : (sample - fromSample) / static_cast<long double>(toSample - fromSample);
        const int level = rounded(fromLevel + (toLevel - fromLevel) * along);
        colours[std::size_t(sample)] = drawnColour(level);
    }
    // setDrawnSamples then makes the level the brightest sample's.
    setDrawnSamples(colours);
}

// A stroke in a colour never shown would send what the operator did not see.
ColorValue PulseDraft::drawnColour(int level) const
{
    // The lamp's luminance decides, not the pulse colour's; the level is clamped to 0..255 before
    // the lamp's hue is scaled.
    if (levelOf(m_lamp) == 0)
        throw PulseEditRefused(
            Texts::tr("The lamp is dark: there is no colour to draw in. Choose a colour first."));
    return HueAtLevel(m_lamp, std::clamp(level, 0, 255));
}

QByteArray PulseDraft::typeWord() const
{
    return isGenerator(m_kind) ? TypeWord(m_kind) : m_ownTypeWord;
}

QByteArray PulseDraft::text(const QByteArray &name) const
{
    if (m_duration < 1 || m_duration > kMaxPulseDuration)
        refuseDuration(m_duration);
    // An unedited draft is sent as loaded when RenamedPulseText can put the new name into it;
    // otherwise the text is composed from the fields, like an edited one.
    if (m_asLoaded) {
        if (const std::optional<QByteArray> renamed = RenamedPulseText(*m_asLoaded, name))
            return *renamed;
    }
    const std::vector<ColorValue> &colours = m_samples;
    // A draft without a curve, or whose samples fall short of the duration, cannot be sent.
    if (int(colours.size()) < m_duration)
        throw PulseEditRefused(
            Texts::tr("The pulse has no curve for %1 ms: choose a waveform first.")
                .arg(m_duration));
    return PulseTextOf(name, m_durationText, m_maxLevelText, typeWord(), colours);
}

bool PulseDraft::differsFrom(const QByteArray &deviceText) const
{
    try {
        // Uses the device text's own name, so only the content counts; a draft that cannot be
        // composed always differs.
        return text(PulseNameFromText(deviceText)) != deviceText;
    } catch (const PulseEditRefused &) {
        return true;
    }
}

// Every field but m_bars, which takeSamples derives from m_samples.
bool PulseDraft::operator==(const PulseDraft &other) const
{
    return m_durationText == other.m_durationText && m_duration == other.m_duration
        && m_maxLevelText == other.m_maxLevelText && m_maxLevel == other.m_maxLevel
        && m_kind == other.m_kind && m_curve == other.m_curve
        && m_pulseColour == other.m_pulseColour && m_lamp == other.m_lamp
        && m_samples == other.m_samples && m_ownTypeWord == other.m_ownTypeWord
        && m_asLoaded == other.m_asLoaded;
}

void PulseDraft::draw(int kind)
{
    // Throws the base LuxoraError rather than PulseEditRefused, so callers catching only
    // PulseEditRefused let it pass.
    if (!isGenerator(kind))
        throw LuxoraError(Texts::tr("Unknown waveform kind %1.").arg(kind));
    if (m_duration < 1 || m_duration > kMaxPulseDuration)
        refuseDuration(m_duration);
    // The level is the colour's own: a level the colour cannot reach would be drawn higher, or
    // lower, than the samples sent.
    m_maxLevel = levelOf(m_pulseColour);
    m_maxLevelText = ThreeDigits(m_maxLevel).toLatin1();
    // Every curve but the square climbs from 0 to the level in steps of the level.
    if (kind != kSquare && m_maxLevel == 0)
        throw PulseEditRefused(Texts::tr("A %1 cannot be drawn at level 0, the level of a black or "
                                         "nearly black colour: choose a brighter colour.")
                                   .arg(QString::fromLatin1(TypeWord(kind))));
    std::vector<ColorValue> samples;
    for (const ChartPoint &point :
         GenerateWave(kind, m_duration, m_maxLevel, Red(m_pulseColour), Green(m_pulseColour),
                      Blue(m_pulseColour), m_pulseColour)) {
        // The sinus and the triangle end with a point beyond the pulse: never sent.
        if (int(samples.size()) < m_duration)
            samples.push_back(point.color);
    }
    // m_kind is set before takeSamples so that the lamp is worked out for this kind; m_curve is
    // then raised from Samples to Generated.
    m_kind = kind;
    takeSamples(std::move(samples));
    m_curve = Curve::Generated;
    m_asLoaded.reset();
}

// Each sample takes the new colour at its own share of the brightest sample's brightness.
void PulseDraft::recolour(ColorValue colour)
{
    // ExactLuminance keeps the shares unrounded. Example: samples of luminance 50 and 100
    // recoloured to red 200 give red 100 and red 200.
    std::vector<long double> levels;
    for (const ColorValue sample : m_samples)
        levels.push_back(ExactLuminance(Red(sample), Green(sample), Blue(sample)));
    const long double peak = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    // Also catches an empty curve, whose peak is 0.
    if (!(peak > 0))
        throw PulseEditRefused(Texts::tr("This pulse is dark throughout: there is no brightness to "
                                         "colour. Choose a waveform to draw it in a colour."));
    std::vector<ColorValue> samples;
    for (const long double level : levels) {
        const long double share = level / peak;
        samples.push_back(RGBToColor(rounded(Red(colour) * share), rounded(Green(colour) * share),
                                     rounded(Blue(colour) * share)));
    }
    takeSamples(samples);
}

void PulseDraft::takeSamples(std::vector<ColorValue> samples)
{
    m_samples = std::move(samples);
    m_bars.clear();
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        m_bars.push_back({double(i), double(levelOf(m_samples[i])), m_samples[i]});
    // The lamp depends on m_kind and m_maxLevel, so callers set those first.
    m_lamp = PulseColourOf(m_kind, m_maxLevel, m_samples);
    // Always Samples here; draw() raises it to Generated afterwards.
    m_curve = Curve::Samples;
}
