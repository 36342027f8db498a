#pragma once

#include "core/recording/frame_region.h"
#include "core/timing/light_curve.h"

#include <QStringList>
#include <optional>

// What a recording gives the fit: the light curve of its region (frame numbers, and camera
// times where the recording holds them) and what the recording itself knows.
struct RecordingCurve
{
    LightCurve curve;
    QString format;
    int width = 0;
    int height = 0;
    FrameRegion region;
    // The samples' maximum (the pixel depth's): a frame whose region mean reaches it saw nothing
    // but white; none when the samples have no fixed range.
    std::optional<double> saturation;
    // Each frame's exposure when the recording states it.
    std::optional<double> exposureSeconds;
    // The rows' nominal rate when the recording states it (a video stream's; twice that for its
    // fields).
    std::optional<double> frameRate;
    // What was read other than asked, for the person reading the result.
    QStringList notes;
};
