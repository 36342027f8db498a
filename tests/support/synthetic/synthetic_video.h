#pragma once

#include "core/recording/recording_options.h"
#include "synthetic_frames.h"

#include <QString>
#include <vector>

// How the synthetic camera's frames become a video.
struct VideoPlan
{
    // Interlaced: the recording's rows are fields, two woven into each frame in this order.
    FieldOrder fields = FieldOrder::None;
    // An integrating camera: each of the recording's rows (one exposure) given this many times.
    int repeats = 1;
    // Frames after which the capture lost one: the timestamps skip a frame there.
    std::vector<int> lostAfter;
};

// The recording as a lossless video, FFV1 in Matroska, 8-bit or 16-bit grey as the frame plan
// has it, through FFmpeg's libraries. Throws RecordingError.
void WriteSyntheticVideo(const QString &path, const SyntheticRecording &recording,
                         const FramePlan &frames, const VideoPlan &video);
