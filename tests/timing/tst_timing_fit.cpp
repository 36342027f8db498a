// The fit against synthetic recordings: its error against the truth, the honesty of its
// uncertainty, dropped and doubled frames, saturation, stray flashes, the camera's clock, the
// reasons it gives when no fit can be made, and its cancellation.
#include "core/timing/flash_sequence.h"
#include "core/timing/timing_solver.h"
#include "synthetic_recording.h"

#include <QTest>
#include <cmath>

namespace {

// One synthetic recording, its fit, and the fit's errors against the recording's truth.
struct Fitted
{
    SyntheticRecording recording;
    TimingResult result;
    // First-frame error in seconds and period error relative.
    double error = 0;
    double periodError = 0;
};

// The options a user would give: the true exposure and rate, and without camera times a guess in
// the first frame's whole second at a fraction of 0.7, not at the true fraction.
TimingOptions optionsFor(const RecordingPlan &plan, const SyntheticRecording &recording)
{
    TimingOptions options;
    options.exposureSeconds = plan.exposure;
    options.frameRate = 1 / plan.period;
    if (!plan.cameraTimes)
        options.near = UtcTime::at(recording.firstFrameUtc.seconds, 0.7);
    return options;
}

// Synthesizes, fits and measures. The error is the fitted first frame's seconds since the true
// whole second, minus the true fraction. periodError is relative, so 1e-6 is 1 ppm.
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

// One line for the log and failure messages: error and sigma in ms, period error and its sigma in
// ppm, with a missing period sigma shown as 0.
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
    void impossibleExposureIsRefused_data();
    void impossibleExposureIsRefused();
    void wrongGuessGivesTheRightTime_data();
    void wrongGuessGivesTheRightTime();
    void wrongPulseRaisesTheWarning_data();
    void wrongPulseRaisesTheWarning();
    void illPosedAreRefusedOrCovered_data();
    void illPosedAreRefusedOrCovered();
    void onePhaseFlashesAreRefusedOrCovered_data();
    void onePhaseFlashesAreRefusedOrCovered();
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
    QTest::addColumn<QString>("colour"); // red green blue
    const QString white = QStringLiteral("255 255 255");
    // The fit's sigma must stay below sigmaBoundMs, and the first frame comes 2.0137 s before the
    // sequence's start.
    QTest::newRow("rampup 200 ms, E 40, SNR 50")
        << int(kRampUp) << 200 << 40.0 << 50.0 << 0.5 << -2.0137 << white;
    // The camera sees the light itself: a blue pulse's luminance is far from whole levels.
    QTest::newRow("blue rampup 200 ms, E 40, SNR 50")
        << int(kRampUp) << 200 << 40.0 << 50.0 << 0.5 << -2.0137 << QStringLiteral("0 0 255");
    QTest::newRow("dim sinus 200 ms, E 40, SNR 30")
        << int(kSinus) << 200 << 40.0 << 30.0 << 1.0 << -2.0137 << QStringLiteral("9 5 20");
    QTest::newRow("rampdown 100 ms, E 40, SNR 50")
        << int(kRampDown) << 100 << 40.0 << 50.0 << 0.5 << -2.0137 << white;
    QTest::newRow("sinus 200 ms, E 10, SNR 200")
        << int(kSinus) << 200 << 10.0 << 200.0 << 0.2 << -2.0137 << white;
    QTest::newRow("triangle 100 ms, E 20, SNR 10")
        << int(kTriangle) << 100 << 20.0 << 10.0 << 5.0 << -2.0137 << white;
    QTest::newRow("square 200 ms, E 40, SNR 50")
        << int(kSquare) << 200 << 40.0 << 50.0 << 0.5 << -2.0137 << white;
    // Frames change 10 ms after each firing: two frames share the square's light.
    QTest::newRow("square 20 ms, E 40, SNR 50")
        << int(kSquare) << 20 << 40.0 << 50.0 << 1.0 << -2.030 << white;
}

