#pragma once

#include "core/recording/frame_picture.h"
#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"
#include "core/timing/timing_fit.h"

#include <QString>

// A recording by its name: a SER file (.ser), a FITS cube (.fit, .fits, .fts), a folder of
// FITS images, or a video (.avi, .mkv, .mp4, .mov).
[[nodiscard]] bool IsRecordingPath(const QString &path);

// The frames of these indices (counted from 0 in the recording's order) as pictures, in that
// order. Throws RecordingError, and TimingCancelled when the control stops it.
[[nodiscard]] std::vector<FramePicture> ReadFramePictures(const QString &path,
                                                          const std::vector<qint64> &indices,
                                                          const TimingControl &control = {});

// The light curve of the region in every frame (or field) of the recording. Runs of identical
// frames (a camera integrating) become one row each, exposed for the run. Throws
// RecordingError, and TimingCancelled when the control stops it.
[[nodiscard]] RecordingCurve ReadRecording(const QString &path, const RecordingOptions &options,
                                           const TimingControl &control = {});
