// The camera timing's figures: its accuracy against synthetic recordings (the reference case
// over 100 seeds, then the identifiability table: error against the Cramér-Rao bound, refusals
// and confident wrong answers per cell) and the speed and memory of a fit of one hour at 25
// frames a second. Prints markdown tables.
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

// Totals for one batch of seeds. runs counts every attempt and fitted only those where FitTiming
// did not throw; every mean and rms divides by fitted.
struct Accuracy
{
    int runs = 0;
    int fitted = 0;
    int withinThreeSigma = 0;
    double squaredError = 0;
    // Sum of squared relative period errors. For example, a fitted 0.04000088 s against the true
    // 0.0400008 s gives 2e-6, shown as 2 ppm.
    double squaredPeriodError = 0;
    double sigma = 0;

    // Error sums are in seconds, so ×1e3 gives ms; zero fitted gives NaN.
    double rmsMs() const { return fitted ? std::sqrt(squaredError / fitted) * 1e3 : NAN; }
    double rmsPpm() const { return fitted ? std::sqrt(squaredPeriodError / fitted) * 1e6 : NAN; }
    double meanSigmaMs() const { return fitted ? sigma / fitted * 1e3 : NAN; }
};

// The camera's period a little off its nominal 25 frames a second, and the first frame's
// phase anywhere within a frame: what a real camera does.
RecordingPlan referencePlan(quint64 seed)
{
    // One draw from the seeded generator places the first frame between 2 and 2.04 s before the
    // start.
    std::mt19937_64 random(seed * 7919);
    RecordingPlan plan;
    plan.seed = seed;
    // 0.04 × (1 + 20e-6) = 0.0400008 s, so 3200 rows last about 128 s.
    plan.period = 0.04 * (1 + 20e-6);
    plan.firstFrameAfterStart = -2 - std::uniform_real_distribution<double>(0, 0.04)(random);
    plan.rows = 3200;
    return plan;
}

void addRun(Accuracy &accuracy, const RecordingPlan &plan)
{
    // runs is counted before the fit, so a TimingError, which is swallowed, shows only as runs
    // being above fitted.
    ++accuracy.runs;
    const SyntheticRecording recording = Synthesize(plan);
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    TimingOptions options;
    options.exposureSeconds = plan.exposure;
    options.frameRate = 25;
    // The hint is the true first-frame second with 0.5 as its offset argument.
    options.near = UtcTime::at(recording.firstFrameUtc.seconds, 0.5);
    try {
        const TimingResult result = FitTiming(recording.curve, sequence, options);
        const double error = recording.errorOf(result.firstFrameUtc);
        ++accuracy.fitted;
        accuracy.squaredError += error * error;
        accuracy.squaredPeriodError += std::pow(result.period / plan.period - 1, 2);
        accuracy.sigma += result.firstFrameSigma;
        // The bool adds as 0 or 1.
        accuracy.withinThreeSigma += std::abs(error) <= 3 * result.firstFrameSigma;
    } catch (const TimingError &) {
    }
}

