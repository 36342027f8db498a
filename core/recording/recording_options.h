#pragma once

#include "core/recording/frame_region.h"

// How an interlaced frame's two fields follow each other in time; None reads whole frames.
enum class FieldOrder { None, TopFirst, BottomFirst };

// What to read from a recording.
struct RecordingOptions
{
    FrameRegion region;
    // The region found in the recording (see RegionFinder) rather than the one given.
    bool findRegion = false;
    FieldOrder fields = FieldOrder::None;
};
