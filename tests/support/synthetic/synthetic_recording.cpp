/*
 * Builds a SyntheticRecording from a RecordingPlan. Synthesize makes the pulse with the program's
 * generator and composer, then reads it back as light per millisecond. Next it places each row's
 * exposure, shifted by dropped and doubled frames, and sums the light that every firing so far
 * puts into it. That light is scaled so the brightest row reaches plan.peak, then gets background,
 * Gaussian and shot noise, optional clipping and optional camera times. The result is written as
 * CSV and parsed back into the curve.
 */
#include "synthetic_recording.h"

#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

QByteArray colourPulse(const RecordingPlan &plan, QByteArray &name)
{
    const int kind = plan.waveKind;
    // The name is the type word's first four letters upper-cased, followed by the duration: the
    // word "rampup" at 200 ms gives RAMP200.
    name = TypeWord(kind).left(4).toUpper() + QByteArray::number(plan.pulseMs);
    const int level = Luminance(plan.red, plan.green, plan.blue);
    const ColorValue colour = RGBToColor(plan.red, plan.green, plan.blue);
    std::vector<ColorValue> colours;
    for (const ChartPoint &point :
         GenerateWave(kind, plan.pulseMs, level, plan.red, plan.green, plan.blue, colour))
        colours.push_back(point.color);
    return ComposePulseText(name, QByteArray::number(plan.pulseMs), QByteArray::number(level), kind,
                            colour, colours);
}

// Each millisecond's light from its sample's components: what the camera sees.
std::vector<double> sampleLight(const QByteArray &pulseText)
{
    PulseReading reading;
    // The text is parsed back, so the light follows the components exactly as they were written.
    ParsePulseText(pulseText, reading);
    std::vector<double> light;
    for (int i = 0; i < reading.duration; ++i) {
        const auto k = std::size_t(i);
        // Luma weights applied to each sample's parsed components, not the program's Luminance.
        light.push_back(0.2126 * reading.red[k] + 0.7152 * reading.green[k]
                        + 0.0722 * reading.blue[k]);
    }
    return light;
}

// The light an exposure [from, to] (ms after a firing) collects: each millisecond's sample
// times the part of it the exposure covers.
double exposureLight(const std::vector<double> &levels, double from, double to)
{
    double light = 0;
    // Only milliseconds inside the pulse count. An exposure from 10.5 to 50.5 takes half of ms 10,
    // all of ms 11 to 49, and half of ms 50.
    const int first = std::max(0, int(std::floor(from)));
    const int last = std::min(int(levels.size()) - 1, int(std::ceil(to)));
    for (int k = first; k <= last; ++k) {
        const double overlap = std::min(to, k + 1.0) - std::max(from, double(k));
        if (overlap > 0)
            light += levels[std::size_t(k)] * overlap;
    }
    return light;
}

} // namespace

SyntheticRecording Synthesize(const RecordingPlan &plan)
{
    SyntheticRecording recording;
    recording.pulseText = colourPulse(plan, recording.pulseName);
    const std::vector<double> levels = sampleLight(recording.pulseText);
    recording.eventText = ComposeEventText(
        "CAMERA", plan.sequenceStart.date(), plan.sequenceStart.time(), recording.pulseName,
        QByteArray::number(plan.periodSeconds), QByteArray::number(plan.firings));

    // Exposure starts in seconds after the sequence's start; lost and repeated frames move the
    // rows after them.
    std::vector<double> starts;
    int frame = 0;
    for (int row = 0; row < plan.rows; ++row) {
        // Rows turn into camera frames here: with droppedAfter 5, row 6 starts at frame 7, one
        // period late.
        starts.push_back(plan.firstFrameAfterStart + frame * plan.period);
        frame += 1 + int(std::count(plan.droppedAfter.begin(), plan.droppedAfter.end(), row))
            - int(std::count(plan.doubledAfter.begin(), plan.doubledAfter.end(), row));
    }
    std::vector<double> light(starts.size(), 0.0);
    for (std::size_t row = 0; row < starts.size(); ++row) {
        // Firing k begins k periods after the start. Once an exposure ends before firing k, every
        // later firing is later still, so the loop breaks; with firings 0 only that break ends it.
        for (int k = 0; plan.firings == 0 || k < plan.firings; ++k) {
            const double from = (starts[row] - double(k) * plan.periodSeconds) * 1000;
            if (from + plan.exposure * 1000 <= 0)
                break;
            light[row] += exposureLight(levels, from, from + plan.exposure * 1000);
        }
    }
    const double brightest = *std::max_element(light.begin(), light.end());
    // The gain brings the brightest row to peak. When no row gets light, the gain is 0 and every
    // row is background plus noise.
    recording.gain = brightest > 0 ? plan.peak / brightest : 0;
    recording.noise = plan.peak / plan.peakSnr;
    const double shotPerSignal =
        plan.peak > 0 ? std::pow(plan.shotAtPeak * recording.noise, 2) / plan.peak : 0;

    std::mt19937_64 random(plan.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    const qint64 origin = plan.sequenceStart.toSecsSinceEpoch();
    recording.csv = "# synthetic recording of the LUXORA flashes\n";
    recording.csv += plan.cameraTimes ? "frame,camera_utc,signal\n" : "frame,signal\n";
    for (std::size_t row = 0; row < starts.size(); ++row) {
        const double clean = recording.gain * light[row];
        const double sigma = std::sqrt(recording.noise * recording.noise + shotPerSignal * clean);
        double signal = plan.background + clean + sigma * normal(random);
        if (plan.saturation > 0)
            signal = std::min(signal, plan.saturation);
        recording.csv += QByteArray::number(qulonglong(row)) + ',';
        if (plan.cameraTimes) {
            // Camera time is the offset plus a drift that grows with time since the first row: 12
            // ppm over 100 s adds 1.2 ms.
            const double camera = starts[row] + plan.cameraOffset
                + (starts[row] - starts.front()) * plan.cameraDriftPpm * 1e-6;
            recording.csv += UtcText(UtcTime::at(origin, camera)).toLatin1() + ',';
        }
        recording.csv += QByteArray::number(signal, 'f', 3) + '\n';
    }
    // The curve is read back from the CSV, so its values keep the three decimals and the times as
    // written.
    recording.curve = ParseLightCurve(
        recording.csv,
        LightCurveColumns {QString(), QString(),
                           plan.cameraTimes ? QStringLiteral("camera_utc") : QString()},
        QStringLiteral("synthetic"));
    recording.firstFrameUtc = UtcTime::at(origin, plan.firstFrameAfterStart);
    recording.period = plan.period;
    return recording;
}
