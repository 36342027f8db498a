#pragma once

#include "core/pulse/waveforms.h"
#include "core/timing/light_curve.h"
#include "core/timing/utc_time.h"

#include <QByteArray>
#include <QDateTime>
#include <vector>

// What a camera filming the device records, to be rendered with noise.
struct RecordingPlan
{
    // The pulse: a generator's curve in a colour, as the pulse window makes it.
    int waveKind = kRampUp;
    int pulseMs = 200;
    int red = 255;
    int green = 255;
    int blue = 255;
    // The sequence: its start (UTC, whole seconds), period and count (0: endless).
    QDateTime sequenceStart = QDateTime(QDate(2026, 3, 20), QTime(21, 0, 0), Qt::UTC);
    int periodSeconds = 10;
    int firings = 12;
    // The camera: the first row's exposure start in seconds after the sequence's start,
    // the frame period, the exposure, and how many rows.
    double firstFrameAfterStart = -2.0137;
    double period = 0.04;
    double exposure = 0.04;
    int rows = 3300;
    // The signal: gain x light + background, with a Gaussian noise of peak / peakSnr and a
    // shot noise whose standard deviation at the peak is shotAtPeak times that.
    double background = 100;
    double peak = 5000;
    double peakSnr = 50;
    double shotAtPeak = 0.5;
    // Rows after which the camera lost a frame (the next row is two periods later), and rows
    // it gave twice (the next row repeats the same period).
    std::vector<int> droppedAfter;
    std::vector<int> doubledAfter;
    // Signals above it are clipped to it.
    double saturation = 0;
    // Camera times: each row's exposure start plus an offset, on a clock running fast by
    // driftPpm; written as ISO 8601 to the microsecond.
    bool cameraTimes = false;
    double cameraOffset = 0.035;
    double cameraDriftPpm = 12;
    quint64 seed = 1;
};

struct SyntheticRecording
{
    QByteArray pulseName;
    QByteArray pulseText;
    QByteArray eventText;
    // The curve as a CSV text, and as read back.
    QByteArray csv;
    LightCurve curve;
    // The truth.
    UtcTime firstFrameUtc;
    double period = 0;
    double gain = 0;
    double noise = 0;

    // How far a fitted first frame lies from the truth, in seconds.
    [[nodiscard]] double errorOf(const UtcTime &firstFrame) const
    {
        return firstFrame.since(firstFrameUtc.seconds) - firstFrameUtc.fraction;
    }
};

// Renders the recording; the light of each exposure is summed sample by sample over the
// milliseconds it overlaps, from the samples' colour components, independently of the timing
// library's model.
SyntheticRecording Synthesize(const RecordingPlan &plan);