void TimingFitTest::errorWithinItsUncertainty()
{
    QFETCH(int, wave);
    QFETCH(int, pulseMs);
    QFETCH(double, exposureMs);
    QFETCH(double, snr);
    QFETCH(double, sigmaBoundMs);
    QFETCH(double, firstFrame);
    QFETCH(QString, colour);
    RecordingPlan plan;
    // The colour arrives as three numbers in one string, split here into red, green and blue.
    plan.firstFrameAfterStart = firstFrame;
    const QStringList components = colour.split(u' ');
    plan.red = components[0].toInt();
    plan.green = components[1].toInt();
    plan.blue = components[2].toInt();
    plan.waveKind = wave;
    plan.pulseMs = pulseMs;
    plan.exposure = exposureMs / 1000;
    plan.peakSnr = snr;
    // 0.3 µs over 40 ms, so the period is 7.5 ppm long.
    plan.period = 0.0400003;
    plan.seed = 7;
    const Fitted fit = fitted(plan);
    qInfo().noquote() << errorLine(QTest::currentDataTag(), fit);
    // All 12 flashes are used and no frame slips are found.
    QCOMPARE(fit.result.flashesUsed, 12);
    QVERIFY(fit.result.slips.empty());
    QVERIFY2(std::abs(fit.error) <= 3 * fit.result.firstFrameSigma, qPrintable(errorLine("", fit)));
    QVERIFY2(fit.result.firstFrameSigma * 1e3 < sigmaBoundMs, qPrintable(errorLine("", fit)));
    // The dereference requires the fit to report a period sigma.
    QVERIFY(std::abs(fit.result.period - plan.period) <= 3 * *fit.result.periodSigma);
    // No sigma claims less than the bound, and the model fits.
    QVERIFY(fit.result.firstFrameSigma >= fit.result.firstFrameBound);
    QVERIFY(fit.result.firstFrameBound > 0);
    QVERIFY2(!fit.result.fit.poor(), qPrintable(QString::number(fit.result.fit.chi2PerDof)));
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
    // 100 seeds, each with the first frame 0.4 ms further back: seed 1 at −1.9004 s and seed 100
    // at −1.94 s, so the flashes meet the frames at a different phase in each.
    for (quint64 seed = 1; seed <= 100; ++seed) {
        RecordingPlan plan;
        plan.seed = seed;
        plan.rows = 3000;
        plan.firstFrameAfterStart = -1.9 - 0.0004 * double(seed);
        const Fitted fit = fitted(plan);
        // How many sigmas the error is, for this seed.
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
    // A Gaussian puts about 68 of 100 within 1 sigma; 55 to 85 leaves room for the scatter of 100
    // draws.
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
    // +1 for a dropped frame, −1 for a doubled one.
    QCOMPARE(slip.frames, dropped ? 1 : -1);
    // The slip is bracketed, with earliestRow ≤ 1601 ≤ row; with camera times, row is exact.
    QVERIFY2(slip.earliestRow <= 1601 && slip.row >= 1601,
             qPrintable(QStringLiteral("%1 %2").arg(slip.earliestRow).arg(slip.row)));
    if (cameraTimes)
        QCOMPARE(slip.row, 1601);
    QVERIFY2(std::abs(fit.error) <= 3 * fit.result.firstFrameSigma, qPrintable(errorLine("", fit)));
    // Rows after the slip are timed by their true frame.
    const double last = fit.recording.errorOf(fit.result.rowUtc(plan.rows - 1));
    // errorOf counts from the true first frame, so the last row sits rows − 1 periods after it,
    // one more for a dropped frame and one fewer for a doubled one, to within 1 ms.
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
    // Each with its uncertainty: that of the fitted frames' times, the camera's own being
    // microseconds.
    QVERIFY(fit.result.cameraOffsetSigma >= fit.result.firstFrameBound / 10);
    QVERIFY(std::abs(*fit.result.cameraOffset - middle) <= 3 * fit.result.cameraOffsetSigma);
    // The drift can be no surer than the fitted period itself.
    QVERIFY(fit.result.cameraDriftSigma >= *fit.result.periodSigma / fit.result.period);
    QVERIFY(std::abs(*fit.result.cameraDrift * 1e6 - plan.cameraDriftPpm)
            <= 3 * fit.result.cameraDriftSigma * 1e6);
    QVERIFY(std::abs(fit.error) <= 3 * fit.result.firstFrameSigma);
}

void TimingFitTest::saturatedFramesAreLeftOut()
{
    RecordingPlan plan;
    // Clips at the background plus 60% of the peak, so the top of every flash is cut off.
    plan.saturation = plan.background + 0.6 * plan.peak;
    const Fitted fit = fitted(plan);
    // At least one saturated frame for each of the 12 flashes.
    QVERIFY(fit.result.saturatedFrames >= 12);
    // An unset level becomes 0 and fails the comparison.
    QCOMPARE(fit.result.saturationLevel.value_or(0), plan.saturation);
    // The first flash's peak row is left out of the fit, so its residual is NaN.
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
    // The stray light adds no flash to those used.
    QCOMPARE(result.flashesUsed, 12);
    QCOMPARE(result.unmatchedFlashes(), 1);
    // The stray flash's middle row is left out of the fit.
    QVERIFY(std::isnan(result.residual[1926]));
    const double error = recording.errorOf(result.firstFrameUtc);
    QVERIFY(std::abs(error) <= 3 * result.firstFrameSigma);
}

void TimingFitTest::noFitGivesItsReason_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("words");
    QTest::newRow("flat curve") << "flat" << int(TimingError::Reason::NoFlash) << "no flash found";
    // Five rows give too few frames for any fit.
    QTest::newRow("five rows") << "short" << int(TimingError::Reason::TooFewFrames)
                               << "too few frames";
    // An endless sequence with no guess of the time can't be placed.
    QTest::newRow("endless, no time")
        << "endless untimed" << int(TimingError::Reason::NoTimeReference) << "fires endlessly";
    QTest::newRow("endless, a day before it starts")
        << "endless early" << int(TimingError::Reason::NoFiringNear) << "no firing near";
    // Six of twelve firings recorded: every shift of six explains them, --near 5 s off picks
    // none.
    QTest::newRow("part recorded, near half a period off")
        << "part" << int(TimingError::Reason::Ambiguous) << "alike";
    QTest::newRow("short square inside frames")
        << "inside" << int(TimingError::Reason::NotFixed) << "do not fix";
    // A 60 ms square at 50 fps exposing 16.7 ms: both edges in the gaps between exposures.
    QTest::newRow("square edges between exposures")
        << "gaps" << int(TimingError::Reason::NotFixed) << "ramp of at least";
    // The frame rate stated as 20 where the flashes say 25.
    QTest::newRow("frame rate 20 for 25")
        << "rate" << int(TimingError::Reason::FrameRate) << "says about 25.0";
    // A saturation level of 0 marks every frame.
    QTest::newRow("saturation 0") << "saturation" << int(TimingError::Reason::Saturated)
                                  << "saturation level 0";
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
    if (change == QLatin1String("gaps")) {
        plan.waveKind = kSquare;
        plan.pulseMs = 60;
        plan.period = 0.02;
        plan.exposure = 0.0167;
        plan.firstFrameAfterStart = -2.018;
        plan.rows = 6000;
    }
    // Zero firings makes the sequence endless.
    if (change.startsWith(QLatin1String("endless")))
        plan.firings = 0;
    if (change == QLatin1String("part"))
        plan.rows = 1500;
    SyntheticRecording recording = Synthesize(plan);
    TimingOptions options = optionsFor(plan, recording);
    if (change == QLatin1String("flat"))
        std::fill(recording.curve.signal.begin(), recording.curve.signal.end(), 100.0);
    if (change == QLatin1String("short")) {
        // Both columns are cut to 5 rows, so they stay the same length.
        recording.curve.signal.resize(5);
        recording.curve.frame.resize(5);
    }
    if (change == QLatin1String("endless untimed"))
        options.near.reset();
    // The guess moves a whole day before the true time.
    if (change == QLatin1String("endless early"))
        options.near->seconds -= 86400;
    // The guess moves 5 s later.
    if (change == QLatin1String("part"))
        options.near->seconds += 5;
    if (change == QLatin1String("rate"))
        options.frameRate = 20;
    // Overrides the saturation level in the options rather than the recording.
    if (change == QLatin1String("saturation"))
        options.saturation = 0;
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    try {
        const TimingResult result = FitTiming(recording.curve, sequence, options);
        // Any result is a failure, and the message shows the time and sigma it gave.
        QFAIL(qPrintable(QStringLiteral("a fit was made: ") + UtcText(result.firstFrameUtc) + " "
                         + QString::number(result.firstFrameSigma)));
    } catch (const TimingError &error) {
        QVERIFY2(error.message().contains(words), qPrintable(error.message()));
        // Compared as int because the data column holds the reason as an int.
        QCOMPARE(int(error.reason()), reason);
    }
}

