#include "core/pulse/waveforms.h"

#include "core/base/errors.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Waveforms)
};

// The nearest extended-precision value to pi.
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Half to even: the program never changes the rounding mode.
long double rnd(long double x)
{
    return std::nearbyint(x);
}

// Scale factors and steps are kept as 64-bit doubles and read back into extended precision.
long double storedAsDouble(long double x)
{
    return static_cast<double>(x);
}

// A rounded component beyond 0..255 saturates before it meets an int.
int saturatedComponent(long double component)
{
    const long double rounded = rnd(component);
    if (!(rounded > 0))
        return 0;
    return rounded >= 255 ? 255 : int(rounded);
}

// The pulse colour divided by the maximum level: the colour of level L is L times it.
struct ColorScale
{
    long double red;
    long double green;
    long double blue;

    ColorValue colorOf(long double level) const
    {
        return RGBToColor(saturatedComponent(level * red), saturatedComponent(level * green),
                          saturatedComponent(level * blue));
    }
};

ColorScale colorScale(int red, int green, int blue, int maxLevel)
{
    const long double m = maxLevel;
    return {storedAsDouble(red / m), storedAsDouble(green / m), storedAsDouble(blue / m)};
}

ChartPoint levelPoint(int x, long double level, const ColorScale &scale)
{
    return {double(x), double(level), scale.colorOf(level)};
}

std::vector<ChartPoint> square(int duration, int maxLevel, ColorValue indicatorColor)
{
    std::vector<ChartPoint> points;
    for (int i = 0; i < duration; ++i)
        points.push_back({double(i), double(maxLevel), indicatorColor});
    return points;
}

std::vector<ChartPoint> sinus(int duration, int maxLevel, const ColorScale &scale)
{
    std::vector<ChartPoint> points;
    for (int i = 0; i <= duration; ++i) {
        const long double angle = (static_cast<long double>(i) / duration) * kPi;
        points.push_back(levelPoint(i, rnd(std::sin(angle) * maxLevel), scale));
    }
    return points;
}

std::vector<ChartPoint> triangle(int duration, int maxLevel, ColorValue pulseColor,
                                 const ColorScale &scale)
{
    // 2 * M as a 64-bit integer: no wrap-around for any int level.
    const long double step =
        storedAsDouble(static_cast<long double>(2 * qint64(maxLevel)) / duration);
    const int half = duration / 2;
    std::vector<ChartPoint> points;
    for (int i = 0; i < half; ++i)
        points.push_back(levelPoint(i, rnd(i * step), scale));
    points.push_back({double(half), double(maxLevel), pulseColor});
    for (int i = half + 1; i <= duration; ++i)
        points.push_back(levelPoint(i, rnd(half * step - (i - half) * step), scale));
    return points;
}

std::vector<ChartPoint> ramp(int kind, int duration, int maxLevel, const ColorScale &scale)
{
    const long double step = storedAsDouble(static_cast<long double>(maxLevel) / duration);
    std::vector<ChartPoint> points;
    for (int i = 0; i < duration; ++i) {
        const long double level = kind == kRampUp ? rnd(i * step) : rnd(maxLevel - i * step);
        points.push_back(levelPoint(i, level + 1, scale));
    }
    return points;
}

} // namespace

void CheckPulseDuration(int duration)
{
    if (duration > kMaxPulseDuration)
        throw LuxoraError(Texts::tr("A pulse lasts at most %1 ms; %2 ms is refused.")
                              .arg(kMaxPulseDuration)
                              .arg(duration));
}

long double ExactLuminance(int red, int green, int blue)
{
    return (red * 0.2126L + green * 0.7152L) + blue * 0.0722L;
}

int Luminance(int red, int green, int blue)
{
    const long double level = rnd(ExactLuminance(red, green, blue));
    // Only components far outside 0..255 come near the ends of int.
    if (level >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (level <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(level);
}

std::vector<ChartPoint> GenerateWave(int kind, int duration, int maxLevel, int pulseRed,
                                     int pulseGreen, int pulseBlue, ColorValue indicatorColor)
{
    if (kind < kSquare || kind > kRampDown)
        throw LuxoraError(Texts::tr("Unknown waveform kind %1.").arg(kind));
    if (kind != kSquare && (maxLevel == 0 || duration == 0))
        throw DivisionByZeroError();
    CheckPulseDuration(duration);
    if (kind == kSquare)
        return square(duration, maxLevel, indicatorColor);
    // No points at all for a negative duration, not even a lone triangle top.
    if (duration < 0)
        return {};
    const ColorScale scale = colorScale(pulseRed, pulseGreen, pulseBlue, maxLevel);
    switch (kind) {
    case kSinus:
        return sinus(duration, maxLevel, scale);
    case kTriangle:
        return triangle(duration, maxLevel, RGBToColor(pulseRed, pulseGreen, pulseBlue), scale);
    default:
        return ramp(kind, duration, maxLevel, scale);
    }
}

DrawnWave DrawWavePoints(int kind, int duration, int maxLevel, const SampleArray &red,
                         const SampleArray &green, const SampleArray &blue)
{
    CheckPulseDuration(duration);
    DrawnWave wave;
    // A square's colour is one of its full-height samples, not a dimmer one.
    qint64 peak = kind == kSquare ? qint64(maxLevel) - 1 : 0;
    for (int i = 0; i < duration; ++i) {
        const int level = Luminance(red[i], green[i], blue[i]);
        wave.points.push_back({double(i), double(level), RGBToColor(red[i], green[i], blue[i])});
        if (level >= peak) {
            peak = level;
            wave.colorFound = true;
            wave.red = red[i];
            wave.green = green[i];
            wave.blue = blue[i];
        }
    }
    return wave;
}
