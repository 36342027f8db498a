#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>

// Night vision: every window in red on black, which keeps the eyes adapted to the dark.

// Red on black: text at full red, the least that still reads at 4.5:1 on black.
[[nodiscard]] QPalette NightPalette();
[[nodiscard]] bool NightVisionOn();
// Gives the application the night palette, and the one it had before once turned off again.
void SetNightVision(bool on);

// A real colour (a pulse's, a picture's) as the windows show it: at night only its red
// remains, as bright as its brightest component, so that levels and shapes still show and no
// other hue does. By day it is unchanged. What is shown changes, never the data.
[[nodiscard]] QColor ShownColour(const QColor &real);
[[nodiscard]] QImage ShownImage(const QImage &real);

// A designed text colour on the background of that palette, readable by day, in a dark
// theme and at night.
[[nodiscard]] QColor ShownTextColour(const QColor &designed, const QColor &background,
                                     const QPalette &palette);
