#pragma once

#include <QColor>

// The contrast of text against its background as WCAG measures it: relative luminance in
// linear light, ratios from 1 (none) to 21 (black on white).
[[nodiscard]] double RelativeLuminance(const QColor &color);
[[nodiscard]] double ContrastRatio(const QColor &a, const QColor &b);

// A dark theme's or the night's background; a light theme's window grey is not.
[[nodiscard]] bool IsDarkBackground(const QColor &background);

// The least contrast text needs to be read, by WCAG's AA level.
inline constexpr double kReadableContrast = 4.5;

// A designed text colour as shown on a background. On a light background it stays as
// designed. On a dark one it is made brighter in its own hue, and paler only if that is not
// enough, until it reaches the readable contrast; a grey or black takes the palette's own text
// colour, which its dark theme made to be read. With redOnly (night vision) it never turns
// pale: its red is raised instead.
[[nodiscard]] QColor ReadableOn(const QColor &designed, const QColor &background,
                                const QColor &paletteText, bool redOnly);
