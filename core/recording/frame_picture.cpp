/*
 * Turns frame samples into 8-bit grey pictures, scaling so that the given or the found maximum
 * maps to 255.
 */
#include "core/recording/frame_picture.h"

#include <algorithm>
#include <cmath>

namespace {

quint8 greyOf(double value, double maximum)
{
    // Rounds and clamps: values above maximum give 255 and negatives give 0. With maximum 255, a
    // value of 128 stays 128.
    return quint8(std::clamp(std::lround(value * 255 / maximum), 0L, 255L));
}

} // namespace

FramePicture PictureOf(const uchar *frame, const PixelLayout &layout, double maximum)
{
    FramePicture picture {layout.width, layout.height, {}};
    picture.grey.reserve(std::size_t(layout.width) * std::size_t(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x)
            picture.grey.push_back(greyOf(RegionMean(frame, layout, {x, y, 1, 1}), maximum));
    }
    return picture;
}

FramePicture PictureOf(const std::vector<double> &samples, int width, int height)
{
    const double top = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    FramePicture picture {width, height, {}};
    picture.grey.reserve(samples.size());
    for (const double sample : samples)
        picture.grey.push_back(top > 0 ? greyOf(sample, top) : 0);
    return picture;
}
