/*
 * Computes WCAG relative luminance and contrast and picks text colours that stay readable on dark
 * backgrounds. ReadableOn keeps the designed colour if it already reads. Otherwise it raises
 * brightness in its hue, then lowers saturation unless redOnly is set. It returns the first step
 * reaching kReadableContrast.
 */
#include "ui/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace {
double linear(double channel)
{
    // sRGB expanded to linear light: 0.5 gives about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Below this a background counts as dark: a light theme's window grey lies well above it.
constexpr double kDarkBelow = 0.4;
constexpr int kSteps = 32;
} // namespace

double RelativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Example: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkBackground(const QColor &background)
{
    return RelativeLuminance(background) < kDarkBelow;
}

QColor ReadableOn(const QColor &designed, const QColor &background, const QColor &paletteText,
                  bool redOnly)
{
    if (!IsDarkBackground(background))
        return designed;
    const QColor hsv = designed.toHsv();
    // Greys have no hue (Qt reports -1), so no brightening could give them a hue.
    if (hsv.hsvSaturation() == 0 || hsv.hsvHue() < 0)
        return paletteText;
    const auto readable = [&](const QColor &c) {
        return ContrastRatio(c, background) >= kReadableContrast;
    };
    if (readable(designed))
        return designed;
    const int hue = redOnly ? 0 : hsv.hsvHue();
    // Brighter first, keeping the hue whole; then paler, towards white.
    for (int step = 1; step <= kSteps; ++step) {
        // A 32nd of the way to 255 each step: from 100, step 1 gives 104.
        const int value = hsv.value() + (255 - hsv.value()) * step / kSteps;
        const QColor brighter = QColor::fromHsv(hue, hsv.hsvSaturation(), value);
        if (readable(brighter))
            return brighter;
    }
    // Without a test: full saturated red is the brightest this mode offers.
    if (redOnly)
        return QColor::fromHsv(0, 255, 255);
    for (int step = 1; step <= kSteps; ++step) {
        const QColor paler =
            QColor::fromHsv(hue, hsv.hsvSaturation() * (kSteps - step) / kSteps, 255);
        if (readable(paler))
            return paler;
    }
    return paletteText;
}
