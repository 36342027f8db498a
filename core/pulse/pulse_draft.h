#pragma once

#include "core/base/errors.h"
#include "core/pulse/color_value.h"
#include "core/pulse/waveforms.h"

#include <QByteArray>
#include <optional>
#include <vector>

// An edit the pulse cannot take, or a pulse that cannot be sent; the message tells the operator
// why. The draft stays as it was.
class PulseEditRefused : public LuxoraError
{
public:
    using LuxoraError::LuxoraError;
};

// The pulse being designed: the pulse as loaded, with its text's own values, plus the operator's
// edits. The design window shows it (chart, lamp, captions, fields) and composes every upload
// and file from it, so what is shown is what is sent: the bars are the luminances of the samples
// sent, the maximum level is the text's and the lamp is the colour a pulse of those samples
// shows when listed again. A waveform is drawn in the pulse colour at that colour's own level,
// whatever level the pulse had, so that the text's level and its samples agree. A value: an edit
// either gives the whole new state or throws PulseEditRefused and leaves the draft as it was, so
// a copy is a complete state to go back to.
class PulseDraft
{
public:
    enum class Curve {
        // Nothing drawn yet.
        None,
        // Given sample by sample: loaded, recoloured, or drawn by hand.
        Samples,
        // Drawn by the generator of kind().
        Generated,
    };

    // The design window as it starts: duration "10", the lamp's blue and its level "012", no
    // curve.
    PulseDraft();
    // What is shown when no pulse is chosen: duration "10", level "000", black, no curve.
    static PulseDraft empty();
    // A pulse text as the device lists it or a file holds it; its curve is its samples and its
    // colour the brightest sample's. Throws as ParsePulseText does.
    static PulseDraft fromText(const QByteArray &text);

    // The generator of that kind draws the curve for the duration in the pulse colour, at that
    // colour's level, which becomes the maximum level.
    void setWaveform(int kind);
    // The same for a duration given with it, taken as the duration field takes it.
    void setWaveform(int kind, const QByteArray &durationText);
    // The pulse colour, and the level becomes its luminance; a generator's curve is drawn again
    // in it, a curve given as samples keeps its shape (each sample as bright, relative to the
    // brightest). The colour the pulse already has is no edit.
    void setColour(ColorValue colour);
    // As typed: digits, 1 to 200, a longer one taken as 200. A generator's curve is drawn again
    // for it; a curve given as samples has no other length and keeps its own.
    void setDuration(const QByteArray &durationText);
    // A curve given sample by sample, 1 to 200 of them.
    void setSamples(const std::vector<ColorValue> &samples);
    // A curve given sample by sample as the operator drew or imported it: its level becomes
    // its brightest sample's, as the chart shows it.
    void setDrawnSamples(const std::vector<ColorValue> &samples);
    // One level per millisecond, each sample in the lamp's hue at that brightness.
    void setDrawnLevels(const std::vector<int> &levels);
    // A stroke over the chart from one bar to another: the bars between take levels along the
    // straight line, in the lamp's hue; bars outside the pulse are left out. The other samples
    // stay as they are (black where there was no curve). Refused while the lamp is dark.
    void drawLevels(int fromSample, int fromLevel, int toSample, int toLevel);

    const QByteArray &durationText() const { return m_durationText; }
    int duration() const { return m_duration; }
    const QByteArray &maxLevelText() const { return m_maxLevelText; }
    int maxLevel() const { return m_maxLevel; }
    // The generator that colour and duration changes draw with; kNoWave for none.
    int kind() const { return m_kind; }
    Curve curve() const { return m_curve; }
    // The lamp: the colour the samples sent show (the brightest, as a listed pulse is shown);
    // without a curve, the pulse colour.
    ColorValue colour() const { return m_lamp; }
    // What a waveform is drawn in: the colour chosen last, or the lamp's of a pulse loaded or
    // drawn; the colour dialog starts on it.
    ColorValue pulseColour() const { return m_pulseColour; }
    // The chart's bars, one per sample sent: its luminance, in its colour.
    const std::vector<ChartPoint> &points() const { return m_bars; }
    // The colour of each millisecond, as sent; empty without a curve.
    const std::vector<ColorValue> &samples() const { return m_samples; }
    // The generator's word for a curve a generator drew, or would draw again; otherwise the
    // loaded text's own word (empty: no type line).
    QByteArray typeWord() const;
    // No edit since it was loaded: it is sent as the text it came from.
    bool isAsLoaded() const { return m_asLoaded.has_value(); }

    // The pulse text under that name: unedited, the loaded text with only its name changed.
    // Throws PulseEditRefused for a duration that is not 1 to 200 or without a curve for it.
    QByteArray text(const QByteArray &name) const;

    // Whether Update would send other than this text, as the device holds it under its own
    // name: an edit that changes what is sent, or a draft that cannot be sent.
    bool differsFrom(const QByteArray &deviceText) const;

    bool operator==(const PulseDraft &other) const;
    bool operator!=(const PulseDraft &other) const { return !(*this == other); }

private:
    void draw(int kind);
    void recolour(ColorValue colour);
    // The curve becomes these samples; bars and lamp follow them.
    void takeSamples(std::vector<ColorValue> samples);
    // The colour of a drawn sample at this level, in the lamp's hue.
    ColorValue drawnColour(int level) const;

    QByteArray m_durationText;
    int m_duration = 0;
    QByteArray m_maxLevelText;
    int m_maxLevel = 0;
    int m_kind = kNoWave;
    Curve m_curve = Curve::None;
    ColorValue m_pulseColour = 0;
    ColorValue m_lamp = 0;
    std::vector<ColorValue> m_samples;
    std::vector<ChartPoint> m_bars;
    // The loaded text's type word when it names no generator ("custom", none, any other).
    QByteArray m_ownTypeWord;
    std::optional<QByteArray> m_asLoaded;
};

// The hue's colour scaled from its level to this one, its hue kept: a level the hue cannot reach
// without a component past 255 gives the hue's brightest colour. Black for level 0 or a hue of
// level 0.
ColorValue HueAtLevel(ColorValue hue, int level);

// The colour a pulse shows for its samples: the brightest sample's, the later of equally bright
// ones; for a square, one at its level (at least maxLevel - 1) when it has one. Black for none.
ColorValue PulseColourOf(int kind, int maxLevel, const std::vector<ColorValue> &samples);
