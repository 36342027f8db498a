// Reads one recording into its light curve and prints how long that took and the peak
// resident memory: "seconds S rows N peak_mb M". Started by bench/recording.sh, which times
// `cat` and FFmpeg on the same file in the same run.
#include "core/recording/recording_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fputs("usage: luxora-bench-recording-read RECORDING [X,Y,W,H|auto]\n", stderr);
        return 2;
    }
    RecordingOptions options;
    if (arguments.size() == 3) {
        if (arguments.at(2) == QLatin1String("auto"))
            options.findRegion = true;
        else if (const std::optional<FrameRegion> region = ParseFrameRegion(arguments.at(2)))
            options.region = *region;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        const RecordingCurve curve = ReadRecording(arguments.at(1), options);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("seconds %.3f rows %d peak_mb %.1f\n", seconds, curve.curve.rows(),
                    double(usage.ru_maxrss) / 1024);
    } catch (const LuxoraError &error) {
        std::fprintf(stderr, "luxora-bench-recording-read: %s\n", error.what());
        return 1;
    }
    return 0;
}