// Exposures that no camera makes are a usage error, before any fit.
void TimingFitTest::impossibleExposureIsRefused_data()
{
    QTest::addColumn<double>("exposure");
    QTest::addColumn<QString>("words");
    // 0.05 s against the default plan's frame period.
    QTest::newRow("longer than the frame") << 0.05 << "longer than the frame period";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "above 0";
    QTest::newRow("not a number") << std::nan("") << "above 0";
    QTest::newRow("zero") << 0.0 << "above 0";
}

void TimingFitTest::impossibleExposureIsRefused()
{
    QFETCH(double, exposure);
    QFETCH(QString, words);
    const RecordingPlan plan;
    const SyntheticRecording recording = Synthesize(plan);
    TimingOptions options = optionsFor(plan, recording);
    options.exposureSeconds = exposure;
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    try {
        (void)FitTiming(recording.curve, sequence, options);
        QFAIL("a fit was made");
    } catch (const TimingError &error) {
        // The TimingError handler comes first, so the test passes only on a LuxoraError that is
        // not a TimingError.
        QFAIL(qPrintable(error.message()));
    } catch (const LuxoraError &error) {
        QVERIFY2(error.message().contains(words), qPrintable(error.message()));
    }
}

// However far off the guess, twelve flashes of twelve firings are matched one to one: the
// right time, never a period off.
void TimingFitTest::wrongGuessGivesTheRightTime_data()
{
    QTest::addColumn<double>("nearOff");
    QTest::addColumn<double>("cameraOff");
    QTest::newRow("near 6 s late") << 6.0 << 0.0;
    QTest::newRow("near 10 s early") << -10.0 << 0.0;
    QTest::newRow("near a day late") << 86400.0 << 0.0;
    QTest::newRow("no guess") << qQNaN() << 0.0;
    // cameraOff is the camera clock's offset from UTC, in seconds.
    QTest::newRow("camera clock 6 s late") << 0.0 << 6.035;
    QTest::newRow("camera clock 13 s early") << 0.0 << -13.0;
}

