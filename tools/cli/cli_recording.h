#pragma once

#include "core/recording/recording_options.h"
#include "core/timing/light_curve.h"

#include <QString>

struct TimingOptions;
struct TimingResult;

// What `luxora-cli timing` does with a recording rather than a light curve.
struct RecordingRequest
{
    RecordingOptions read;
    // A copy of a SER with each frame's fitted UTC as its trailer.
    QString writeSer;
    // Copies of FITS images with each frame's fitted UTC as DATE-OBS.
    QString writeFits;
};

// Why the request cannot be done on that recording; empty when it can.
[[nodiscard]] QString RecordingRequestProblem(const QString &path, const RecordingRequest &request);

// The light curve of the recording's region. The options take the recording's saturation, and
// its exposure when it states one and none was given; what was read other than asked is
// printed as notes. Throws LuxoraError.
[[nodiscard]] LightCurve ReadRecordingCurve(const QString &path, const RecordingRequest &request,
                                            TimingOptions &options);
// Writes the fitted times back where the request asks. Throws LuxoraError.
void WriteRecordingTimes(const QString &path, const RecordingRequest &request,
                         const TimingResult &result);
