/*
 * Turns a finished timing fit into three outputs: a JSON object, lines of text for a person, and a
 * per-row CSV. It also turns a failed fit into a small JSON object. Every function only reads the
 * TimingResult and LightCurve it is given. Row indices held in the result (slip rows, flash rows)
 * are turned into the curve's own frame numbers by indexing curve.frame, so the result must come
 * from that same curve. Times are held in seconds and scaled here to milliseconds, or to parts per
 * million for relative rates.
 */
#include "core/timing/timing_report.h"

#include "core/files/device_files.h"
#include "core/timing/light_curve.h"
#include "core/timing/timing_solver.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <cmath>

namespace {

// Gives the helpers below a static tr() under the TimingReport translation context, so their
// strings are translated with that context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TimingReport)
};

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString signedFixed(double value, int decimals)
{
    // Only values of zero or above get a "+", since QString::number already writes the minus. For
    // example, (0.5, 3) gives "+0.500" and (-2, 1) gives "-2.0".
    return (value >= 0 ? QStringLiteral("+") : QString()) + fixed(value, decimals);
}

QString slipText(const LightCurve &curve, const FrameSlip &slip)
{
    // A positive count means frames were dropped and a negative one means frames were doubled. The
    // negative count is negated so that %n picks its plural form from a positive number: -1 gives
    // "1 frame(s) doubled".
    const QString what = slip.frames > 0 ? Texts::tr("%n frame(s) dropped", nullptr, slip.frames)
                                         : Texts::tr("%n frame(s) doubled", nullptr, -slip.frames);
    const qint64 frame = curve.frame[std::size_t(slip.row)];
    // Equal rows mean the camera times pinned the slip to one row. Otherwise it lies somewhere
    // from earliestRow to row, and both frames are named.
    if (slip.earliestRow == slip.row)
        return Texts::tr("%1 before frame %2").arg(what).arg(frame);
    return Texts::tr("%1 between frames %2 and %3 (taken before %3)")
        .arg(what)
        .arg(curve.frame[std::size_t(slip.earliestRow)])
        .arg(frame);
}

QString reasonName(TimingError::Reason reason)
{
    switch (reason) {
    case TimingError::Reason::TooFewFrames:
        return QStringLiteral("too_few_frames");
    case TimingError::Reason::NoFlash:
        return QStringLiteral("no_flash");
    case TimingError::Reason::NoTimeReference:
        return QStringLiteral("no_time_reference");
    case TimingError::Reason::NoFiringNear:
        return QStringLiteral("no_firing_near");
    case TimingError::Reason::NotFixed:
        return QStringLiteral("not_fixed");
    case TimingError::Reason::Ambiguous:
        return QStringLiteral("ambiguous");
    case TimingError::Reason::Saturated:
        return QStringLiteral("saturated");
    case TimingError::Reason::FrameRate:
        return QStringLiteral("frame_rate");
    }
    // Reached only for a value outside the enumerators listed above; it gives an empty reason.
    return QString();
}

} // namespace