void TimingFitTest::wrongGuessGivesTheRightTime()
{
    QFETCH(double, nearOff);
    QFETCH(double, cameraOff);
    RecordingPlan plan;
    // Camera times are made only when the clock is offset; the rows with 0 use a guess instead.
    plan.cameraTimes = cameraOff != 0;
    plan.cameraOffset = cameraOff;
    const SyntheticRecording recording = Synthesize(plan);
    TimingOptions options = optionsFor(plan, recording);
    // A NaN offset stands for no guess at all.
    if (std::isnan(nearOff))
        options.near.reset();
    else if (options.near)
        options.near = UtcTime::at(options.near->seconds, options.near->fraction + nearOff);
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    const TimingResult result = FitTiming(recording.curve, sequence, options);
    const double error = recording.errorOf(result.firstFrameUtc);
    QCOMPARE(result.flashesUsed, 12);
    // Every flash found is matched to a firing.
    QCOMPARE(result.unmatchedFlashes(), 0);
    QVERIFY2(std::abs(error) <= 3 * result.firstFrameSigma, qPrintable(QString::number(error)));
    if (plan.cameraTimes)
        QVERIFY(std::abs(*result.cameraOffset - cameraOff) < 5 * result.cameraOffsetSigma + 1e-3);
}

// A pulse file other than the one fired: the time comes with the warning that the model does
// not fit, or no time comes and the reason says so first.
void TimingFitTest::wrongPulseRaisesTheWarning_data()
{
    QTest::addColumn<int>("wave");
    QTest::addColumn<QByteArray>("name");
    // Each row's wrong pulse comes from another wave kind, and its name in the text is then
    // replaced by the fired pulse's name.
    QTest::newRow("square") << int(kSquare) << QByteArray("SQUA200");
    QTest::newRow("rampdown") << int(kRampDown) << QByteArray("RAMP200");
    QTest::newRow("sinus") << int(kSinus) << QByteArray("SINU200");
}

