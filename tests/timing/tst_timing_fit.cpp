// The fit against synthetic recordings: its error against the truth, the honesty of its
// uncertainty, dropped and doubled frames, saturation, stray flashes, the camera's clock, the
// reasons it gives when no fit can be made, and its cancellation.
#include "core/timing/flash_sequence.h"
#include "core/timing/timing_solver.h"
#include "synthetic_recording.h"

#include <QTest>
#include <cmath>

namespace {

struct Fitted
{
    SyntheticRecording recording;
    TimingResult result;
    // First-frame error in seconds and period error relative.
    double error = 0;
    double periodError = 0;
};

TimingOptions optionsFor(const RecordingPlan &plan, const SyntheticRecording &recording)
{
    TimingOptions options;
    options.exposureSeconds = plan.exposure;
    options.frameRate = 1 / plan.period;
    if (!plan.cameraTimes)
        options.near = UtcTime::at(recording.firstFrameUtc.seconds, 0.7);
    return options;
}

Fitted fitted(const RecordingPlan &plan, const TimingControl &control = {})
{
    Fitted out;
    out.recording = Synthesize(plan);
    const FlashSequence sequence =
        FlashSequenceFromTexts(out.recording.eventText, out.recording.pulseText);
    out.result = FitTiming(out.recording.curve, sequence, optionsFor(plan, out.recording), control);
    const UtcTime &truth = out.recording.firstFrameUtc;
    out.error = out.result.firstFrameUtc.since(truth.seconds) - truth.fraction;
    out.periodError = out.result.period / plan.period - 1;
    return out;
}

QString errorLine(const char *what, const Fitted &fit)
{
    return QStringLiteral("%1: error %2 ms, sigma %3 ms, period %4 ppm +- %5 ppm")
        .arg(QString::fromLatin1(what))
        .arg(fit.error * 1e3, 0, 'f', 4)
        .arg(fit.result.firstFrameSigma * 1e3, 0, 'f', 4)
        .arg(fit.periodError * 1e6, 0, 'f', 3)
        .arg(fit.result.periodSigma.value_or(0) / fit.result.period * 1e6, 0, 'f', 3);
}

} // namespace

class TimingFitTest : public QObject
{
    Q_OBJECT
private slots:
    void errorWithinItsUncertainty_data();
    void errorWithinItsUncertainty();
    void uncertaintyIsHonestOverAHundredSeeds();
    void droppedAndDoubledFramesAreFoundAndCounted_data();
    void droppedAndDoubledFramesAreFoundAndCounted();
    void cameraTimesGiveTheClockOffsetAndDrift();
    void saturatedFramesAreLeftOut();
    void aStrayFlashMatchesNoFiring();
    void noFitGivesItsReason_data();
    void noFitGivesItsReason();
    void cancelStopsTheFitAndProgressRises();
};

// The fit's error against the truth, tabled over pulses, exposures and noise.
void TimingFitTest::errorWithinItsUncertainty_data()
{
    QTest::addColumn<int>("wave");
    QTest::addColumn<int>("pulseMs");
    QTest::addColumn<double>("exposureMs");
    QTest::addColumn<double>("snr");
    QTest::addColumn<double>("sigmaBoundMs");
    QTest::addColumn<double>("firstFrame"); // s after the sequence's start
    QTest::newRow("rampup 200 ms, E 40, SNR 50")
        << int(kRampUp) << 200 << 40.0 << 50.0 << 0.5 << -2.0137;
    QTest::newRow("rampdown 100 ms, E 40, SNR 50")
        << int(kRampDown) << 100 << 40.0 << 50.0 << 0.5 << -2.0137;
    QTest::newRow("sinus 200 ms, E 10, SNR 200")
        << int(kSinus) << 200 << 10.0 << 200.0 << 0.2 << -2.0137;
    QTest::newRow("triangle 100 ms, E 20, SNR 10")
        << int(kTriangle) << 100 << 20.0 << 10.0 << 5.0 << -2.0137;
    QTest::newRow("square 200 ms, E 40, SNR 50")
        << int(kSquare) << 200 << 40.0 << 50.0 << 0.5 << -2.0137;
    // Frames change 10 ms after each firing: two frames share the square's light.
    QTest::newRow("square 20 ms, E 40, SNR 50")
        << int(kSquare) << 20 << 40.0 << 50.0 << 1.0 << -2.030;
}

