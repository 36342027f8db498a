#pragma once

#include "core/recording/pixel_mean.h"

#include <QtGlobal>
#include <functional>
#include <vector>

// A frame to look at: its light as 8-bit grey, row after row, white at the samples' maximum.
struct FramePicture
{
    int width = 0;
    int height = 0;
    std::vector<quint8> grey;
};

// The picture of a frame's samples (colour as its luminance); maximum is the samples' white.
[[nodiscard]] FramePicture PictureOf(const uchar *frame, const PixelLayout &layout, double maximum);
// The picture of samples already read, row after row; white at their own maximum.
[[nodiscard]] FramePicture PictureOf(const std::vector<double> &samples, int width, int height);