void TimingFitTest::wrongPulseRaisesTheWarning()
{
    QFETCH(int, wave);
    QFETCH(QByteArray, name);
    RecordingPlan plan;
    const SyntheticRecording recording = Synthesize(plan);
    RecordingPlan other = plan;
    other.waveKind = wave;
    QByteArray wrongPulse = Synthesize(other).pulseText;
    // The wrong pulse takes the fired pulse's name, so the event names it.
    wrongPulse.replace(name, recording.pulseName);
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, wrongPulse);
    try {
        const TimingResult result =
            FitTiming(recording.curve, sequence, optionsFor(plan, recording));
        // If a time comes, the fit must be flagged as poor, with one chi-square per flash used.
        QVERIFY2(result.fit.poor(), qPrintable(QString::number(result.fit.chi2PerDof)));
        QCOMPARE(int(result.fit.perFlash.size()), result.flashesUsed);
        // At least one flash's own chi-square is above 3.
        QVERIFY(*std::max_element(result.fit.perFlash.begin(), result.fit.perFlash.end()) > 3);
    } catch (const TimingError &error) {
        // If no time comes, the reason must begin with the model not fitting.
        QVERIFY2(error.message().startsWith("the model does not fit"), qPrintable(error.message()));
    }
}

// Where the flashes' edges fall between or inside exposures, over fixed seeds: each recording
// is refused, or its error lies within five of its sigma. The 200-seed tables are the
// benchmark's.
void TimingFitTest::illPosedAreRefusedOrCovered_data()
{
    QTest::addColumn<int>("wave");
    QTest::addColumn<int>("pulseMs");
    QTest::addColumn<double>("fps");
    QTest::addColumn<double>("exposureMs");
    QTest::newRow("rampup 20 ms, 50 fps, E 16.7") << int(kRampUp) << 20 << 50.0 << 16.7;
    QTest::newRow("square 50 ms, 30 fps, E 16.7") << int(kSquare) << 50 << 30.0 << 16.7;
    QTest::newRow("rampup 20 ms, 30 fps, E 16.7") << int(kRampUp) << 20 << 30.0 << 16.7;
    QTest::newRow("rampup 200 ms, 100 fps, E 5") << int(kRampUp) << 200 << 100.0 << 5.0;
}

void TimingFitTest::illPosedAreRefusedOrCovered()
{
    QFETCH(int, wave);
    QFETCH(int, pulseMs);
    QFETCH(double, fps);
    QFETCH(double, exposureMs);
    // Refusals are counted and logged but not asserted; only the fits that are made must lie
    // within 5 sigma.
    int refused = 0;
    double worst = 0;
    // Six flashes a recording keep it quick under the sanitizers.
    for (quint64 seed = 1; seed <= 8; ++seed) {
        RecordingPlan plan;
        plan.seed = seed;
        plan.waveKind = wave;
        plan.pulseMs = pulseMs;
        plan.period = 1 / fps;
        plan.exposure = exposureMs / 1000;
        plan.firings = 6;
        // 62 s of rows: 3100 at 50 fps, 1860 at 30 fps.
        plan.rows = int(62 / plan.period);
        // Each seed moves the first frame back by a further ninth of a period, which is about 2.2
        // ms at 50 fps, so the eight seeds spread across a frame.
        plan.firstFrameAfterStart = -2 - plan.period * double(seed) / 9;
        const SyntheticRecording recording = Synthesize(plan);
        const FlashSequence sequence =
            FlashSequenceFromTexts(recording.eventText, recording.pulseText);
        try {
            const TimingResult result =
                FitTiming(recording.curve, sequence, optionsFor(plan, recording));
            const double error = recording.errorOf(result.firstFrameUtc);
            // The worst ratio of error to sigma over the fits that were made.
            worst = std::max(worst, std::abs(error) / result.firstFrameSigma);
        } catch (const TimingError &) {
            ++refused;
        }
    }
    qInfo() << "refused" << refused << "worst |error|/sigma" << worst;
    QVERIFY2(worst <= 5, qPrintable(QString::number(worst)));
}

