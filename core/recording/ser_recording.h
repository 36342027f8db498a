#pragma once

#include "core/recording/frame_picture.h"
#include "core/recording/pixel_mean.h"
#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"
#include "core/recording/ser_header.h"
#include "core/timing/timing_fit.h"

#include <QFile>
#include <QStringList>
#include <vector>

// A SER recording read in place: the header checked against the file's size, the byte order of
// 16-bit samples against the data, the camera times from the trailer. Frames are mapped a
// window at a time, so memory does not grow with the recording.
class SerRecording
{
public:
    // Throws RecordingError when the file cannot be opened or holds no whole frame.
    explicit SerRecording(const QString &path);

    [[nodiscard]] const SerHeader &header() const { return m_header; }
    [[nodiscard]] const PixelLayout &layout() const { return m_layout; }
    // The whole frames the file holds (fewer than the header's count when it was cut).
    [[nodiscard]] qint64 frames() const { return m_frames; }
    // One per frame from the trailer; empty without a usable trailer.
    [[nodiscard]] const std::vector<UtcTime> &cameraTimes() const { return m_cameraTimes; }
    [[nodiscard]] const QStringList &notes() const { return m_notes; }

    // The region's mean in every frame (or field), reading only the region's rows. Throws
    // RecordingError, and TimingCancelled when the control stops it.
    [[nodiscard]] RecordingCurve readCurve(const RecordingOptions &options,
                                           const TimingControl &control);
    // The region whose light varies most over the frames (see RegionFinder). Throws
    // TimingCancelled when the control stops it.
    [[nodiscard]] FrameRegion findRegion(const TimingControl &control);
    // A copy of frame index's bytes.
    [[nodiscard]] QByteArray frameBytes(qint64 index);
    [[nodiscard]] FramePicture picture(qint64 index);
    // A copy with these times (one per frame) as its trailer; the header counts the frames
    // copied. Written whole or not at all; throws RecordingError, and refuses this file.
    void writeWithTimes(const QString &path, const std::vector<UtcTime> &times);

private:
    [[nodiscard]] qint64 frameOffset(qint64 index) const;
    void readTrailer(qint64 fileSize);
    [[nodiscard]] bool samplesBigEndian();

    QString m_path;
    QFile m_file;
    SerHeader m_header;
    PixelLayout m_layout;
    qint64 m_frames = 0;
    std::vector<UtcTime> m_cameraTimes;
    QStringList m_notes;
};

// A SER file by its name (.ser).
[[nodiscard]] bool IsSerName(const QString &path);