void TimingFitTest::errorWithinItsUncertainty()
{
    QFETCH(int, wave);
    QFETCH(int, pulseMs);
    QFETCH(double, exposureMs);
    QFETCH(double, snr);
    QFETCH(double, sigmaBoundMs);
    QFETCH(double, firstFrame);
    RecordingPlan plan;
    plan.firstFrameAfterStart = firstFrame;
    plan.waveKind = wave;
    plan.pulseMs = pulseMs;
    plan.exposure = exposureMs / 1000;
    plan.peakSnr = snr;
    plan.period = 0.0400003;
    plan.seed = 7;
    const Fitted fit = fitted(plan);
    qInfo().noquote() << errorLine(QTest::currentDataTag(), fit);
    QCOMPARE(fit.result.flashesUsed, 12);
    QVERIFY(fit.result.slips.empty());
    QVERIFY2(std::abs(fit.error) <= 3 * fit.result.firstFrameSigma, qPrintable(errorLine("", fit)));
    QVERIFY2(fit.result.firstFrameSigma * 1e3 < sigmaBoundMs, qPrintable(errorLine("", fit)));
    QVERIFY(std::abs(fit.result.period - plan.period) <= 3 * *fit.result.periodSigma);
    // The residuals are the noise the recording was made with.
    QVERIFY(std::abs(fit.result.residualRms / fit.recording.noise - 1) < 0.1);
}

// At least 99 of 100 errors within 3 sigma, and about two thirds within 1 sigma: a sigma too
// wide is as wrong as one too narrow.
void TimingFitTest::uncertaintyIsHonestOverAHundredSeeds()
{
    int withinThree = 0;
    int withinOne = 0;
    int periodWithinThree = 0;
    for (quint64 seed = 1; seed <= 100; ++seed) {
        RecordingPlan plan;
        plan.seed = seed;
        plan.rows = 3000;
        plan.firstFrameAfterStart = -1.9 - 0.0004 * double(seed);
        const Fitted fit = fitted(plan);
        const double pulls = std::abs(fit.error) / fit.result.firstFrameSigma;
        withinThree += pulls <= 3;
        withinOne += pulls <= 1;
        periodWithinThree +=
            std::abs(fit.result.period - plan.period) <= 3 * *fit.result.periodSigma;
    }
    qInfo() << "within 1 sigma" << withinOne << "within 3 sigma" << withinThree
            << "period within 3 sigma" << periodWithinThree;
    QVERIFY(withinThree >= 99);
    QVERIFY(periodWithinThree >= 99);
    QVERIFY2(withinOne >= 55 && withinOne <= 85, qPrintable(QString::number(withinOne)));
}

void TimingFitTest::droppedAndDoubledFramesAreFoundAndCounted_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<bool>("cameraTimes");
    QTest::newRow("dropped") << true << false;
    QTest::newRow("doubled") << false << false;
    QTest::newRow("dropped, camera times") << true << true;
}

void TimingFitTest::droppedAndDoubledFramesAreFoundAndCounted()
{
    QFETCH(bool, dropped);
    QFETCH(bool, cameraTimes);
    RecordingPlan plan;
    plan.cameraTimes = cameraTimes;
    (dropped ? plan.droppedAfter : plan.doubledAfter).push_back(1600);
    const Fitted fit = fitted(plan);
    QCOMPARE(fit.result.slips.size(), std::size_t(1));
    const FrameSlip slip = fit.result.slips.front();
    QCOMPARE(slip.frames, dropped ? 1 : -1);
    QVERIFY2(slip.earliestRow <= 1601 && slip.row >= 1601,
             qPrintable(QStringLiteral("%1 %2").arg(slip.earliestRow).arg(slip.row)));
    if (cameraTimes)
        QCOMPARE(slip.row, 1601);
    QVERIFY2(std::abs(fit.error) <= 3 * fit.result.firstFrameSigma, qPrintable(errorLine("", fit)));
    // Rows after the slip are timed by their true frame.
    const double last = fit.result.rowUtc(plan.rows - 1).since(fit.recording.firstFrameUtc.seconds)
        - fit.recording.firstFrameUtc.fraction;
    QVERIFY(std::abs(last - (plan.rows - 1 + (dropped ? 1 : -1)) * plan.period) < 1e-3);
}

void TimingFitTest::cameraTimesGiveTheClockOffsetAndDrift()
{
    RecordingPlan plan;
    plan.cameraTimes = true;
    const Fitted fit = fitted(plan);
    QVERIFY(fit.result.cameraOffset && fit.result.cameraDrift);
    // The clock is 35 ms late at the first frame and 12 ppm fast: its median offset is that of
    // the middle frame.
    const double middle =
        plan.cameraOffset + plan.rows / 2 * plan.period * plan.cameraDriftPpm * 1e-6;
    QVERIFY2(std::abs(*fit.result.cameraOffset - middle) < 1e-3,
             qPrintable(QString::number(*fit.result.cameraOffset)));
    QVERIFY2(std::abs(*fit.result.cameraDrift * 1e6 - plan.cameraDriftPpm) < 1,
             qPrintable(QString::number(*fit.result.cameraDrift * 1e6)));
    QVERIFY(std::abs(fit.error) <= 3 * fit.result.firstFrameSigma);
}