QJsonObject TimingJson(const LightCurve &curve, const TimingResult &result)
{
    QJsonObject json;
    json[QStringLiteral("first_frame_utc")] = UtcText(result.firstFrameUtc);
    json[QStringLiteral("frame_period_s")] = result.period;
    json[QStringLiteral("first_frame_sigma_ms")] = result.firstFrameSigma * 1e3;
    // The sigma is made relative to the period. For example, 2e-8 s on a 0.04 s period gives 0.5
    // ppm. It is null when the solver left periodSigma unset, which happens with fewer than two
    // matched flashes.
    json[QStringLiteral("frame_period_sigma_ppm")] =
        result.periodSigma ? QJsonValue(*result.periodSigma / result.period * 1e6) : QJsonValue();
    json[QStringLiteral("flashes_used")] = result.flashesUsed;
    json[QStringLiteral("residual_rms")] = result.residualRms;
    QJsonArray slips;
    for (const FrameSlip &slip : result.slips) {
        // slip.row is the first row whose frames were recounted, so "frame" is the curve's frame
        // number at that row.
        slips.append(
            QJsonObject {{QStringLiteral("row"), slip.row},
                         {QStringLiteral("earliest_row"), slip.earliestRow},
                         {QStringLiteral("frame"), double(curve.frame[std::size_t(slip.row)])},
                         {QStringLiteral("frames"), slip.frames}});
    }
    json[QStringLiteral("dropped_frames")] = slips;
    QJsonArray unmatched;
    for (const FlashReport &flash : result.flashes) {
        // A flash with a firing was matched; only the flashes without one are listed as unmatched.
        if (flash.firing)
            continue;
        unmatched.append(QJsonObject {{QStringLiteral("first_row"), flash.found.firstRow},
                                      {QStringLiteral("last_row"), flash.found.lastRow},
                                      {QStringLiteral("peak_row"), flash.found.peakRow}});
    }
    json[QStringLiteral("unmatched_flashes")] = unmatched;
    json[QStringLiteral("frames_used")] = result.framesUsed;
    json[QStringLiteral("saturated_frames")] = result.saturatedFrames;
    json[QStringLiteral("gain")] = result.gain;
    json[QStringLiteral("background")] = result.background;
    // Unlike the period sigma, these keys are left out entirely, not written as null, when there
    // were no camera times.
    if (result.cameraOffset) {
        json[QStringLiteral("camera_offset_ms")] = *result.cameraOffset * 1e3;
        json[QStringLiteral("camera_offset_sigma_ms")] = result.cameraOffsetSigma * 1e3;
    }
    if (result.cameraDrift) {
        json[QStringLiteral("camera_drift_ppm")] = *result.cameraDrift * 1e6;
        json[QStringLiteral("camera_drift_sigma_ppm")] = result.cameraDriftSigma * 1e6;
    }
    json[QStringLiteral("signal_column")] = curve.signalColumn;
    // An empty column name means frames were counted by row order, or there was no camera time;
    // either is written as null.
    json[QStringLiteral("frame_column")] =
        curve.frameColumn.isEmpty() ? QJsonValue() : QJsonValue(curve.frameColumn);
    json[QStringLiteral("time_column")] =
        curve.timeColumn.isEmpty() ? QJsonValue() : QJsonValue(curve.timeColumn);
    json[QStringLiteral("rows_left_out")] = curve.skippedRows;
    json[QStringLiteral("first_frame_bound_ms")] = result.firstFrameBound * 1e3;
    json[QStringLiteral("chi2_per_dof")] = result.fit.chi2PerDof;
    QJsonArray perFlash;
    for (const double chi2 : result.fit.perFlash)
        perFlash.append(chi2);
    json[QStringLiteral("chi2_per_flash")] = perFlash;
    // Holds the misfit text only when the chi-square exceeds the fit's threshold.
    json[QStringLiteral("fit_warning")] =
        result.fit.poor() ? QJsonValue(MisfitWarning(result.fit)) : QJsonValue();
    return json;
}

