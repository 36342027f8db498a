// The camera timing's figures: its accuracy against synthetic recordings (the reference case
// over 100 seeds, then the table over pulses, exposures and noise) and the speed and memory of
// a fit of one hour at 25 frames a second. Prints markdown tables.
#include "core/pulse/pulse_text.h"
#include "core/timing/flash_sequence.h"
#include "core/timing/timing_solver.h"
#include "synthetic_recording.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace {

struct Accuracy
{
    int runs = 0;
    int fitted = 0;
    int withinThreeSigma = 0;
    double squaredError = 0;
    double squaredPeriodError = 0;
    double sigma = 0;

    double rmsMs() const { return fitted ? std::sqrt(squaredError / fitted) * 1e3 : NAN; }
    double rmsPpm() const { return fitted ? std::sqrt(squaredPeriodError / fitted) * 1e6 : NAN; }
    double meanSigmaMs() const { return fitted ? sigma / fitted * 1e3 : NAN; }
};

// The camera's period a little off its nominal 25 frames a second, and the first frame's
// phase anywhere within a frame: what a real camera does.
RecordingPlan referencePlan(quint64 seed)
{
    std::mt19937_64 random(seed * 7919);
    RecordingPlan plan;
    plan.seed = seed;
    plan.period = 0.04 * (1 + 20e-6);
    plan.firstFrameAfterStart = -2 - std::uniform_real_distribution<double>(0, 0.04)(random);
    plan.rows = 3200;
    return plan;
}

void addRun(Accuracy &accuracy, const RecordingPlan &plan)
{
    ++accuracy.runs;
    const SyntheticRecording recording = Synthesize(plan);
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    TimingOptions options;
    options.exposureSeconds = plan.exposure;
    options.frameRate = 25;
    options.near = UtcTime::at(recording.firstFrameUtc.seconds, 0.5);
    try {
        const TimingResult result = FitTiming(recording.curve, sequence, options);
        const double error = result.firstFrameUtc.since(recording.firstFrameUtc.seconds)
            - recording.firstFrameUtc.fraction;
        ++accuracy.fitted;
        accuracy.squaredError += error * error;
        accuracy.squaredPeriodError += std::pow(result.period / plan.period - 1, 2);
        accuracy.sigma += result.firstFrameSigma;
        accuracy.withinThreeSigma += std::abs(error) <= 3 * result.firstFrameSigma;
    } catch (const TimingError &) {
    }
}

void reference()
{
    Accuracy accuracy;
    for (quint64 seed = 1; seed <= 100; ++seed)
        addRun(accuracy, referencePlan(seed));
    std::printf(
        "## Reference case\n\n25 fps (period 20 ppm long), E = 40 ms, 12 firings 10 s apart, "
        "rampup 200 ms, peak SNR 50, 100 seeds\n\n");
    std::printf("| figure | value | target | met? |\n|---|---|---|---|\n");
    std::printf("| first-frame UTC error, rms | %.3f ms | <= 0.5 ms | %s |\n", accuracy.rmsMs(),
                accuracy.rmsMs() <= 0.5 ? "yes" : "NO");
    std::printf("| frame period error, rms | %.2f ppm | <= 2 ppm | %s |\n", accuracy.rmsPpm(),
                accuracy.rmsPpm() <= 2 ? "yes" : "NO");
    std::printf("| reported first-frame sigma, mean | %.3f ms | - | - |\n", accuracy.meanSigmaMs());
    std::printf("| errors within 3 sigma | %d of %d | >= 99 | %s |\n", accuracy.withinThreeSigma,
                accuracy.fitted, accuracy.withinThreeSigma >= 99 ? "yes" : "NO");
    std::printf("| recordings fitted | %d of %d | - | - |\n\n", accuracy.fitted, accuracy.runs);
}

void table(int seeds)
{
    std::printf("## Accuracy table\n\nrms first-frame error in ms over %d seeds (the phase of "
                "the frames random); a dash where no fit could be made in more than half of "
                "them (the flash inside one exposure, or unseen between exposures); in "
                "brackets the share of seeds fitted when not all; a star where fewer than 95%% "
                "of the errors lie within 3 reported sigma\n\n",
                seeds);
    std::printf("| pulse | E ms | SNR 10 | SNR 50 | SNR 200 |\n|---|---|---|---|---|\n");
    for (const int kind : {kSquare, kSinus, kTriangle, kRampUp, kRampDown}) {
        for (const int duration : {20, 100, 200}) {
            for (const double exposure : {0.010, 0.040, 0.100}) {
                std::printf("| %s %d ms | %.0f |", TypeWord(kind).constData(), duration,
                            exposure * 1e3);
                for (const double snr : {10.0, 50.0, 200.0}) {
                    Accuracy accuracy;
                    for (int seed = 1; seed <= seeds; ++seed) {
                        RecordingPlan plan = referencePlan(quint64(seed));
                        plan.waveKind = kind;
                        plan.pulseMs = duration;
                        plan.exposure = exposure;
                        plan.peakSnr = snr;
                        addRun(accuracy, plan);
                    }
                    const char *honest =
                        accuracy.withinThreeSigma >= 0.95 * accuracy.fitted ? "" : "*";
                    if (accuracy.fitted * 2 < accuracy.runs)
                        std::printf(" - |");
                    else if (accuracy.fitted < accuracy.runs)
                        std::printf(" %.3f%s (%d%%) |", accuracy.rmsMs(), honest,
                                    100 * accuracy.fitted / accuracy.runs);
                    else
                        std::printf(" %.3f%s |", accuracy.rmsMs(), honest);
                }
                std::printf("\n");
                std::fflush(stdout);
            }
        }
    }
    std::printf("\n");
}

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void speed()
{
    std::printf("## Speed and memory\n\nFitTiming alone (the curve already read), one core, "
                "rampup 200 ms every 10 s, E 40 ms, SNR 50; median of 5 runs; peak resident "
                "memory after the fits of each length, in increasing order\n\n");
    std::printf("| recording | frames | firings | fit | peak memory |\n|---|---|---|---|---|\n");
    for (const int minutes : {15, 30, 60}) {
        RecordingPlan plan = referencePlan(1);
        plan.rows = minutes * 60 * 25;
        plan.firings = minutes * 6;
        const SyntheticRecording recording = Synthesize(plan);
        const FlashSequence sequence =
            FlashSequenceFromTexts(recording.eventText, recording.pulseText);
        TimingOptions options;
        options.exposureSeconds = plan.exposure;
        options.frameRate = 25;
        options.near = UtcTime::at(recording.firstFrameUtc.seconds, 0.5);
        std::vector<double> times;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            const TimingResult result = FitTiming(recording.curve, sequence, options);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (result.flashesUsed != plan.firings)
                std::printf("(only %d flashes used) ", result.flashesUsed);
        }
        std::sort(times.begin(), times.end());
        std::printf(
            "| %d min | %d | %d | %.0f ms%s | %.1f MB |\n", minutes, plan.rows, plan.firings,
            times[2],
            minutes == 60 ? (times[2] < 1000 ? " (target < 1 s: yes)" : " (target < 1 s: NO)") : "",
            peakKilobytes() / 1024.0);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int seeds = arguments.contains(QStringLiteral("--quick")) ? 5 : 20;
    reference();
    speed();
    std::printf("\n");
    table(seeds);
    return 0;
}