void TimingFitTest::saturatedFramesAreLeftOut()
{
    RecordingPlan plan;
    plan.saturation = plan.background + 0.6 * plan.peak;
    const Fitted fit = fitted(plan);
    QVERIFY(fit.result.saturatedFrames >= 12);
    QCOMPARE(fit.result.saturationLevel.value_or(0), plan.saturation);
    QVERIFY(std::isnan(fit.result.residual[std::size_t(fit.result.flashes[0].found.peakRow)]));
    QVERIFY2(std::abs(fit.error) <= 3 * fit.result.firstFrameSigma, qPrintable(errorLine("", fit)));
    QVERIFY(std::abs(fit.result.residualRms / fit.recording.noise - 1) < 0.1);
}

void TimingFitTest::aStrayFlashMatchesNoFiring()
{
    RecordingPlan plan;
    SyntheticRecording recording = Synthesize(plan);
    // A car's lights 5 s from any firing, three frames bright.
    for (int row = 1925; row < 1928; ++row)
        recording.curve.signal[std::size_t(row)] += 3000;
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    const TimingResult result = FitTiming(recording.curve, sequence, optionsFor(plan, recording));
    QCOMPARE(result.flashesUsed, 12);
    QCOMPARE(result.unmatchedFlashes(), 1);
    QVERIFY(std::isnan(result.residual[1926]));
    const double error = result.firstFrameUtc.since(recording.firstFrameUtc.seconds)
        - recording.firstFrameUtc.fraction;
    QVERIFY(std::abs(error) <= 3 * result.firstFrameSigma);
}

void TimingFitTest::noFitGivesItsReason_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("words");
    QTest::newRow("flat curve") << "flat" << int(TimingError::Reason::NoFlash) << "no flash found";
    QTest::newRow("a day later") << "day" << int(TimingError::Reason::NoFiringNear)
                                 << "no firing near";
    QTest::newRow("five rows") << "short" << int(TimingError::Reason::TooFewFrames)
                               << "too few frames";
    QTest::newRow("no time") << "untimed" << int(TimingError::Reason::NoTimeReference)
                             << "nothing tells when";
    QTest::newRow("short square inside frames")
        << "inside" << int(TimingError::Reason::NotFixed) << "do not fix";
}

void TimingFitTest::noFitGivesItsReason()
{
    QFETCH(QString, change);
    QFETCH(int, reason);
    QFETCH(QString, words);
    RecordingPlan plan;
    if (change == QLatin1String("inside")) {
        // A 10 ms square well inside 40 ms exposures, the same phase at every firing.
        plan.waveKind = kSquare;
        plan.pulseMs = 10;
        plan.period = 0.04;
        plan.firstFrameAfterStart = -2.015;
    }
    SyntheticRecording recording = Synthesize(plan);
    TimingOptions options = optionsFor(plan, recording);
    if (change == QLatin1String("flat"))
        std::fill(recording.curve.signal.begin(), recording.curve.signal.end(), 100.0);
    if (change == QLatin1String("day"))
        options.near->seconds += 86400;
    if (change == QLatin1String("short")) {
        recording.curve.signal.resize(5);
        recording.curve.frame.resize(5);
    }
    if (change == QLatin1String("untimed"))
        options.near.reset();
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    try {
        const TimingResult result = FitTiming(recording.curve, sequence, options);
        QFAIL(qPrintable(QStringLiteral("a fit was made: ") + UtcText(result.firstFrameUtc) + " "
                         + QString::number(result.firstFrameSigma)));
    } catch (const TimingError &error) {
        QCOMPARE(int(error.reason()), reason);
        QVERIFY2(error.message().contains(words), qPrintable(error.message()));
    }
}

void TimingFitTest::cancelStopsTheFitAndProgressRises()
{
    RecordingPlan plan;
    std::vector<int> steps;
    std::atomic<bool> cancel {false};
    TimingControl control {&cancel, [&steps](int percent) { steps.push_back(percent); }};
    const Fitted fit = fitted(plan, control);
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    QCOMPARE(steps.back(), 100);

    control.progress = [&cancel](int percent) {
        if (percent >= 10)
            cancel = true;
    };
    QVERIFY_THROWS_EXCEPTION(TimingCancelled, fitted(plan, control));
}

QTEST_GUILESS_MAIN(TimingFitTest)
#include "tst_timing_fit.moc"