QStringList TimingSummary(const LightCurve &curve, const TimingResult &result)
{
    QStringList lines;
    lines << Texts::tr("First frame UTC: %1 \u00b1 %2 ms")
                 .arg(UtcText(result.firstFrameUtc), fixed(result.firstFrameSigma * 1e3, 3));
    const QString sigma = result.periodSigma
        ? Texts::tr("\u00b1 %1 ppm").arg(fixed(*result.periodSigma / result.period * 1e6, 2))
        : Texts::tr("held: one flash cannot tell it");
    lines << Texts::tr("Frame period: %1 s %2 (%3 frames a second)")
                 .arg(fixed(result.period, 9), sigma, fixed(1 / result.period, 6));
    lines << Texts::tr("Flashes used: %1 of %2 found")
                 .arg(result.flashesUsed)
                 .arg(result.flashes.size());
    lines << Texts::tr("Bound: \u00b1 %1 ms (the least the recording's noise allows)")
                 .arg(fixed(result.firstFrameBound * 1e3, 3));
    lines << Texts::tr("Fit: chi-square %1 per degree of freedom (the noise alone: about 1)")
                 .arg(fixed(result.fit.chi2PerDof, 2));
    lines << Texts::tr("Residual rms: %1 (gain %2, background %3)")
                 .arg(QString::number(result.residualRms, 'g', 4),
                      QString::number(result.gain, 'g', 4),
                      QString::number(result.background, 'g', 4));
    if (result.slips.empty()) {
        lines << Texts::tr("Dropped or doubled frames: none seen");
    } else {
        for (const FrameSlip &slip : result.slips)
            lines << Texts::tr("Dropped or doubled frames: %1").arg(slipText(curve, slip));
    }
    for (const FlashReport &flash : result.flashes) {
        if (!flash.firing)
            lines << Texts::tr("Flash matching no firing: frames %1 to %2")
                         .arg(curve.frame[std::size_t(flash.found.firstRow)])
                         .arg(curve.frame[std::size_t(flash.found.lastRow)]);
    }
    lines << Texts::tr("Columns: signal \"%1\", frame %2, camera time %3")
                 .arg(curve.signalColumn,
                      curve.frameColumn.isEmpty() ? Texts::tr("by row order")
                                                  : QStringLiteral("\"%1\"").arg(curve.frameColumn),
                      curve.timeColumn.isEmpty() ? Texts::tr("none")
                                                 : QStringLiteral("\"%1\"").arg(curve.timeColumn));
    if (curve.skippedRows > 0)
        lines << Texts::tr("Rows left out (an empty or unreadable cell): %1, the first on line %2")
                     .arg(curve.skippedRows)
                     .arg(curve.firstSkippedLine);
    if (result.saturatedFrames > 0)
        lines << Texts::tr("Saturated frames left out: %1").arg(result.saturatedFrames);
    if (result.cameraOffset) {
        const QString drift = result.cameraDrift
            ? Texts::tr("%1 \u00b1 %2 ppm")
                  .arg(signedFixed(*result.cameraDrift * 1e6, 2),
                       fixed(result.cameraDriftSigma * 1e6, 2))
            : Texts::tr("unknown");
        lines << Texts::tr("Camera clock: %1 \u00b1 %2 ms from UTC, drift %3")
                     .arg(signedFixed(*result.cameraOffset * 1e3, 3),
                          fixed(result.cameraOffsetSigma * 1e3, 3), drift);
    }
    return lines;
}

QJsonObject TimingErrorJson(const LuxoraError &error)
{
    QJsonObject json {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error.message()}};
    // Only a TimingError carries a reason. Other errors, such as a bad exposure or frame rate,
    // give just ok and error.
    if (const auto *timing = dynamic_cast<const TimingError *>(&error))
        json[QStringLiteral("reason")] = reasonName(timing->reason());
    return json;
}

QByteArray FramesCsv(const LightCurve &curve, const TimingResult &result)
{
    QByteArray text = "frame,utc,residual\n";
    // Reserves about 48 bytes a row, which covers a frame number, a UTC text and a residual, so
    // the loop rarely reallocates.
    text.reserve(text.size() + qsizetype(curve.rows()) * 48);
    for (int r = 0; r < curve.rows(); ++r) {
        const double residual = result.residual[std::size_t(r)];
        // The first column is the curve's own frame number. The UTC comes from rowUtc, which uses
        // the fit's frame count after dropped or doubled frames are corrected, so the two may
        // differ. A NaN residual marks a row left out of the fit and becomes an empty cell; the
        // others get 8 significant digits.
        text += QByteArray::number(curve.frame[std::size_t(r)]) + ','
            + UtcText(result.rowUtc(r)).toLatin1() + ','
            + (std::isnan(residual) ? QByteArray() : QByteArray::number(residual, 'g', 8)) + '\n';
    }
    return text;
}
