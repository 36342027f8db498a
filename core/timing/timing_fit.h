#pragma once

#include "core/base/errors.h"
#include "core/timing/exposure_model.h"

#include <atomic>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

// How a long fit is watched from another thread: a flag that stops it, and its progress.
struct TimingControl
{
    const std::atomic<bool> *cancel = nullptr;
    // 0 to 100; called on the fitting thread.
    std::function<void(int percent)> progress;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    void report(int percent) const
    {
        if (progress)
            progress(percent);
    }
};

// The fit was stopped through its control.
class TimingCancelled : public LuxoraError
{
public:
    TimingCancelled();
};

// Frame r's exposure starts at start + (frame[r] - centre) x period; its signal is
// gain x light + background. Times are seconds from the model's origin.
struct FitParameters
{
    double start = 0;
    double period = 0;
    double gain = 0;
    double background = 0;
};

// The uncertainty of the fitted times from the fit's curvature, scaled by the residuals'
// variance: that of every frame used, or that of the frames that saw light when larger, so
// that a model that fits the flashes worse than the noise widens it.
struct FitUncertainty
{
    // Of start and period; period's row and column are 0 when the period was held.
    double covariance[2][2] = {{0, 0}, {0, 0}};
    // The bound: the same from the Fisher information with the noise model alone, unscaled.
    double bound[2][2] = {{0, 0}, {0, 0}};
    double scale = 1;
    // False when the frames do not fix the start: no exposure sees a change of the light.
    bool fixed = false;
};

struct ProfileReach
{
    double start = 0;
    double period = 0;
    // False when either reaches a whole period at the frames used: the flashes do not fix the
    // frames within one.
    bool fixed = false;
};

// The least-squares fit of the frames' signals to the exposure model.
class FrameFit
{
public:
    // frame: each row's frame number counted from the first row; used: rows in the fit.
    FrameFit(const ExposureModel &model, const std::vector<double> &signal,
             std::vector<double> frame, std::vector<char> used, double centre);

    void setFrames(std::vector<double> frame) { m_frame = std::move(frame); }
    const std::vector<double> &frames() const { return m_frame; }
    // The period is fitted, or held where the frames cannot tell it.
    void setPeriodFitted(bool fitted) { m_periodFitted = fitted; }

    double rowStart(const FitParameters &p, int row) const
    {
        return p.start + (m_frame[std::size_t(row)] - m_centre) * p.period;
    }
    double modelAt(const FitParameters &p, int row, double shift = 0) const
    {
        return p.gain * m_model.at(rowStart(p, row) + shift).light + p.background;
    }
    double centre() const { return m_centre; }
    bool used(int row) const { return m_used[std::size_t(row)] != 0; }
    double weight(int row) const { return m_weight[std::size_t(row)]; }
    int usedRows() const;
    // The dark frames' noise variance, as last weighed.
    double darkVariance() const { return m_darkVariance; }

    // The best start within a period either side, the period held, gain and background fitted
    // linearly to the rows given; a coarse search that the refinement starts from.
    FitParameters scanStart(FitParameters p, const std::vector<int> &rows) const;
    // Levenberg-Marquardt on start, period, gain and background. Throws TimingCancelled.
    FitParameters refine(FitParameters p, const TimingControl &control) const;
    // Weights from the residuals: a noise of its own in the dark frames, growing with the
    // light (shot noise) in the lit ones.
    void weighFromResiduals(const FitParameters &p);
    FitUncertainty uncertainty(const FitParameters &p) const;

    // The weighted squared residuals of the rows given, their exposures shifted by shift s;
    // weighed by the dark frames' noise alone when asked.
    double chi2(const FitParameters &p, const std::vector<int> &rows, double shift,
                bool darkNoise = false) const;
    // The farthest changes of the start and of the period, each alone and moving the frames by
    // up to a period, whose squared residuals (gain and background fitted anew) exceed the
    // fit's by no more than scale: a second minimum some milliseconds away, where the light
    // alone cannot tell the two apart, reaches there.
    ProfileReach profileReach(const FitParameters &p, const std::vector<int> &rows,
                              double scale) const;
    // Half the width of the shifts of those rows' exposures within which the squared residuals
    // grow by less than scale (one standard deviation where the light is linear in the shift,
    // wider where it is flat); infinite when that reaches a whole period.
    double shiftInterval(const FitParameters &p, const std::vector<int> &rows, double guess,
                         double scale) const;
    // The shifts below and above from (an infinite one when the light stays flat that way
    // over a period) where those rows' squared residuals exceed their value at from by scale.
    std::pair<double, double> shiftBounds(const FitParameters &p, const std::vector<int> &rows,
                                          double from, double scale) const;
    // The squared residuals of those rows with their exposures shifted, gain and background
    // fitted anew at each shift given; tilted, the shift is that of the row farthest from the
    // centre, the others moving in proportion (a change of the period).
    [[nodiscard]] std::vector<double> shiftProfile(const FitParameters &p,
                                                   const std::vector<int> &rows,
                                                   const std::vector<double> &shifts,
                                                   bool tilted) const;
    // The least squared residuals of those rows (gain and background fitted anew) over the
    // changes of the period, given in increasing steps and refined between them, the exposure
    // pivot frames from the centre shifted by shift; the change that gives it in periodChange.
    [[nodiscard]] double bestOverPeriods(const FitParameters &p, const std::vector<int> &rows,
                                         double shift, double pivot,
                                         const std::vector<double> &periodChanges,
                                         double &periodChange) const;
    // The farthest of those rows from the centre, in frames.
    [[nodiscard]] double span(const std::vector<int> &rows) const;
    // The shift of those rows' exposures that fits them best near the shift given.
    double bestShift(const FitParameters &p, const std::vector<int> &rows, double shift) const;

private:
    struct LinearFit
    {
        double chi2 = std::numeric_limits<double>::infinity();
        double gain = 0;
        double background = 0;
    };
    // The exposures moved by shift plus tilt times the frame's distance from the centre.
    LinearFit linearFit(const FitParameters &p, const std::vector<int> &rows, double shift,
                        double tilt) const;

    const ExposureModel &m_model;
    const std::vector<double> &m_signal;
    std::vector<double> m_frame;
    std::vector<char> m_used;
    std::vector<double> m_weight;
    double m_darkVariance = 1;
    double m_centre;
    bool m_periodFitted = true;
};
