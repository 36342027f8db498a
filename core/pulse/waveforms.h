#pragma once

#include "core/pulse/color_value.h"

#include <QtGlobal>
#include <array>
#include <vector>

// Waveform kinds; 0 is "none yet".
enum WaveformKinds {
    kNoWave = 0,
    kSquare = 1,
    kSinus = 2,
    kTriangle = 3,
    kRampUp = 4,
    kRampDown = 5
};

// Durations and sample arrays: a pulse is at most 200 ms, the arrays hold 256 samples.
inline constexpr int kMaxPulseDuration = 200;
inline constexpr int kSampleCount = 256;
using SampleArray = std::array<quint8, kSampleCount>;

// One bar of the pulse chart; its label is always empty.
struct ChartPoint
{
    double x = 0;
    double y = 0;
    ColorValue color = 0;
    bool operator==(const ChartPoint &other) const
    {
        return x == other.x && y == other.y && color == other.color;
    }
};

// Throws LuxoraError for a duration over kMaxPulseDuration.
void CheckPulseDuration(int duration);

// rnd(R x 0.2126 + G x 0.7152 + B x 0.0722) in extended precision, half to even.
int Luminance(int red, int green, int blue);
// The same before rounding: the light itself, as a camera sees it.
[[nodiscard]] long double ExactLuminance(int red, int green, int blue);

// The points of the generator of the given kind (1..5) for duration D and maximum level M, in
// the pulse colour; the square's bars take indicatorColor unchanged. Throws
// DivisionByZeroError where the curve divides by a zero duration or level (checked first), then
// LuxoraError for D over kMaxPulseDuration: the window applies that limit itself, this keeps a
// stray caller from building millions of points. A negative D gives no points; an unknown kind
// throws LuxoraError.
std::vector<ChartPoint> GenerateWave(int kind, int duration, int maxLevel, int pulseRed,
                                     int pulseGreen, int pulseBlue, ColorValue indicatorColor);

// The chart rebuilt from stored samples: bar heights are the samples' luminances, and the
// pulse colour becomes the brightest sample's (the later of equally bright ones; for a square
// only samples of at least maxLevel - 1 count). Reads entries 0 to duration - 1 only: a duration
// over kMaxPulseDuration throws LuxoraError, a negative one draws nothing.
struct DrawnWave
{
    std::vector<ChartPoint> points;
    bool colorFound = false; // false: the pulse colour stays as it was
    int red = 0;
    int green = 0;
    int blue = 0;
};
DrawnWave DrawWavePoints(int kind, int duration, int maxLevel, const SampleArray &red,
                         const SampleArray &green, const SampleArray &blue);
