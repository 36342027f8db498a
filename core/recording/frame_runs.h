#pragma once

#include "core/recording/recording_curve.h"

#include <optional>

// A camera that integrates gives each exposure as a run of identical frames. The run length
// when nearly every run (all but the first and last) has it and it is 2 or more; none
// otherwise.
[[nodiscard]] std::optional<int> IntegratedFrames(const std::vector<double> &signal);

// One row for each run of frames: its first frame's number, signal and camera time.
void MergeRuns(RecordingCurve &recording, int frames);
