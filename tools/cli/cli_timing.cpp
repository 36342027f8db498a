/*
 * Runs the offline timing command: it parses its own command line, reads the flash sequence and
 * the light curve or recording, fits the camera's timing, and prints or writes the result. parse
 * turns the arguments into a TimingRequest, or into the text and exit status to give instead.
 * RunTimingCommand then gets the sequence through sequenceOf, reads the curve, fits, writes any
 * recording copies and frames file, and reports as text or JSON. Usage problems end with status 2
 * before any file is read; a LuxoraError raised while reading, fitting or writing ends with status
 * 1.
 */
#include "cli_timing.h"

#include "cli_options.h"
#include "cli_output.h"
#include "cli_recording.h"
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/files/file_access.h"
#include "core/recording/recording_reader.h"
#include "core/sequence/event_text.h"
#include "core/timing/timing_report.h"
#include "core/timing/timing_solver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <cmath>

namespace {

QString tr(const char *text)
{
    // This command's texts are looked up under a translation context of their own rather than a
    // class's.
    return QCoreApplication::translate("luxora-cli timing", text);
}

// Everything the parse settles before any file is read; an option that was not given leaves its
// string empty.
struct TimingRequest
{
    QString curve;
    LightCurveColumns columns;
    QString eventFile;
    QString pulseFile;
    QString backupFolder;
    TimingOptions options;
    QDate date;
    QString framesFile;
    bool json = false;
    RecordingRequest recording;
};

// Either the request, or what to print and the exit status.
struct TimingParse
{
    // request is set only on success; otherwise output holds the help text, or error a usage
    // message, with the status to exit with.
    std::optional<TimingRequest> request;
    QString output;
    QString error;
    int status = kExitSuccess;
};

TimingParse usage(const QString &problem)
{
    // Each usage problem is prefixed with the command's name, points to --help, and exits with
    // kExitUsage.
    return TimingParse {
        std::nullopt, QString(),
        QStringLiteral("timing: ") + problem + tr(" (see luxora-cli timing --help)"), kExitUsage};
}

std::optional<double> positiveNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Only a finite number above zero passes: zero, a negative, an infinite or an unreadable text
    // gives nullopt.
    return ok && value > 0 && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

TimingParse parse(const QStringList &arguments)
{
    // Checks run in order, and the first problem found is the one reported: the parse itself,
    // help, the single CURVE, the sequence source, the exposure, the options that need a
    // recording, then each value in turn.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Times a camera from its recording of the device's flashes: fits the UTC at which the "
           "exposure of the curve's first row starts and the frame period to the light curve, "
           "knowing every firing of the sequence and the pulse's brightness in each millisecond. "
           "Works offline.\n"
           "\n"
           "CURVE is a CSV or TSV file as photometry programs export them: any preamble is "
           "skipped, the header row found above the numbers, the separator and decimal commas "
           "detected, UTF-8 or UTF-16 with its mark; a row with an empty or unreadable cell is "
           "left out and counted; the columns taken are named in the output. CURVE may also be a "
           "recording: a SER file (.ser), whose trailer gives the camera times, a FITS cube (.fit, "
           ".fits, .fts) or a folder of FITS images, ordered by DATE-OBS, which gives the camera "
           "times (EXPTIME the exposure), or a video (.avi, .mkv, .mp4, .mov) FFmpeg decodes, "
           "whose timestamps count its frames. Frame i is taken to expose from t0 + i x T for the "
           "exposure given; its signal is gain x the pulse's light over the exposure + background. "
           "A try without a camera: luxora-synth-recording (built with the tests) writes a "
           "synthetic recording with its event and pulse files.\n"
           "\n"
           "Which recordings can be timed: no time is given unless the recording fixes it. The "
           "light of some exposure must change as the frames move at every start that fits "
           "within the noise (a pulse edge between exposures or wholly inside one fixes "
           "nothing: a ramp longer than twice the longer of the exposure and the gap between "
           "exposures always does), no other start or period may fit nearly as well, and the "
           "bound (the best the noise allows) must be under a frame. The sigma given is the "
           "larger of the fit's and the bound's. The flashes are matched to the firings one to "
           "one over every whole-period shift; where two shifts explain them alike, a guess "
           "(--near, or the camera times) within a quarter of the sequence's period decides, "
           "else no time. A model that does not fit the frames (a wrong pulse, exposure or "
           "saturation level) gives a warning on stderr and in the JSON (fit_warning).\n"
           "\n"
           "Exit status: 0 with a fit, 1 when none can be made (the reason is named; with "
           "--json also as {\"ok\": false, \"error\", \"reason\"}), 2 bad usage (an exposure "
           "longer than a frame among them)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  tr("Show this help."));
    const QCommandLineOption event(QStringLiteral("event"),
                                   tr("The sequence: an event file (.eve) as the device keeps it."),
                                   QStringLiteral("FILE.eve"));
    const QCommandLineOption pulse(QStringLiteral("pulse"),
                                   tr("The pulse the sequence fires: a pulse file (.imp)."),
                                   QStringLiteral("FILE.imp"));
    const QCommandLineOption backup(
        QStringLiteral("backup"),
        tr("The sequence and its pulse from a backup folder (event.eve, impuls/NAME.imp)."),
        QStringLiteral("DIR"));
    const QCommandLineOption exposure(
        QStringLiteral("exposure"),
        tr("Each frame's exposure in milliseconds (required, unless the recording "
           "states it)."),
        QStringLiteral("MS"));
    const QCommandLineOption frameRate(
        QStringLiteral("frame-rate"),
        tr("The camera's nominal frames a second; without it, from the camera times or the "
           "flashes' spacing."),
        QStringLiteral("FPS"));
    const QCommandLineOption near(
        QStringLiteral("near"),
        tr("About when the first row's exposure starts (ISO 8601 UTC or seconds since 1970), to "
           "tell which firing each flash is where the flashes alone cannot (fewer flashes than "
           "firings, an endless sequence); without it, the camera times tell."),
        QStringLiteral("UTC"));
    const QCommandLineOption signal(
        QStringLiteral("signal"),
        tr("The signal column (default: one named signal, flux, appsum or intensity, a "
           "target's first, else the last numeric column)."),
        QStringLiteral("NAME"));
    const QCommandLineOption frame(QStringLiteral("frame"),
                                   tr("The frame number column (default: the row order)."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption time(
        QStringLiteral("time"),
        tr("The camera time column, ISO 8601 UTC or seconds since 1970 (default: none)."),
        QStringLiteral("NAME"));
    const QCommandLineOption date(
        QStringLiteral("date"),
        tr("The UTC date of camera times written as times of day (HH:MM:SS.sss), which cross "
           "midnight forward (default: that of --near, else the sequence's start)."),
        QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption saturation(
        QStringLiteral("saturation"),
        tr("Frames at or above LEVEL are saturated and left out (default: the curve's highest "
           "value when two frames or more reach it)."),
        QStringLiteral("LEVEL"));
    const QCommandLineOption frames(
        QStringLiteral("frames"),
        tr("Write frame, UTC of the exposure start and residual of every row to OUT.csv."),
        QStringLiteral("OUT.csv"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  tr("Print the result as one JSON object."));
    const QCommandLineOption region(
        QStringLiteral("region"),
        tr("A recording's pixels whose mean is the signal: X,Y,W,H, or auto for the part whose "
           "light varies most (the recording is read twice) (default: the whole frame)."),
        QStringLiteral("X,Y,W,H"));
    const QCommandLineOption writeSer(
        QStringLiteral("write-ser"),
        tr("Write a copy of the SER recording whose trailer holds each frame's fitted UTC (the "
           "start of its exposure); the recording itself is never changed."),
        QStringLiteral("OUT.ser"));
    const QCommandLineOption writeFits(
        QStringLiteral("write-fits"),
        tr("Write copies of the FITS images into DIR, each image's DATE-OBS its frame's fitted "
           "UTC (the start of its exposure; a cube's, its first frame's) with a HISTORY line "
           "saying how it was found; the recording itself is never changed."),
        QStringLiteral("DIR"));
    const QCommandLineOption fields(
        QStringLiteral("fields"),
        tr("Read each interlaced frame as its two fields, ORDER top-first or bottom-first: twice "
           "the rate, each field its own exposure."),
        QStringLiteral("ORDER"));
    parser.addOptions({help, event, pulse, backup, exposure, frameRate, near, signal, frame, time,
                       date, saturation, frames, json, region, writeSer, writeFits, fields});
    parser.addPositionalArgument(QStringLiteral("CURVE"), tr("The light curve, or the recording."));

    QStringList rest = arguments;
    // Index 0 is the program and index 1 the word "timing", put there by TimingArguments; removing
    // it leaves CURVE as the parser's only positional argument.
    rest.removeAt(1); // the word "timing"
    if (!parser.parse(rest))
        return usage(parser.errorText());
    // Help is returned as output with a success status, its usage line rewritten so that it names
    // the command.
    if (parser.isSet(help))
        return TimingParse {std::nullopt,
                            parser.helpText().replace(QStringLiteral("[options] CURVE"),
                                                      QStringLiteral("timing [options] CURVE")),
                            QString(), kExitSuccess};
    // No CURVE, or two of them, is a usage error.
    if (parser.positionalArguments().size() != 1)
        return usage(tr("give one light curve or recording"));
    // Whether CURVE is a recording decides whether --exposure is required and which options are
    // allowed.
    const bool recording = IsRecordingPath(parser.positionalArguments().constFirst());
    const bool files = parser.isSet(event) || parser.isSet(pulse);
    // Exactly one source is allowed: files equal to backup means both or neither were given, and
    // --event without --pulse, or the reverse, is refused as well.
    if (files == parser.isSet(backup) || (files && !(parser.isSet(event) && parser.isSet(pulse))))
        return usage(tr("give --event and --pulse, or --backup"));
    // A recording may state its own exposure; a light curve cannot, so it needs --exposure.
    if (!parser.isSet(exposure) && !recording)
        return usage(tr("give the exposure with --exposure MS"));
    if (!recording
        && (parser.isSet(region) || parser.isSet(writeSer) || parser.isSet(writeFits)
            || parser.isSet(fields)))
        return usage(tr("--region, --fields, --write-ser and --write-fits need a recording"));

    TimingRequest request;
    request.curve = parser.positionalArguments().constFirst();
    // An empty column name leaves the choice of that column to the curve reader.
    request.columns = {parser.value(signal), parser.value(frame), parser.value(time)};
    request.eventFile = parser.value(event);
    request.pulseFile = parser.value(pulse);
    request.backupFolder = parser.value(backup);
    request.framesFile = parser.value(frames);
    request.json = parser.isSet(json);
    if (parser.isSet(exposure)) {
        const std::optional<double> exposureMs = positiveNumber(parser.value(exposure));
        if (!exposureMs)
            return usage(tr("the exposure \"%1\" is not a number of milliseconds above 0")
                             .arg(parser.value(exposure)));
        // Milliseconds become seconds: --exposure 20 gives 0.02.
        request.options.exposureSeconds = *exposureMs / 1000;
    }
    // "auto" is matched by value first, so it is never handed to the X,Y,W,H parser.
    if (parser.value(region) == QLatin1String("auto")) {
        request.recording.read.findRegion = true;
    } else if (parser.isSet(region)) {
        const std::optional<FrameRegion> parsedRegion = ParseFrameRegion(parser.value(region));
        if (!parsedRegion)
            return usage(tr("the region \"%1\" is not X,Y,W,H in pixels, W and H above 0")
                             .arg(parser.value(region)));
        request.recording.read.region = *parsedRegion;
    }
    request.recording.writeSer = parser.value(writeSer);
    request.recording.writeFits = parser.value(writeFits);
    if (parser.isSet(fields)) {
        const QString order = parser.value(fields);
        if (order != QLatin1String("top-first") && order != QLatin1String("bottom-first"))
            return usage(tr("--fields takes top-first or bottom-first, not \"%1\"").arg(order));
        request.recording.read.fields =
            order == QLatin1String("top-first") ? FieldOrder::TopFirst : FieldOrder::BottomFirst;
    }
    // Checked only once the region, the fields and the copy paths are stored, since the recording
    // request carries them.
    if (recording) {
        const QString problem = RecordingRequestProblem(request.curve, request.recording);
        if (!problem.isEmpty())
            return usage(problem);
    }
    if (parser.isSet(frameRate)) {
        // Without --frame-rate, frameRate stays unset and the rate is left to the fit.
        request.options.frameRate = positiveNumber(parser.value(frameRate));
        if (!request.options.frameRate)
            return usage(
                tr("the frame rate \"%1\" is not a number above 0").arg(parser.value(frameRate)));
        // An exposure times the frame rate above 1 outlasts a frame: 40 ms at 30 fps gives 0.04 x
        // 30 = 1.2, refused against a 33.3 ms frame. The 1e-6 margin lets an exposure equal to the
        // frame, such as 20 ms at 50 fps, pass when its product rounds just above 1.
        if (parser.isSet(exposure)
            && request.options.exposureSeconds * *request.options.frameRate > 1 + 1e-6)
            return usage(tr("the exposure %1 ms is longer than a frame at %2 fps (%3 ms)")
                             .arg(request.options.exposureSeconds * 1000)
                             .arg(*request.options.frameRate)
                             .arg(1000 / *request.options.frameRate));
    }
    if (parser.isSet(near)) {
        request.options.near = ParseUtcTime(parser.value(near));
        if (!request.options.near)
            return usage(
                tr("--near \"%1\" is neither ISO 8601 nor seconds").arg(parser.value(near)));
    }
    // Without --date, the UTC day of --near is used. With neither option, the date stays invalid,
    // and RunTimingCommand falls back to the day the sequence starts.
    if (parser.isSet(date)) {
        request.date = QDate::fromString(parser.value(date), Qt::ISODate);
        if (!request.date.isValid())
            return usage(
                tr("--date \"%1\" is not a date such as 2026-03-20").arg(parser.value(date)));
    } else if (request.options.near) {
        request.date = QDateTime::fromSecsSinceEpoch(request.options.near->seconds, Qt::UTC).date();
    }
    if (parser.isSet(saturation)) {
        bool ok = false;
        // Any readable number is accepted here, without the positivity check that the exposure and
        // the frame rate get.
        request.options.saturation = parser.value(saturation).toDouble(&ok);
        if (!ok)
            return usage(tr("the saturation \"%1\" is not a number").arg(parser.value(saturation)));
    }
    return TimingParse {request, QString(), QString(), kExitSuccess};
}

// The files it reads are added to inputs, which the timing's output must not replace.
FlashSequence sequenceOf(const TimingRequest &request, QStringList &inputs)
{
    // In a backup, the event text names its pulse, so the event is read first to find the pulse
    // file's path.
    if (!request.backupFolder.isEmpty()) {
        const QString eventPath = EventFilePath(request.backupFolder);
        const DeviceText event = ReadTextFile(eventPath, TextKind::Event);
        const QByteArray pulseName = EventPulseName(event.text);
        const QString pulsePath = PulseFilePath(request.backupFolder, pulseName);
        const DeviceText pulse = ReadTextFile(pulsePath, TextKind::Pulse);
        inputs << eventPath << pulsePath;
        return FlashSequenceFromTexts(event.text, pulse.text);
    }
    // The paths are recorded in both branches, so a frames file written later can be checked
    // against them.
    inputs << request.eventFile << request.pulseFile;
    const DeviceText event = ReadTextFile(request.eventFile, TextKind::Event);
    const DeviceText pulse = ReadTextFile(request.pulseFile, TextKind::Pulse);
    return FlashSequenceFromTexts(event.text, pulse.text);
}

} // namespace

std::optional<QStringList> TimingArguments(const QStringList &arguments)
{
    // The first word that is neither an option nor an option's value is the command.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // These two options take a value, which is skipped so that it is not taken for the
        // command.
        if (argument == QLatin1String("--port") || argument == QLatin1String("--log")) {
            ++i;
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        // Any other first word is a device command, so the device options parser takes the
        // arguments unchanged.
        if (argument != QLatin1String("timing"))
            return std::nullopt;
        QStringList ordered = arguments;
        ordered.move(i, 1);
        return ordered;
    }
    return std::nullopt;
}

int RunTimingCommand(const QStringList &arguments)
{
    const TimingParse parsed = parse(arguments);
    // --json is looked for in the raw arguments, because a failed parse has no request to ask.
    const bool json = arguments.contains(QStringLiteral("--json"));
    if (!parsed.request) {
        if (!parsed.error.isEmpty())
            PrintError(parsed.error);
        // A usage error goes to stderr and, with --json, is also printed as a failure object; for
        // help, error is empty and only output is printed.
        if (!parsed.error.isEmpty() && json)
            PrintJson(FailureJson(QStringLiteral("timing"), parsed.error));
        PrintText(parsed.output);
        return parsed.status;
    }
    const TimingRequest &request = *parsed.request;
    try {
        // The curve heads the inputs, so no output may replace it either.
        QStringList inputs {request.curve};
        const FlashSequence sequence = sequenceOf(request, inputs);
        // Camera times written as times of day take their date from --date, from --near, or
        // failing both from the UTC day on which the sequence's schedule starts.
        const QDate date = request.date.isValid()
            ? request.date
            : QDateTime::fromSecsSinceEpoch(sequence.schedule.start(), Qt::UTC).date();
        // A modifiable copy of the options is what the recording reader and the fit receive; the
        // request itself stays const.
        TimingOptions options = request.options;
        const LightCurve curve = IsRecordingPath(request.curve)
            ? ReadRecordingCurve(request.curve, request.recording, options)
            : ReadLightCurve(request.curve, request.columns, date);
        const TimingResult result = FitTiming(curve, sequence, options);
        // Called for each curve; the recording request's copy paths are empty unless --write-ser
        // or --write-fits was given.
        WriteRecordingTimes(request.curve, request.recording, result);
        // A frames file named "-" goes to stdout; any other name is written with the inputs passed
        // along, which it must not replace.
        if (request.framesFile == QLatin1String("-"))
            PrintText(QString::fromUtf8(FramesCsv(curve, result)));
        else if (!request.framesFile.isEmpty())
            WriteTextFile(request.framesFile, FramesCsv(curve, result), inputs);
        // The time stands, but the model's misfit is told wherever the output goes.
        if (result.fit.poor())
            PrintError(QStringLiteral("timing: warning: ") + MisfitWarning(result.fit));
        if (request.json)
            PrintText(QString::fromUtf8(QJsonDocument(TimingJson(curve, result)).toJson()));
        else
            for (const QString &line : TimingSummary(curve, result))
                PrintResult(line);
    } catch (const LuxoraError &error) {
        // A LuxoraError from reading, fitting or writing ends the command with status 1: the
        // message on stderr and, with --json, an error object naming the command. Anything written
        // before the error stays written.
        PrintError(QStringLiteral("timing: ") + error.message());
        if (request.json) {
            QJsonObject failure = TimingErrorJson(error);
            failure.insert(QStringLiteral("command"), QStringLiteral("timing"));
            PrintJson(failure);
        }
        return kExitFailure;
    }
    return kExitSuccess;
}
