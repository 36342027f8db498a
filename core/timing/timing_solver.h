#pragma once

#include "core/base/errors.h"
#include "core/timing/flash_finder.h"
#include "core/timing/flash_sequence.h"
#include "core/timing/goodness_of_fit.h"
#include "core/timing/light_curve.h"
#include "core/timing/timing_error.h"
#include "core/timing/timing_fit.h"
#include "core/timing/utc_time.h"

#include <optional>
#include <vector>

struct TimingOptions
{
    // How long each frame is exposed (given, not fitted).
    double exposureSeconds = 0;
    // The camera's nominal rate; without it the period comes from the camera times, or from
    // the flashes' spacing.
    std::optional<double> frameRate;
    // About when the first row's exposure starts, to find which firing each flash is; without
    // it the camera times tell.
    std::optional<UtcTime> near;
    // Frames at or above it are saturated; without it, the curve's highest value when two or
    // more frames reach it.
    std::optional<double> saturation;
};

struct FlashReport
{
    FoundFlash found;
    // The firing it is, counted from 0; none for a flash that matches no firing.
    std::optional<qint64> firing;
    UtcTime firingUtc;
    // How much later than the fit the flash's own frames put it, in seconds.
    double shift = 0;
};

// The frame count jumps somewhere from the row earliestRow to the row row: frames > 0 frames
// were dropped there (the rows after it are that many periods later than their order says),
// frames < 0 doubled. The frames' times take it at row; between the two rows a frame's time
// is uncertain by that many periods unless camera times locate it (earliestRow == row).
struct FrameSlip
{
    int earliestRow = 0;
    int row = 0;
    int frames = 0;
};

struct TimingResult
{
    // UTC of the first row's exposure start, and the frame period.
    UtcTime firstFrameUtc;
    double period = 0;
    // The larger of the fit's own and the bound's.
    double firstFrameSigma = 0;
    // The bound alone: what the recording's noise allows at best.
    double firstFrameBound = 0;
    // None when the frames could not tell the period and it was held.
    std::optional<double> periodSigma;
    double gain = 0;
    double background = 0;
    double residualRms = 0;
    int flashesUsed = 0;
    int framesUsed = 0;
    std::optional<double> saturationLevel;
    int saturatedFrames = 0;
    // Every flash found, in row order.
    std::vector<FlashReport> flashes;
    std::vector<FrameSlip> slips;
    // Per row: the frame counted from the first row (slips included), the model, and the
    // residual (NaN for rows left out of the fit: saturated, or an unmatched flash's).
    std::vector<double> frame;
    std::vector<double> model;
    std::vector<double> residual;
    // With camera times: a frame's camera time minus its exposure start (median), and the
    // camera clock's rate against UTC.
    std::optional<double> cameraOffset;
    std::optional<double> cameraDrift;
    double cameraOffsetSigma = 0;
    double cameraDriftSigma = 0;
    // The residuals against the noise model.
    GoodnessOfFit fit;

    // UTC of a row's exposure start.
    UtcTime rowUtc(int row) const;
    int unmatchedFlashes() const;
};

// The warning a result carries when its model does not fit.
[[nodiscard]] QString MisfitWarning(const GoodnessOfFit &fit);

// Fits the first row's UTC and the frame period to the light curve. Throws TimingError when
// no fit can be made, TimingCancelled when the control stops it, LuxoraError for bad options.
TimingResult FitTiming(const LightCurve &curve, const FlashSequence &sequence,
                       const TimingOptions &options, const TimingControl &control = {});
