/*
 * Chooses a reader from the path (a SER name, then a FITS name or any folder, then a video name)
 * and turns the recording into a curve, finding the region first when asked. ReadRecording then
 * adds notes and, when IntegratedFrames finds runs of identical frames, merges them with MergeRuns
 * and may derive the exposure from the frame rate. ReadFramePictures returns pictures of the
 * requested frames, and for SER and FITS it skips indices outside the recording.
 */
#include "core/recording/recording_reader.h"

#include "core/recording/fits_recording.h"
#include "core/recording/frame_runs.h"
#include "core/recording/recording_error.h"
#include "core/recording/ser_recording.h"
#include "core/recording/video_recording.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(RecordingReader)
};

bool isFits(const QString &path)
{
    // Any folder counts, and FitsRecording then refuses a folder without FITS images.
    return IsFitsName(path) || QFileInfo(path).isDir();
}

// The options with the region found.
RecordingOptions withRegion(RecordingOptions options, const FrameRegion &found)
{
    options.region = found;
    // Cleared so the reader does not search again.
    options.findRegion = false;
    return options;
}

// The curve, the region found first when asked: a first pass over the frames.
template<typename Recording>
RecordingCurve curveOf(Recording &recording, const RecordingOptions &options,
                       const TimingControl &control)
{
    // The region search runs through all the frames before readCurve starts, so progress runs from
    // 0 to 100 twice.
    return recording.readCurve(
        options.findRegion ? withRegion(options, recording.findRegion(control)) : options, control);
}

RecordingCurve readFrames(const QString &path, const RecordingOptions &options,
                          const TimingControl &control)
{
    if (IsSerName(path)) {
        SerRecording ser(path);
        return curveOf(ser, options, control);
    }
    if (isFits(path)) {
        const FitsRecording fits(path);
        return curveOf(fits, options, control);
    }
    if (IsVideoName(path)) {
        // Without a search, one decoder reads the curve in a single pass.
        if (!options.findRegion)
            return VideoRecording(path).readCurve(options, control);
        // The decoder reads a stream once: a second one for the second pass.
        const FrameRegion found = VideoRecording(path).findRegion(control);
        return VideoRecording(path).readCurve(withRegion(options, found), control);
    }
    throw RecordingError(Texts::tr("%1: not a recording LUXORA reads").arg(path));
}

} // namespace

bool IsRecordingPath(const QString &path)
{
    return IsSerName(path) || isFits(path) || IsVideoName(path);
}

// Video checks its indices itself; SER and FITS skip out-of-range indices below, so fewer pictures
// than indices may come back.
std::vector<FramePicture> ReadFramePictures(const QString &path, const std::vector<qint64> &indices,
                                            const TimingControl &control)
{
    if (IsVideoName(path))
        return VideoRecording(path).pictures(indices, control);
    std::vector<FramePicture> pictures;
    if (IsSerName(path)) {
        SerRecording ser(path);
        for (const qint64 index : indices) {
            if (index >= 0 && index < ser.frames())
                pictures.push_back(ser.picture(index));
        }
        return pictures;
    }
    // Anything that is neither video nor SER is opened as FITS, and the error for other paths
    // comes from the FITS reader.
    const FitsRecording fits(path);
    for (const qint64 index : indices) {
        if (index >= 0 && index < fits.frames())
            pictures.push_back(fits.picture(index));
    }
    return pictures;
}

RecordingCurve ReadRecording(const QString &path, const RecordingOptions &options,
                             const TimingControl &control)
{
    RecordingCurve recording = readFrames(path, options, control);
    // The note is added after readFrames, so the region it states is the one used.
    if (options.findRegion)
        recording.notes << Texts::tr("The region found: %1,%2,%3,%4, where the light varies most.")
                               .arg(recording.region.x)
                               .arg(recording.region.y)
                               .arg(recording.region.width)
                               .arg(recording.region.height);
    // Runs are detected in the signal as read, whether it holds frames or fields.
    if (const std::optional<int> frames = IntegratedFrames(recording.curve.signal)) {
        MergeRuns(recording, *frames);
        if (!recording.exposureSeconds && recording.frameRate)
            recording.exposureSeconds = *frames / *recording.frameRate;
        recording.notes << Texts::tr("The frames come in runs of %1 identical ones: the camera "
                                     "integrates, each run is one exposure of %1 frames.")
                               .arg(*frames);
    }
    return recording;
}
