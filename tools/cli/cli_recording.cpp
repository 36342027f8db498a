/*
 * Joins a recording to the timing fit. It checks that a write-back request suits the recording,
 * and it reads the recording's light curve while filling the timing options the user left unset.
 * After the fit, it writes each frame's fitted UTC into a SER or FITS copy. ReadRecordingCurve
 * must run before the fit, because it may supply the exposure the fit needs, and
 * WriteRecordingTimes must run after it.
 */
#include "cli_recording.h"

#include "cli_output.h"
#include "core/recording/fits_recording.h"
#include "core/recording/recording_reader.h"
#include "core/recording/ser_recording.h"
#include "core/timing/timing_solver.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("luxora-cli timing", text);
}

} // namespace

QString RecordingRequestProblem(const QString &path, const RecordingRequest &request)
{
    if (!request.writeSer.isEmpty() && !IsSerName(path))
        return tr("--write-ser copies a SER recording");
    // A folder passes the FITS check whatever its name; any other path must carry a FITS name.
    if (!request.writeFits.isEmpty() && !IsFitsName(path) && !QFileInfo(path).isDir())
        return tr("--write-fits copies FITS images");
    // Any write-back is refused when a field order is set, because the times written back are one
    // per frame.
    if ((!request.writeSer.isEmpty() || !request.writeFits.isEmpty())
        && request.read.fields != FieldOrder::None)
        return tr("the times written back are the frames': not with --fields");
    return QString();
}

LightCurve ReadRecordingCurve(const QString &path, const RecordingRequest &request,
                              TimingOptions &options)
{
    RecordingCurve recording = ReadRecording(path, request.read);
    for (const QString &note : recording.notes)
        PrintNote(QStringLiteral("timing: ") + note);
    // Values the user gave win, and the recording fills only unset ones. An exposure of zero or
    // less counts as unset; if the recording states none either, a LuxoraError naming the path
    // ends the read.
    if (!options.saturation)
        options.saturation = recording.saturation;
    if (!options.frameRate)
        options.frameRate = recording.frameRate;
    if (options.exposureSeconds <= 0) {
        if (!recording.exposureSeconds)
            throw LuxoraError(
                tr("%1 does not state the exposure: give it with --exposure MS").arg(path));
        options.exposureSeconds = *recording.exposureSeconds;
    }
    return std::move(recording.curve);
}

void WriteRecordingTimes(const QString &path, const RecordingRequest &request,
                         const TimingResult &result)
{
    if (request.writeSer.isEmpty() && request.writeFits.isEmpty())
        return;
    // One UTC per fitted row, in row order, from result.rowUtc; the row count is the size of
    // result.frame.
    std::vector<UtcTime> times;
    times.reserve(result.frame.size());
    for (int row = 0; row < int(result.frame.size()); ++row)
        times.push_back(result.rowUtc(row));
    if (!request.writeSer.isEmpty())
        SerRecording(path).writeWithTimes(request.writeSer, times);
    // FITS copies also get the period and two text lines; the second gives the first frame's
    // 1-sigma in ms to three decimals, so 0.0012 s reads 1.200 ms.
    if (!request.writeFits.isEmpty())
        FitsRecording(path).writeWithTimes(
            request.writeFits, times, result.period,
            {QStringLiteral("DATE-OBS: UTC start of the exposure, fitted by LUXORA to the "
                            "flashes of a GPS-synchronised flash device"),
             QStringLiteral("first frame within %1 ms (1 sigma), %2 flashes used")
                 .arg(result.firstFrameSigma * 1e3, 0, 'f', 3)
                 .arg(result.flashesUsed)});
}