void reference()
{
    Accuracy accuracy;
    // withinThreeSigma counts only fitted seeds, so the >= 99 target also fails when two or more
    // of the 100 seeds are refused.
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

// One cell of the identifiability table: a camera and a pulse, and what is given wrong.
struct Cell
{
    const char *name;
    int wave;
    int pulseMs;
    double fps;
    double exposureMs;
    int firings;
    double snr;
    // The frame rate given exactly (the same phase at every firing) or 137 ppm off.
    bool commensurate;
    // How far the --near given is off, in seconds, and whether camera times 6 s off are given.
    double nearOffSeconds;
    bool cameraTimes;
    // Flash colour, white unless a cell lists all three: the blue cell gives 0, 0, 255 and the dim
    // one 20, 20, 20.
    int red = 255;
    int green = 255;
    int blue = 255;
};

// Totals per cell; the within, wrong and warned counts only count fitted seeds.
struct CellFigures
{
    int runs = 0;
    int fitted = 0;
    int withinOne = 0;
    int withinThree = 0;
    int confidentWrong = 0;
    int warned = 0;
    double squaredError = 0;
    double squaredBound = 0;
};

void runCell(CellFigures &figures, const Cell &cell, quint64 seed)
{
    // Uses a different multiplier from referencePlan's 7919, so a cell's seed does not repeat the
    // reference case's draws.
    std::mt19937_64 random(seed * 104729);
    RecordingPlan plan;
    plan.seed = seed;
    plan.waveKind = cell.wave;
    plan.pulseMs = cell.pulseMs;
    // Commensurate cells use exactly 1/fps and the others stretch it by 137 ppm. For example, 25
    // fps gives 0.04 × 1.000137 = 0.04000548 s.
    plan.period = (1 / cell.fps) * (cell.commensurate ? 1 : 1 + 137e-6);
    plan.exposure = cell.exposureMs / 1000;
    plan.firings = cell.firings;
    plan.peakSnr = cell.snr;
    plan.red = cell.red;
    plan.green = cell.green;
    plan.blue = cell.blue;
    // The phase draw spans one actual period rather than a fixed 0.04 s, so cells at any frame
    // rate get any phase.
    plan.firstFrameAfterStart = -2 - std::uniform_real_distribution<double>(0, plan.period)(random);
    // Enough rows for the firings 10 s apart plus 2 s. For example, 12 firings at exactly 25 fps
    // give 122 / 0.04 = 3050 rows; at 137 ppm off that is 3049.58, rounded up to 3050.
    plan.rows = int(std::ceil((cell.firings * 10 + 2) / plan.period));
    plan.cameraTimes = cell.cameraTimes;
    // Set in every cell; this is the 6 s offset that the camera-clock cell's times carry.
    plan.cameraOffset = 6.035;
    ++figures.runs;
    const SyntheticRecording recording = Synthesize(plan);
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    TimingOptions options;
    options.exposureSeconds = plan.exposure;
    options.frameRate = cell.fps;
    // With camera times the fit gets no near hint, and options.near keeps its default.
    if (!cell.cameraTimes)
        options.near = UtcTime::at(recording.firstFrameUtc.seconds, cell.nearOffSeconds);
    try {
        const TimingResult result = FitTiming(recording.curve, sequence, options);
        const double error = recording.errorOf(result.firstFrameUtc);
        // The pull: |error| over the reported sigma; above 5 it counts as a confident wrong
        // answer.
        const double pull = std::abs(error) / result.firstFrameSigma;
        ++figures.fitted;
        figures.squaredError += error * error;
        figures.squaredBound += result.firstFrameBound * result.firstFrameBound;
        figures.withinOne += pull <= 1;
        figures.withinThree += pull <= 3;
        figures.confidentWrong += pull > 5;
        // Counts every fit that flagged a poor goodness of fit, whether or not its error was
        // large.
        figures.warned += result.fit.poor();
    } catch (const TimingError &) {
    }
}

// Where the recording fixes the time the error must sit at the bound; elsewhere a time is
// refused or its sigma covers the error: no error above 5 sigma anywhere.
void identifiability(int seeds)
{
    // Initialisers follow the field order: name, wave, pulseMs, fps, exposureMs, firings, snr,
    // commensurate, nearOffSeconds, cameraTimes, then the optional red, green and blue. The --near
    // cells are 6.5 and -9.5 s off; the camera-clock cell gives 0, since near is not set there.
    const Cell cells[] = {
        {"rampup 200 ms, 25 fps, E 40, 12 flashes, SNR 50", kRampUp, 200, 25, 40, 12, 50, false,
         0.5, false},
        {"sinus 100 ms, 25 fps, E 20, 12 flashes, SNR 10", kSinus, 100, 25, 20, 12, 10, false, 0.5,
         false},
        {"triangle 200 ms, 50 fps, E 10, 6 flashes, SNR 50", kTriangle, 200, 50, 10, 6, 50, false,
         0.5, false},
        {"square 200 ms, 25 fps, E 40, 12 flashes, SNR 50", kSquare, 200, 25, 40, 12, 50, false,
         0.5, false},
        {"rampdown 100 ms, 100 fps, E 10, 3 flashes, SNR 20", kRampDown, 100, 100, 10, 3, 20, false,
         0.5, false},
        {"rampup 200 ms, 30 fps, E 33, 12 flashes, SNR 10", kRampUp, 200, 30, 33, 12, 10, true, 0.5,
         false},
        {"blue rampup 200 ms, 25 fps, E 40, 12 flashes, SNR 50", kRampUp, 200, 25, 40, 12, 50,
         false, 0.5, false, 0, 0, 255},
        {"dim sinus 200 ms, 25 fps, E 40, 12 flashes, SNR 30", kSinus, 200, 25, 40, 12, 30, false,
         0.5, false, 20, 20, 20},
        {"rampup 20 ms, 50 fps, E 16.7, 12 flashes, SNR 50", kRampUp, 20, 50, 16.7, 12, 50, true,
         0.5, false},
        {"square 50 ms, 50 fps, E 16.7, 12 flashes, SNR 50", kSquare, 50, 50, 16.7, 12, 50, true,
         0.5, false},
        {"rampup 20 ms, 30 fps, E 16.7, 12 flashes, SNR 50", kRampUp, 20, 30, 16.7, 12, 50, true,
         0.5, false},
        {"square 50 ms, 30 fps, E 16.7, 12 flashes, SNR 50", kSquare, 50, 30, 16.7, 12, 50, true,
         0.5, false},
        {"rampup 200 ms, 100 fps, E 5, 12 flashes, SNR 50", kRampUp, 200, 100, 5, 12, 50, false,
         0.5, false},
        {"--near 6 s off", kRampUp, 200, 25, 40, 12, 50, false, 6.5, false},
        {"--near 10 s off", kRampUp, 200, 25, 40, 12, 50, false, -9.5, false},
        {"camera clock 6 s off", kRampUp, 200, 25, 40, 12, 50, false, 0, true},
    };
    std::printf("## Identifiability table\n\n%d seeds a cell, the first frame's phase random; "
                "frame rates 137 ppm off their nominal value unless the phase repeats at every "
                "firing. error/bound: rms error over rms Cramer-Rao bound of the fitted seeds; "
                "wrong: |error| above 5 reported sigma; warned: the goodness-of-fit warning\n\n",
                seeds);
    std::printf("| cell | fitted | rms error ms | rms bound ms | error/bound | within 1 sigma | "
                "within 3 sigma | wrong | warned |\n|---|---|---|---|---|---|---|---|---|\n");
    int wrong = 0;
    for (const Cell &cell : cells) {
        CellFigures figures;
        for (int seed = 1; seed <= seeds; ++seed)
            runCell(figures, cell, quint64(seed));
        wrong += figures.confidentWrong;
        // Dividing by at least 1 avoids 0/0 when every seed was refused; the rms columns then show
        // 0 and error/bound shows NaN. Percentages are of fitted seeds, not of runs.
        const double n = std::max(figures.fitted, 1);
        const double rmsError = std::sqrt(figures.squaredError / n) * 1e3;
        const double rmsBound = std::sqrt(figures.squaredBound / n) * 1e3;
        std::printf("| %s | %d of %d | %.3f | %.3f | %.2f | %.0f%% | %.1f%% | %d | %d |\n",
                    cell.name, figures.fitted, figures.runs, rmsError, rmsBound,
                    rmsBound > 0 ? rmsError / rmsBound : NAN, 100 * figures.withinOne / n,
                    100 * figures.withinThree / n, figures.confidentWrong, figures.warned);
        // Flushed per cell, so each row appears as soon as its cell ends.
        std::fflush(stdout);
    }
    std::printf("\nConfident wrong answers (|error| > 5 sigma) over every cell: %d\n\n", wrong);
}

// ru_maxrss is the process's peak resident size so far, in kilobytes on Linux. It never decreases,
// so each row shows the peak up to that length.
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
        // The seed-1 reference plan stretched to each length. 15 minutes gives 15×60×25 = 22500
        // rows and 90 firings, one every 10 s; 60 minutes gives 90000 rows and 360 firings.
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
            // Only FitTiming is timed; the recording and sequence are built once, outside the five
            // runs.
            times.push_back(timer.nsecsElapsed() / 1e6);
            // A flash-count mismatch is printed in front of the row and does not stop the run.
            if (result.flashesUsed != plan.firings)
                std::printf("(only %d flashes used) ", result.flashesUsed);
        }
        // After sorting, times[2] is the median of the five runs.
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
    // --quick cuts only the identifiability table to 20 seeds a cell; the reference case always
    // runs 100 seeds, and speed is unchanged.
    const int seeds = arguments.contains(QStringLiteral("--quick")) ? 20 : 200;
    reference();
    speed();
    std::printf("\n");
    // Runs last, so the peak-memory figures printed by speed do not include the table's fits,
    // though they do include the reference case.
    identifiability(seeds);
    return 0;
}
