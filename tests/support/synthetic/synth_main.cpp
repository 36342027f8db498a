// Writes a synthetic recording of the device's flashes into a folder laid out as a backup
// (event.eve, impuls/NAME.imp) with the light curve beside it (curve.csv) and, when asked, the
// camera's frames (recording.ser), and prints the truth, so that `luxora-cli timing` and the Timing
// tab can be tried without a camera.
#include "synthetic_frames.h"
#include "synthetic_recording.h"
#include "synthetic_video.h"

#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/protocol/device_layout.h"
#include "core/pulse/pulse_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

// Reads the command line into a RecordingPlan and a FramePlan, synthesizes the recording, and
// writes the event text, the pulse text and curve.csv into FOLDER. With --ser it also writes a SER
// file, and with --video an MKV file. It then prints the first frame's UTC and the frame period,
// the values a timing fit is checked against. An unknown --wave, an unreadable --start or --spot,
// or a --depth outside 1 to 16 ends with exit code 2 before anything is written. A LuxoraError, or
// a SER file that cannot be written, ends with exit code 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a synthetic recording of LUXORA flashes into FOLDER: event.eve, "
        "impuls/NAME.imp, curve.csv, with --ser recording.ser and with --video recording.mkv; "
        "prints the true "
        "first-frame UTC and frame period."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("A new or empty folder."));
    // Registers a valued option with its default text, so parser.value gives that default when the
    // option is absent. The three flags below take no value, so they are added directly.
    const auto option = [&parser](const char *name, const char *text, const char *value) {
        const QCommandLineOption made(QString::fromLatin1(name), QString::fromLatin1(text),
                                      QStringLiteral("VALUE"), QString::fromLatin1(value));
        parser.addOption(made);
        return made;
    };
    const QCommandLineOption wave =
        option("wave", "square, sinus, triangle, rampup or rampdown.", "rampup");
    const QCommandLineOption duration = option("duration", "The pulse's length in ms.", "200");
    const QCommandLineOption fps = option("fps", "Frames a second.", "25");
    const QCommandLineOption exposure = option("exposure", "Exposure in ms.", "40");
    const QCommandLineOption snr = option("snr", "Peak signal over the noise.", "50");
    const QCommandLineOption firings = option("firings", "Firings of the sequence.", "12");
    const QCommandLineOption period = option("period", "Seconds between firings.", "10");
    const QCommandLineOption start =
        option("start", "The sequence's start, ISO 8601 UTC.", "2026-03-20T21:00:00Z");
    const QCommandLineOption offset = option(
        "offset", "The first frame's exposure start, s after the sequence's start.", "-2.0137");
    const QCommandLineOption rows = option("frames", "Rows of the curve.", "3300");
    const QCommandLineOption seed = option("seed", "Seed of the noise.", "1");
    // The empty default is never used as a row: a frame is dropped only when isSet reports the
    // option given.
    const QCommandLineOption drop = option("drop-after", "A frame lost after this row.", "");
    const QCommandLineOption cameraTimes(
        QStringLiteral("camera-times"),
        QStringLiteral("Add a camera_utc column (35 ms late, 12 ppm fast)."));
    parser.addOption(cameraTimes);
    const QCommandLineOption ser(
        QStringLiteral("ser"),
        QStringLiteral("Also film the curve into recording.ser (its trailer: the camera times)."));
    parser.addOption(ser);
    const QCommandLineOption video(
        QStringLiteral("video"),
        QStringLiteral("Also film the curve into recording.mkv (FFV1, lossless)."));
    parser.addOption(video);
    const QCommandLineOption width = option("width", "The frames' width in pixels.", "64");
    const QCommandLineOption height = option("height", "The frames' height in pixels.", "48");
    const QCommandLineOption depth = option("depth", "Bits per sample, 1 to 16.", "8");
    const QCommandLineOption spot =
        option("spot", "Where the device shines: X,Y,W,H.", "40,8,16,12");
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    RecordingPlan plan;
    // The plan starts at kNoWave so that a --wave matching no type word can be detected. The loop
    // compares the option's Latin-1 bytes with each kind's type word from kSquare to kRampDown,
    // byte for byte.
    plan.waveKind = kNoWave;
    for (int kind = kSquare; kind <= kRampDown; ++kind) {
        if (TypeWord(kind) == parser.value(wave).toLatin1())
            plan.waveKind = kind;
    }
    const std::optional<UtcTime> startTime = ParseUtcTime(parser.value(start));
    if (plan.waveKind == kNoWave || !startTime) {
        std::fputs("luxora-synth-recording: unknown --wave or unreadable --start\n", stderr);
        return 2;
    }
    plan.pulseMs = parser.value(duration).toInt();
    // The frame period in seconds, from frames a second: the default 25 gives 0.04.
    plan.period = 1 / parser.value(fps).toDouble();
    // The exposure in seconds, from milliseconds: the default 40 gives 0.04, one whole frame
    // period at 25 fps.
    plan.exposure = parser.value(exposure).toDouble() / 1000;
    plan.peakSnr = parser.value(snr).toDouble();
    plan.firings = parser.value(firings).toInt();
    plan.periodSeconds = parser.value(period).toInt();
    // Only the parsed start's whole seconds go into the plan.
    plan.sequenceStart = QDateTime::fromSecsSinceEpoch(startTime->seconds, Qt::UTC);
    // With the default -2.0137, the first exposure begins about two seconds before the first
    // firing, so the early rows hold only background and noise.
    plan.firstFrameAfterStart = parser.value(offset).toDouble();
    plan.rows = parser.value(rows).toInt();
    plan.seed = parser.value(seed).toULongLong();
    if (parser.isSet(drop))
        plan.droppedAfter.push_back(parser.value(drop).toInt());
    plan.cameraTimes = parser.isSet(cameraTimes);
    FramePlan frames;
    frames.width = parser.value(width).toInt();
    frames.height = parser.value(height).toInt();
    frames.pixelDepth = parser.value(depth).toInt();
    const std::optional<FrameRegion> spotRegion = ParseFrameRegion(parser.value(spot));
    // RenderFrame computes the maximum as 1 shifted by the depth and writes one or two bytes a
    // sample, so the depth must stay within 1 to 16.
    if (!spotRegion || frames.pixelDepth < 1 || frames.pixelDepth > 16) {
        std::fputs("luxora-synth-recording: unreadable --spot or --depth\n", stderr);
        return 2;
    }
    frames.spot = *spotRegion;

    try {
        // Synthesizing, checking the folder and writing the files all happen inside the try, so a
        // LuxoraError from any of them ends with exit code 1.
        const SyntheticRecording recording = Synthesize(plan);
        const QString folder = parser.positionalArguments().constFirst();
        CheckBackupFolder(folder);
        // The pulse folder must exist before the pulse file is written into it.
        QDir(folder).mkpath(QString::fromLatin1(kPulseFolder));
        WriteTextFile(EventFilePath(folder), recording.eventText);
        WriteTextFile(PulseFilePath(folder, recording.pulseName), recording.pulseText);
        WriteTextFile(folder + QStringLiteral("/curve.csv"), recording.csv);
        // Only the SER writer reports failure through its return value; the video writer's result
        // is not checked here.
        if (parser.isSet(ser)
            && !WriteSyntheticSer(folder + QStringLiteral("/recording.ser"), recording, frames)) {
            std::fputs("luxora-synth-recording: recording.ser cannot be written\n", stderr);
            return 1;
        }
        if (parser.isSet(video))
            WriteSyntheticVideo(folder + QStringLiteral("/recording.mkv"), recording, frames,
                                VideoPlan());
        // The true first-frame time and period, with the period given to nine decimals.
        std::printf("first_frame_utc %s\nframe_period_s %.9f\n",
                    qPrintable(UtcText(recording.firstFrameUtc)), recording.period);
    } catch (const LuxoraError &error) {
        std::fprintf(stderr, "luxora-synth-recording: %s\n", error.what());
        return 1;
    }
    return 0;
}
