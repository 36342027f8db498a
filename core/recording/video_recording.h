#pragma once

#include "core/recording/frame_picture.h"
#include "core/recording/pixel_mean.h"
#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"
#include "core/timing/timing_fit.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct AVFrame;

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

    // The frames of these indices (in the stream's order) as pictures, in that order; the ones
    // the stream does not hold are left out.
    [[nodiscard]] std::vector<FramePicture> pictures(const std::vector<qint64> &indices,
                                                     const TimingControl &control);
    // The region whose light varies most over the frames (see RegionFinder). Throws
    // RecordingError, and TimingCancelled when the control stops it.
    [[nodiscard]] FrameRegion findRegion(const TimingControl &control);

private:
    // Where a frame's luma lies: in place when it is a plane of its own, or converted to
    // 16-bit grey; saturation is none for converted frames, whose white is not known.
    struct Luma
    {
        PixelLayout layout;
        const uchar *data = nullptr;
        std::optional<double> saturation;
    };
    [[nodiscard]] Luma luma(const AVFrame &frame);
    // Decodes every frame of the stream to take; gives how many.
    qint64 decode(const std::function<void(const AVFrame &)> &take, const TimingControl &control);

    struct Decoder;
    QString m_path;
    std::unique_ptr<Decoder> m_decoder;
};

// A video by its name: .avi, .mkv, .mp4, .mov.
[[nodiscard]] bool IsVideoName(const QString &path);
