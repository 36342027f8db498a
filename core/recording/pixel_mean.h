#pragma once

#include "core/recording/frame_region.h"

#include <QtGlobal>

// How a frame's samples lie in memory: rows of width pixels, each of planes samples.
struct PixelLayout
{
    int width = 0;
    int height = 0;
    // 1 for mono and Bayer (the raw mosaic's mean follows the light), 3 for colour.
    int planes = 1;
    int bytesPerSample = 1;
    bool bigEndian = false;
    // Colour planes in blue, green, red order.
    bool bgr = false;
    // Bytes from a row to the next when rows are padded; 0 when they follow each other.
    qint64 stride = 0;

    [[nodiscard]] qint64 rowBytes() const { return qint64(width) * planes * bytesPerSample; }
    [[nodiscard]] qint64 rowStride() const { return stride > 0 ? stride : rowBytes(); }
    [[nodiscard]] qint64 frameBytes() const { return rowStride() * height; }
};

// Which of an interlaced frame's rows: all of them, or one field's (rows of that parity,
// counted in the frame).
enum class Rows { All, Even, Odd };

// The mean over the region of the frame that starts at frame; colour as its luminance
// (Rec. 709, the device's own weights). The region must lie within the frame.
[[nodiscard]] double RegionMean(const uchar *frame, const PixelLayout &layout,
                                const FrameRegion &region, Rows rows = Rows::All);

// How much neighbouring samples differ with the bytes of 16-bit samples taken in that order:
// the right order gives smooth images, the wrong one makes the low byte's noise the high's.
[[nodiscard]] double SampleRoughness(const uchar *frame, const PixelLayout &layout, bool bigEndian);
