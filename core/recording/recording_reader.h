#pragma once

#include "core/recording/recording_curve.h"
#include "core/timing/timing_fit.h"

#include <QString>

// A recording by its name: a SER file (.ser), a FITS cube (.fit, .fits, .fts) or a folder of
// FITS images.
[[nodiscard]] bool IsRecordingPath(const QString &path);

// The light curve of the region in every frame of the recording. Throws RecordingError, and
// TimingCancelled when the control stops it.
[[nodiscard]] RecordingCurve ReadRecording(const QString &path, const FrameRegion &region,
                                           const TimingControl &control = {});