// Every flash at one phase of the frames (the rate exact), a 20 ms ramp seen by one 16.7 ms
// exposure a flash: with the period a little off the fit's, the ramp's phase trades against
// the gain over most of a frame. Held at the fit's period, each search saw a narrow minimum and
// this seed came out 5.3 sigma off.
void TimingFitTest::onePhaseFlashesAreRefusedOrCovered_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<double>("phase");
    QTest::newRow("seed 93") << quint64(93) << 0.0089716363273293267;
}

void TimingFitTest::onePhaseFlashesAreRefusedOrCovered()
{
    QFETCH(quint64, seed);
    QFETCH(double, phase);
    RecordingPlan plan;
    plan.seed = seed;
    plan.waveKind = kRampUp;
    plan.pulseMs = 20;
    plan.period = 1 / 30.0;
    plan.exposure = 16.7 / 1000;
    plan.firings = 12;
    plan.peakSnr = 50;
    plan.firstFrameAfterStart = -2 - phase;
    // Rounded up, so the rows cover at least 122 s.
    plan.rows = int(std::ceil(122 / plan.period));
    const SyntheticRecording recording = Synthesize(plan);
    const FlashSequence sequence = FlashSequenceFromTexts(recording.eventText, recording.pulseText);
    // Options built here rather than by optionsFor: the rate is given as exactly 30, and the guess
    // has a fraction of 0.5.
    TimingOptions options;
    options.exposureSeconds = plan.exposure;
    options.frameRate = 30;
    options.near = UtcTime::at(recording.firstFrameUtc.seconds, 0.5);
    try {
        const TimingResult result = FitTiming(recording.curve, sequence, options);
        const double error = recording.errorOf(result.firstFrameUtc);
        QVERIFY2(std::abs(error) <= 5 * result.firstFrameSigma,
                 qPrintable(QStringLiteral("error %1 ms, sigma %2 ms")
                                .arg(error * 1e3)
                                .arg(result.firstFrameSigma * 1e3)));
    } catch (const TimingError &error) {
        // A refusal counts only if it says the time isn't fixed or is ambiguous.
        QVERIFY2(error.reason() == TimingError::Reason::NotFixed
                     || error.reason() == TimingError::Reason::Ambiguous,
                 qPrintable(error.message()));
    }
}

void TimingFitTest::cancelStopsTheFitAndProgressRises()
{
    RecordingPlan plan;
    std::vector<int> steps;
    std::atomic<bool> cancel {false};
    // The cancel flag and a progress callback that records every percentage.
    TimingControl control {&cancel, [&steps](int percent) { steps.push_back(percent); }};
    const Fitted fit = fitted(plan, control);
    // The recorded percentages never fall, and the last one is 100.
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    QCOMPARE(steps.back(), 100);

    // The second run sets the flag once progress reaches 10%, so the fit must stop with
    // TimingCancelled rather than return a result.
    control.progress = [&cancel](int percent) {
        if (percent >= 10)
            cancel = true;
    };
    QVERIFY_THROWS_EXCEPTION(TimingCancelled, fitted(plan, control));
}

QTEST_GUILESS_MAIN(TimingFitTest)
#include "tst_timing_fit.moc"
