#pragma once

#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"
#include "core/timing/timing_fit.h"

#include <QString>

// A recording by its name: a SER file (.ser), a FITS cube (.fit, .fits, .fts), a folder of
// FITS images, or a video (.avi, .mkv, .mp4, .mov).
[[nodiscard]] bool IsRecordingPath(const QString &path);

// The light curve of the region in every frame (or field) of the recording. Runs of identical
// frames (a camera integrating) become one row each, exposed for the run. Throws
// RecordingError, and TimingCancelled when the control stops it.
[[nodiscard]] RecordingCurve ReadRecording(const QString &path, const RecordingOptions &options,
                                           const TimingControl &control = {});
