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

bool isSer(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("ser"), Qt::CaseInsensitive) == 0;
}

bool isFits(const QString &path)
{
    return IsFitsName(path) || QFileInfo(path).isDir();
}

RecordingCurve readFrames(const QString &path, const RecordingOptions &options,
                          const TimingControl &control)
{
    if (isSer(path))
        return SerRecording(path).readCurve(options, control);
    if (isFits(path))
        return FitsRecording(path).readCurve(options, control);
    if (IsVideoName(path))
        return VideoRecording(path).readCurve(options, control);
    throw RecordingError(Texts::tr("%1: not a recording LUXORA reads").arg(path));
}

} // namespace

bool IsRecordingPath(const QString &path)
{
    return isSer(path) || isFits(path) || IsVideoName(path);
}

RecordingCurve ReadRecording(const QString &path, const RecordingOptions &options,
                             const TimingControl &control)
{
    RecordingCurve recording = readFrames(path, options, control);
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
