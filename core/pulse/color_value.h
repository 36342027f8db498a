#pragma once

#include <QtGlobal>

// A 24-bit colour value with red in the low byte: red + 256 * green + 65536 * blue.
using ColorValue = quint32;

constexpr int SaturatedComponent(int component)
{
    return component < 0 ? 0 : (component > 255 ? 255 : component);
}

// Components outside 0..255 are saturated: a bar colour and a sample line hold 8 bits each.
constexpr ColorValue RGBToColor(int red, int green, int blue)
{
    return ColorValue(SaturatedComponent(red)) | ColorValue(SaturatedComponent(green)) << 8
        | ColorValue(SaturatedComponent(blue)) << 16;
}

constexpr int Red(ColorValue color)
{
    return int(color & 0xFF);
}
constexpr int Green(ColorValue color)
{
    return int((color >> 8) & 0xFF);
}
constexpr int Blue(ColorValue color)
{
    return int((color >> 16) & 0xFF);
}
