#pragma once

#include "core/pulse/color_value.h"

#include <QRect>
#include <QSize>
#include <vector>

// A pulse's curve as a small picture: one bar per pixel column, as high as the brightest
// sample that falls in it (its luminance against 255) and in that sample's colour; the columns
// of one colour and height side by side make one bar. y grows downwards from the top of size.
struct ThumbnailBar
{
    QRect rect;
    ColorValue colour = 0;
    bool operator==(const ThumbnailBar &other) const
    {
        return rect == other.rect && colour == other.colour;
    }
};

// A bar of height 0 (a black sample) is kept, with an empty rect at the base, so that the
// picture can still show where the pulse is dark.
std::vector<ThumbnailBar> ThumbnailBars(const std::vector<ColorValue> &samples, QSize size);
