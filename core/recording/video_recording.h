#pragma once

#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"
#include "core/timing/timing_fit.h"

#include <QString>

// A video recording decoded through FFmpeg's libraries: whatever they decode (AVI with raw
// frames, FFV1, HuffYUV, Lagarith or MJPEG; Matroska, MP4). The stream's timestamps count the
// frames (a gap is a lost frame); they are not UTC, so they give no camera times.
class VideoRecording
{
public:
    // Throws RecordingError when the file holds no video stream FFmpeg can decode.
    explicit VideoRecording(const QString &path);
    ~VideoRecording();
    VideoRecording(const VideoRecording &) = delete;
    VideoRecording &operator=(const VideoRecording &) = delete;

    [[nodiscard]] QString codec() const;
    // The mean light of the region in every frame, or in every field. Throws RecordingError,
    // and TimingCancelled when the control stops it.
    [[nodiscard]] RecordingCurve readCurve(const RecordingOptions &options,
                                           const TimingControl &control);

private:
    struct Decoder;
    QString m_path;
    std::unique_ptr<Decoder> m_decoder;
};

// A video by its name: .avi, .mkv, .mp4, .mov.
[[nodiscard]] bool IsVideoName(const QString &path);
