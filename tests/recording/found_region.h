#pragma once

#include "core/recording/frame_region.h"

#include <QString>

// Why a region found by the finder does not hold the spot within one cell of its grid (16
// pixels) on each side; empty when it does.
inline QString RegionMissesSpot(const FrameRegion &found, const FrameRegion &spot)
{
    constexpr int kCell = 16;
    if (found.x <= spot.x && found.y <= spot.y && found.x + found.width >= spot.x + spot.width
        && found.y + found.height >= spot.y + spot.height && found.width <= spot.width + kCell
        && found.height <= spot.height + kCell)
        return {};
    return QStringLiteral("%1,%2,%3,%4")
        .arg(found.x)
        .arg(found.y)
        .arg(found.width)
        .arg(found.height);
}
