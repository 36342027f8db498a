/*
 * Fits a region to a frame's size and parses one from "X,Y,W,H" text, failing with RecordingError
 * or with no value.
 */
#include "core/recording/frame_region.h"

#include "core/recording/recording_error.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FrameRegion)
};

} // namespace

FrameRegion FrameRegion::within(int frameWidth, int frameHeight) const
{
    if (whole())
        return FrameRegion {0, 0, frameWidth, frameHeight};
    // The test subtracts from the frame size instead of adding to x, so large values cannot
    // overflow int. For example, x 600 and width 100 on a 640-wide frame: 100 > 40, so the region
    // is refused.
    if (x < 0 || y < 0 || width > frameWidth - x || height > frameHeight - y)
        throw RecordingError(Texts::tr("the region %1,%2,%3,%4 does not lie within the %5x%6 frame")
                                 .arg(x)
                                 .arg(y)
                                 .arg(width)
                                 .arg(height)
                                 .arg(frameWidth)
                                 .arg(frameHeight));
    return *this;
}

std::optional<FrameRegion> ParseFrameRegion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        // Negative numbers and non-numbers are refused, and spaces around the numbers are allowed.
        if (!ok || values[i] < 0)
            return std::nullopt;
    }
    // A width or height of 0 is refused because width 0 stands for the whole frame.
    if (values[2] == 0 || values[3] == 0)
        return std::nullopt;
    return FrameRegion {values[0], values[1], values[2], values[3]};
}
