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
    // The pixel depth's maximum: a frame whose region mean reaches it saw nothing but white.
    double saturation = 0;
    // Each frame's exposure when the recording states it.
    std::optional<double> exposureSeconds;
    // What was read other than asked, for the person reading the result.
    QStringList notes;
};
