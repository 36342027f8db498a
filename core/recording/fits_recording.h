#pragma once

#include "core/recording/frame_picture.h"
#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"
#include "core/timing/timing_fit.h"

#include <QStringList>
#include <optional>
#include <vector>

// FITS recordings: one file whose third axis is the frames (a cube), or a folder of images,
// each a frame (a third axis of 3 is its colour), ordered by DATE-OBS, which gives the camera
// times. EXPTIME gives the exposure.
class FitsRecording
{
public:
    // Throws RecordingError when the file or folder holds no frames LUXORA can read.
    explicit FitsRecording(const QString &path);

    [[nodiscard]] bool cube() const { return m_cube; }
    [[nodiscard]] qint64 frames() const { return m_frames; }
    [[nodiscard]] const std::vector<UtcTime> &cameraTimes() const { return m_cameraTimes; }
    [[nodiscard]] const QStringList &notes() const { return m_notes; }

    // The region's mean in every frame (or field; rows counted from the file's first, the top
    // as the frame is shown); CFITSIO reads only the region. Throws RecordingError, and
    // TimingCancelled when the control stops it.
    [[nodiscard]] RecordingCurve readCurve(const RecordingOptions &options,
                                           const TimingControl &control) const;
    // The region whose light varies most over the frames (see RegionFinder). Throws
    // RecordingError, and TimingCancelled when the control stops it.
    [[nodiscard]] FrameRegion findRegion(const TimingControl &control) const;
    // Frame index as a picture (a colour image's first plane).
    [[nodiscard]] FramePicture picture(qint64 index) const;
    // Copies of the files into folder, each image's DATE-OBS its frame's time (a cube's the
    // first frame's, with the period as a HISTORY line), and how as HISTORY lines. The
    // recording itself is never written. Throws RecordingError.
    void writeWithTimes(const QString &folder, const std::vector<UtcTime> &times, double period,
                        const QStringList &how) const;

private:
    void readImages(const QStringList &paths);
    // Calls take(file, plane) for each frame in order: the file holding it, and the frame's
    // plane in a cube (0 in an image), reporting the progress.
    template<typename Take>
    void eachFrame(const TimingControl &control, Take take) const;

    bool m_cube = false;
    QStringList m_paths;
    long m_width = 0;
    long m_height = 0;
    // 3 for colour images, whose planes are red, green and blue.
    long m_planes = 1;
    qint64 m_frames = 0;
    std::optional<double> m_saturation;
    std::optional<double> m_exposure;
    std::vector<UtcTime> m_cameraTimes;
    QStringList m_notes;
};

// A FITS file by its name (.fit, .fits, .fts).
[[nodiscard]] bool IsFitsName(const QString &path);
