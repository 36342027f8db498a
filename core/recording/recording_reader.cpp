#include "core/recording/recording_reader.h"

#include "core/recording/fits_recording.h"
#include "core/recording/recording_error.h"
#include "core/recording/ser_recording.h"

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

} // namespace

bool IsRecordingPath(const QString &path)
{
    return isSer(path) || IsFitsName(path) || QFileInfo(path).isDir();
}

RecordingCurve ReadRecording(const QString &path, const FrameRegion &region,
                             const TimingControl &control)
{
    if (isSer(path))
        return SerRecording(path).readCurve(region, control);
    if (IsFitsName(path) || QFileInfo(path).isDir())
        return FitsRecording(path).readCurve(region, control);
    throw RecordingError(Texts::tr("%1: not a recording LUXORA reads").arg(path));
}
