#include "synthetic_recording.h"

#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "core/timing/pulse_light.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

QByteArray whitePulse(int kind, int duration, QByteArray &name)
{
    name = TypeWord(kind).left(4).toUpper() + QByteArray::number(duration);
    const int level = Luminance(255, 255, 255);
    const ColorValue white = RGBToColor(255, 255, 255);
    std::vector<ColorValue> colours;
    for (const ChartPoint &point : GenerateWave(kind, duration, level, 255, 255, 255, white))
        colours.push_back(point.color);
    return ComposePulseText(name, QByteArray::number(duration), QByteArray::number(level), kind,
                            white, colours);
}

// The light an exposure [from, to] (ms after a firing) collects: each millisecond's sample
// times the part of it the exposure covers.
double exposureLight(const std::vector<int> &levels, double from, double to)
{
    double light = 0;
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

SyntheticRecording Synthesize(const RecordingSpec &spec)
{
    SyntheticRecording recording;
    recording.pulseText = whitePulse(spec.waveKind, spec.pulseMs, recording.pulseName);
    const std::vector<int> levels = PulseLight::fromPulseText(recording.pulseText).levels();
    recording.eventText = ComposeEventText(
        "CAMERA", spec.sequenceStart.date(), spec.sequenceStart.time(), recording.pulseName,
        QByteArray::number(spec.periodSeconds), QByteArray::number(spec.firings));

    // Exposure starts in seconds after the sequence's start; lost and repeated frames move the
    // rows after them.
    std::vector<double> starts;
    int frame = 0;
    for (int row = 0; row < spec.rows; ++row) {
        starts.push_back(spec.firstFrameAfterStart + frame * spec.period);
        frame += 1 + int(std::count(spec.droppedAfter.begin(), spec.droppedAfter.end(), row))
            - int(std::count(spec.doubledAfter.begin(), spec.doubledAfter.end(), row));
    }
    std::vector<double> light(starts.size(), 0.0);
    for (std::size_t row = 0; row < starts.size(); ++row) {
        for (int k = 0; spec.firings == 0 || k < spec.firings; ++k) {
            const double from = (starts[row] - double(k) * spec.periodSeconds) * 1000;
            if (from + spec.exposure * 1000 <= 0)
                break;
            light[row] += exposureLight(levels, from, from + spec.exposure * 1000);
        }
    }
    const double brightest = *std::max_element(light.begin(), light.end());
    recording.gain = brightest > 0 ? spec.peak / brightest : 0;
    recording.noise = spec.peak / spec.peakSnr;
    const double shotPerSignal =
        spec.peak > 0 ? std::pow(spec.shotAtPeak * recording.noise, 2) / spec.peak : 0;

    std::mt19937_64 random(spec.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    const qint64 origin = spec.sequenceStart.toSecsSinceEpoch();
    recording.csv = "# synthetic recording of the LUXORA flashes\n";
    recording.csv += spec.cameraTimes ? "frame,camera_utc,signal\n" : "frame,signal\n";
    for (std::size_t row = 0; row < starts.size(); ++row) {
        const double clean = recording.gain * light[row];
        const double sigma = std::sqrt(recording.noise * recording.noise + shotPerSignal * clean);
        double signal = spec.background + clean + sigma * normal(random);
        if (spec.saturation > 0)
            signal = std::min(signal, spec.saturation);
        recording.csv += QByteArray::number(qulonglong(row)) + ',';
        if (spec.cameraTimes) {
            const double camera = starts[row] + spec.cameraOffset
                + (starts[row] - starts.front()) * spec.cameraDriftPpm * 1e-6;
            recording.csv += UtcText(UtcTime::at(origin, camera)).toLatin1() + ',';
        }
        recording.csv += QByteArray::number(signal, 'f', 3) + '\n';
    }
    recording.curve = ParseLightCurve(
        recording.csv,
        LightCurveColumns {QString(), QString(),
                           spec.cameraTimes ? QStringLiteral("camera_utc") : QString()},
        QStringLiteral("synthetic"));
    recording.firstFrameUtc = UtcTime::at(origin, spec.firstFrameAfterStart);
    recording.period = spec.period;
    return recording;
}
