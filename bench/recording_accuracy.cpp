// The timing's accuracy through each recording reader: synthetic recordings filmed into a SER
// (with its trailer), a FITS cube and an FFV1 video, each fitted from its spot and compared
// with the same light curve fitted directly. Prints, per source, the first frame's rms error
// over its rms Cramer-Rao bound and the rms of error / reported sigma over the seeds, and the
// rms error of the SER's camera offset.
#include "core/recording/recording_reader.h"
#include "core/timing/flash_sequence.h"
#include "core/timing/timing_solver.h"
#include "synthetic_frames.h"
#include "synthetic_video.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Sums squares per recording source over the seeds it fitted, so each rms is the square root of a
// sum over fitted. A source whose read or fit threw for a seed gets no add, and its fitted count
// then falls below the seed count printed beside it.
struct Figure
{
    const char *source;
    int fitted = 0;
    double squaredError = 0;
    double squaredBound = 0;
    double squaredRatio = 0;
    double worstRatio = 0;

    // Error and bound are in seconds, and the table multiplies by 1e3 for ms. Error/sigma is the
    // pull, whose rms is near 1 when the reported sigma matches the real scatter.
    void add(double error, double bound, double sigma)
    {
        ++fitted;
        squaredError += error * error;
        squaredBound += bound * bound;
        squaredRatio += (error / sigma) * (error / sigma);
        worstRatio = std::max(worstRatio, std::abs(error / sigma));
    }
    // With no fitted seed the rms is NaN, which printf shows as nan instead of dividing by zero;
    // the error/bound column is then NaN too.
    [[nodiscard]] double rms(double squares) const
    {
        return fitted ? std::sqrt(squares / fitted) : NAN;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric, zero or negative argument gives atoi 0 or less, which is raised to one seed.
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir folder;
    Figure figures[] = {{"light curve"}, {"SER"}, {"FITS cube"}, {"FFV1 video"}};
    double offsetSquares = 0;
    int offsets = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Uses the same generator seeding and draws as timing_bench's referencePlan. The first
        // frame falls between 2 and 2.04 s before the start, any phase within a nominal frame.
        std::mt19937_64 random(quint64(seed) * 7919);
        RecordingPlan plan;
        plan.seed = quint64(seed);
        // 0.04 × (1 + 20e-6) = 0.0400008 s, so 3200 rows span about 128 s.
        plan.period = 0.04 * (1 + 20e-6);
        plan.firstFrameAfterStart = -2 - std::uniform_real_distribution<double>(0, 0.04)(random);
        plan.rows = 3200;
        plan.cameraTimes = true;
        const SyntheticRecording recording = Synthesize(plan);
        const FlashSequence sequence =
            FlashSequenceFromTexts(recording.eventText, recording.pulseText);
        FramePlan frames;
        frames.pixelDepth = 16;
        frames.seed = quint64(seed);
        // The three paths are reused each seed, so every seed overwrites the previous seed's
        // files.
        const QString ser = folder.filePath(QStringLiteral("r.ser"));
        const QString cube = folder.filePath(QStringLiteral("r.fits"));
        const QString video = folder.filePath(QStringLiteral("r.mkv"));
        // Only the SER write reports failure. A failed cube or video write shows up later as a
        // LuxoraError from ReadRecording for that source, which is printed and not counted.
        if (!WriteSyntheticSer(ser, recording, frames))
            return 1;
        // Removing the cube first means a failed write makes the read fail, instead of fitting the
        // previous seed's cube.
        QFile::remove(cube);
        WriteSyntheticFitsCube(cube, recording, frames);
        WriteSyntheticVideo(video, recording, frames, VideoPlan());
        TimingOptions options;
        options.exposureSeconds = plan.exposure;
        // The hint is the true first-frame second with 0.5 as its second argument, like
        // timing_bench's cells with nearOffSeconds 0.5.
        options.near = UtcTime::at(recording.firstFrameUtc.seconds, 0.5);
        const QString sources[] = {QString(), ser, cube, video};
        for (int s = 0; s < 4; ++s) {
            try {
                // Source 0 skips reading, so its row shows the fit alone and the other rows show
                // what each reader adds to it.
                const LightCurve curve = s == 0
                    ? recording.curve
                    : ReadRecording(sources[s], {frames.spot, false, FieldOrder::None}).curve;
                const TimingResult result = FitTiming(curve, sequence, options);
                const double error = recording.errorOf(result.firstFrameUtc);
                figures[s].add(error, result.firstFrameBound, result.firstFrameSigma);
                // Only the SER source is checked for a camera offset, and only when the fit
                // returns one, so offsets can end below the seed count.
                if (s == 1 && result.cameraOffset) {
                    // The camera's clock: 35 ms late at the first frame, 12 ppm fast; the fit
                    // gives the median over the frames.
                    std::vector<double> truth;
                    // Row r's true offset grows linearly: row × period gives seconds since the
                    // first frame, and the drift in ppm scales that.
                    for (int row = 0; row < plan.rows; ++row)
                        truth.push_back(plan.cameraOffset
                                        + row * plan.period * plan.cameraDriftPpm * 1e-6);
                    // nth_element places the median at index size/2, 1600 of 3200, without a full
                    // sort; for an even count that is the upper middle value.
                    std::nth_element(truth.begin(), truth.begin() + long(truth.size() / 2),
                                     truth.end());
                    const double offsetError = *result.cameraOffset - truth[truth.size() / 2];
                    offsetSquares += offsetError * offsetError;
                    ++offsets;
                }
            } catch (const LuxoraError &error) {
                // A thrown read or fit is reported for that seed and source, and the loop goes on
                // to the next source.
                std::fprintf(stderr, "seed %d, %s: %s\n", seed, figures[s].source, error.what());
            }
        }
    }
    std::printf("| source | fitted | rms error ms | rms bound ms | error/bound | rms error/sigma | "
                "worst |error|/sigma |\n|---|---|---|---|---|---|---|\n");
    for (const Figure &figure : figures)
        std::printf("| %s | %d of %d | %.3f | %.3f | %.2f | %.2f | %.2f |\n", figure.source,
                    figure.fitted, seeds, figure.rms(figure.squaredError) * 1e3,
                    figure.rms(figure.squaredBound) * 1e3,
                    figure.rms(figure.squaredError) / figure.rms(figure.squaredBound),
                    figure.rms(figure.squaredRatio), figure.worstRatio);
    // Prints NaN when no seed returned an offset.
    std::printf("\nSER camera offset: rms error %.3f ms over %d seeds\n",
                offsets ? std::sqrt(offsetSquares / offsets) * 1e3 : NAN, offsets);
    return 0;
}
