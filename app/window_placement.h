#pragma once

#include <QRect>

// Where the bar and the window shown beneath it go within a screen's available area. Every
// rectangle is a window's frame, title bar included; the designed places are kept wherever
// they fit.
namespace WindowPlacement {

// How far below the bar's top a tab's window goes, as designed.
constexpr int kChildOffset = 117;

// The bar's frame inside the area: narrowed down to minimumWidth only if it is wider than the
// area, moved in, and raised only as far as needed for a window childHeight high to fit
// beneath it.
[[nodiscard]] QRect fitBar(const QRect &bar, int minimumWidth, int childHeight, const QRect &area);

// The frame of a tab's window of the given size beneath the bar: kChildOffset below its top,
// and never over the bar, whatever the title bar's height. A window that does not fit below
// goes above the bar if it fits there; otherwise it goes on the larger side, shortened to the
// room left, down to minimumHeight. Narrowed and moved sideways into the area if need be.
[[nodiscard]] QRect childBeside(const QRect &bar, const QSize &child, int minimumHeight,
                                const QRect &area);

// Whether a window of that height fits below or above the bar.
[[nodiscard]] bool childFits(const QRect &bar, int childHeight, const QRect &area);

} // namespace WindowPlacement
