#include "core/timing/timing_solver.h"

#include "core/timing/exposure_model.h"
#include "core/timing/flash_matching.h"
#include "core/timing/goodness_of_fit.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

// Fewer frames cannot fix four parameters with residuals to spare.
constexpr int kMinimumFrames = 10;
constexpr int kMaxRounds = 4;
// How far from whole sequence periods apart the flashes may lie at a nominal frame rate, in
// periods: dropped frames move them by far less, a wrong rate by far more.
constexpr double kRateTolerance = 0.05;
// How much better (in weighted squared residuals, noise units) a flash must fit one or more
// frames away before a dropped or doubled frame is told.
constexpr double kSlipChi2 = 25;
constexpr int kMaxSlip = 2;
constexpr int kSlipSteps = 40;
// How far the frames are moved to see whether their light changes: well below any precision
// the fit can reach.
constexpr double kProbeSeconds = 1e-6;
// Rises of the squared residuals, in noise units, at three and five standard deviations.
constexpr double kThreeSigma = 9;
constexpr double kFiveSigma = 25;
// How much wider than the bound tells the five-sigma stretch may be and still be taken as
// quadratic.
constexpr double kQuadraticSlack = 1.3;
// Steps of each flash's own search over a frame either way.
constexpr int kFlashSteps = 500;
// Steps of the period's change either way over its five standard deviations in the start's
// whole-frame search.
constexpr int kPeriodSteps = 3;
constexpr int kFreeSteps = 50;
constexpr int kEdgeHalvings = 8;

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FitTiming)
};

TimingError notFixed()
{
    return TimingError(
        TimingError::Reason::NotFixed,
        Texts::tr("the flashes do not fix the frames' times: each lies within one "
                  "exposure, whose light does not change as the frames move; a longer "
                  "pulse (a ramp) or a shorter exposure fixes them"));
}

struct Match
{
    int flash = 0;
    qint64 firing = 0;
};

class Solver
{
public:
    Solver(const LightCurve &curve, const FlashSequence &sequence, const TimingOptions &options,
           const TimingControl &control)
        : m_curve(curve)
        , m_sequence(sequence)
        , m_options(options)
        , m_control(control)
        , m_rows(curve.rows())
    {
    }

    TimingResult solve()
    {
        checkInput();
        // Without a guess, the flashes alone may tell which firings they are.
        m_origin = m_options.near         ? m_options.near->seconds
            : !m_curve.cameraTime.empty() ? m_curve.cameraTime.front().seconds
                                          : m_sequence.schedule.start();
        const ExposureModel model(m_sequence, m_origin, m_options.exposureSeconds);
        m_model = &model;
        m_frame.resize(std::size_t(m_rows));
        for (int r = 0; r < m_rows; ++r)
            m_frame[std::size_t(r)] = double(m_curve.frame[std::size_t(r)] - m_curve.frame[0]);
        for (const UtcTime &time : m_curve.cameraTime)
            m_camera.push_back(time.since(m_origin));

        m_search = FindFlashes(m_curve.signal, m_frame);
        findSaturation();
        if (m_search.flashes.empty())
            throw TimingError(
                TimingError::Reason::NoFlash,
                Texts::tr("no flash found: no frame stands %1 times the noise above the "
                          "background")
                    .arg(kFlashThreshold));
        m_control.report(5);
        m_approxPeriod = approximatePeriod();
        // A period from the camera times or the flashes' spacing is known to a fraction of a
        // percent only.
        if (m_options.exposureSeconds > m_approxPeriod * (m_options.frameRate ? 1 + 1e-6 : 1.01))
            throw LuxoraError(Texts::tr("the exposure (%1 ms) is longer than the frame period "
                                        "(%2 ms): a frame cannot expose for longer than it lasts")
                                  .arg(m_options.exposureSeconds * 1e3)
                                  .arg(m_approxPeriod * 1e3));
        matchFlashes();
        checkSaturation();
        m_control.report(10);
        return fit();
    }

private:
    void checkInput() const
    {
        if (!(m_options.exposureSeconds > 0) || !std::isfinite(m_options.exposureSeconds))
            throw LuxoraError(Texts::tr("the exposure must be a number of milliseconds above 0"));
        if (m_options.frameRate
            && (!(*m_options.frameRate > 0) || !std::isfinite(*m_options.frameRate)))
            throw LuxoraError(Texts::tr("the frame rate must be a number above 0"));
        if (m_options.frameRate && m_options.exposureSeconds > (1 + 1e-6) / *m_options.frameRate)
            throw LuxoraError(Texts::tr("the exposure (%1 ms) is longer than the frame period "
                                        "(%2 ms): a frame cannot expose for longer than it lasts")
                                  .arg(m_options.exposureSeconds * 1e3)
                                  .arg(1e3 / *m_options.frameRate));
        if (m_rows < kMinimumFrames)
            throw TimingError(TimingError::Reason::TooFewFrames,
                              Texts::tr("too few frames: the curve has %1, a fit needs %2 or more")
                                  .arg(m_rows)
                                  .arg(kMinimumFrames));
    }

    void findSaturation()
    {
        const std::vector<double> &signal = m_curve.signal;
        m_saturated.assign(std::size_t(m_rows), 0);
        std::optional<double> level = m_options.saturation;
        if (!level) {
            const double highest = *std::max_element(signal.begin(), signal.end());
            const auto atTop = std::count(signal.begin(), signal.end(), highest);
            // A noiseless curve may repeat its highest value without clipping.
            const bool noisy = m_search.noise > 1.5e-9 * (highest - m_search.background);
            if (atTop >= 2 && noisy && highest > m_search.background)
                level = highest;
        }
        if (!level)
            return;
        m_saturationLevel = level;
        for (int r = 0; r < m_rows; ++r)
            m_saturated[std::size_t(r)] = signal[std::size_t(r)] >= *level;
    }

    // A flash whose every frame is left out cannot be timed; a level at the background leaves
    // out the whole curve.
    void checkSaturation() const
    {
        if (!m_saturationLevel)
            return;
        for (const Match &match : m_matches) {
            const FoundFlash &flash = m_search.flashes[std::size_t(match.flash)];
            for (int r = flash.firstRow; r <= flash.lastRow; ++r) {
                if (!m_saturated[std::size_t(r)])
                    return;
            }
        }
        throw TimingError(TimingError::Reason::Saturated,
                          Texts::tr("every frame of the flashes is at or above the saturation "
                                    "level %1 (the background is about %2): nothing is left to "
                                    "fit; give the level at which the camera clips")
                              .arg(*m_saturationLevel)
                              .arg(m_search.background));
    }

    // The frame period to start from: the nominal rate, the camera times, or the spacing of
    // the flashes, the closest of them one sequence period apart. A nominal rate far from
    // what the flashes' spacing says is refused, naming theirs.
    double approximatePeriod() const
    {
        if (m_options.frameRate) {
            const double given = 1 / *m_options.frameRate;
            if (!fitsSpacing(given)) {
                const double spaced = spacingPeriod();
                throw TimingError(TimingError::Reason::FrameRate,
                                  Texts::tr("the frame rate %1 fps does not fit the flashes: "
                                            "their spacing says about %2 fps")
                                      .arg(*m_options.frameRate)
                                      .arg(1 / spaced, 0, 'f', 3));
            }
            return given;
        }
        if (!m_camera.empty()) {
            std::vector<double> steps;
            for (std::size_t r = 1; r < m_camera.size(); ++r) {
                const double step = (m_camera[r] - m_camera[r - 1]) / (m_frame[r] - m_frame[r - 1]);
                if (step > 0)
                    steps.push_back(step);
            }
            const double period = Median(steps);
            if (period > 0)
                return period;
        }
        if (m_search.flashes.size() < 2)
            throw TimingError(
                TimingError::Reason::NoTimeReference,
                Texts::tr("the frame rate is unknown: give it, or the camera's times, or "
                          "record two flashes or more"));
        return spacingPeriod();
    }

    // Whether the flashes lie whole sequence periods apart at that frame period, for most of
    // them: a stray light among them does not decide it.
    bool fitsSpacing(double period) const
    {
        const std::vector<FoundFlash> &flashes = m_search.flashes;
        int whole = 0;
        for (std::size_t i = 1; i < flashes.size(); ++i) {
            const double periods = (flashes[i].centroid - flashes[i - 1].centroid) * period
                / double(m_sequence.schedule.period());
            whole += std::round(periods) >= 1
                && std::abs(periods - std::round(periods)) <= kRateTolerance;
        }
        return flashes.size() < 2 || 2 * whole >= int(flashes.size()) - 1;
    }

    double spacingPeriod() const
    {
        const std::vector<FoundFlash> &flashes = m_search.flashes;
        std::vector<double> spacings;
        for (std::size_t i = 1; i < flashes.size(); ++i)
            spacings.push_back(flashes[i].centroid - flashes[i - 1].centroid);
        const double closest = *std::min_element(spacings.begin(), spacings.end());
        std::vector<double> periods;
        for (const double spacing : spacings)
            periods.push_back(double(m_sequence.schedule.period()) * std::round(spacing / closest)
                              / spacing);
        return Median(periods);
    }

    // A flash's light middle, in seconds after the first row's exposure starts: by the camera
    // times where there are some (they see dropped frames), else by the frames.
    double flashTime(double frame) const
    {
        const double half = m_options.exposureSeconds / 2;
        if (m_camera.empty())
            return frame * m_approxPeriod + half;
        const auto after = std::lower_bound(m_frame.begin(), m_frame.end(), frame);
        std::size_t r = std::size_t(after - m_frame.begin());
        r = std::clamp<std::size_t>(r, 1, m_frame.size() - 1);
        const double fraction = (frame - m_frame[r - 1]) / (m_frame[r] - m_frame[r - 1]);
        return m_camera[r - 1] + fraction * (m_camera[r] - m_camera[r - 1]) - m_camera.front()
            + half;
    }

    void matchFlashes()
    {
        MatchingInput input;
        input.origin = m_origin;
        for (const FoundFlash &flash : m_search.flashes)
            input.flashTimes.push_back(flashTime(flash.centroid));
        input.recordedSeconds = flashTime(m_frame.back()) + m_options.exposureSeconds / 2;
        input.edgeSeconds =
            m_model->pulseSeconds() + m_options.exposureSeconds + 2 * m_approxPeriod;
        input.lightDelay = m_sequence.pulse.centroidMs() / 1000;
        input.firstFiring = m_model->firingSeconds(0);
        input.period = double(m_sequence.schedule.period());
        input.count = m_sequence.schedule.count();
        if (m_options.near)
            input.guess = m_options.near->since(m_origin);
        else if (!m_camera.empty())
            input.guess = m_camera.front();
        for (const FiringMatch &match : MatchFlashes(input))
            m_matches.push_back(Match {match.flash, match.firing});
    }

    // The line through the flashes' light centroids: where the fit starts from. Flashes far
    // from it (a quarter of the sequence's period) match no firing after all.
    void initialLine(double &intercept, double &slope)
    {
        const double lightCentre =
            m_sequence.pulse.centroidMs() / 1000 - m_options.exposureSeconds / 2;
        for (;;) {
            std::vector<double> x;
            std::vector<double> y;
            for (const Match &match : m_matches) {
                x.push_back(m_search.flashes[std::size_t(match.flash)].centroid);
                y.push_back(m_model->firingSeconds(match.firing) + lightCentre);
            }
            const double meanX = std::accumulate(x.begin(), x.end(), 0.0) / double(x.size());
            const double meanY = std::accumulate(y.begin(), y.end(), 0.0) / double(y.size());
            double sxx = 0, sxy = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                sxx += (x[i] - meanX) * (x[i] - meanX);
                sxy += (x[i] - meanX) * (y[i] - meanY);
            }
            const double span = x.back() - x.front();
            slope = m_approxPeriod;
            if (x.size() >= 3 && span >= 100 && std::abs(sxy / sxx / m_approxPeriod - 1) < 0.1)
                slope = sxy / sxx;
            intercept = meanY - slope * meanX;
            std::size_t worst = 0;
            double worstDistance = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const double distance = std::abs(y[i] - intercept - slope * x[i]);
                if (distance > worstDistance) {
                    worstDistance = distance;
                    worst = i;
                }
            }
            if (worstDistance <= double(m_sequence.schedule.period()) / 4 || m_matches.size() < 3)
                return;
            m_matches.erase(m_matches.begin() + std::ptrdiff_t(worst));
        }
    }

    std::vector<int> windowRows(const FoundFlash &flash) const
    {
        const int margin =
            int(std::ceil((m_model->pulseSeconds() + m_options.exposureSeconds) / m_approxPeriod))
            + 2;
        std::vector<int> rows;
        for (int r = std::max(flash.firstRow - margin, 0);
             r <= std::min(flash.lastRow + margin, m_rows - 1); ++r)
            rows.push_back(r);
        return rows;
    }

    TimingResult fit()
    {
        double intercept = 0;
        double slope = 0;
        initialLine(intercept, slope);

        std::vector<char> used(std::size_t(m_rows), 1);
        for (int r = 0; r < m_rows; ++r)
            used[std::size_t(r)] = !m_saturated[std::size_t(r)];
        std::vector<char> matched(m_search.flashes.size(), 0);
        for (const Match &match : m_matches)
            matched[std::size_t(match.flash)] = 1;
        for (std::size_t i = 0; i < m_search.flashes.size(); ++i) {
            if (matched[i])
                continue;
            const FoundFlash &flash = m_search.flashes[i];
            for (int r = std::max(flash.firstRow - 1, 0);
                 r <= std::min(flash.lastRow + 1, m_rows - 1); ++r)
                used[std::size_t(r)] = 0;
        }
        if (std::count(used.begin(), used.end(), char(1)) < kMinimumFrames)
            throw TimingError(
                TimingError::Reason::TooFewFrames,
                Texts::tr("too few frames to fit: most are saturated or belong to flashes "
                          "that match no firing"));

        double centre = 0;
        for (const Match &match : m_matches)
            centre += m_search.flashes[std::size_t(match.flash)].centroid;
        centre /= double(m_matches.size());

        FrameFit fit(*m_model, m_curve.signal, m_frame, used, centre);
        fit.setPeriodFitted(m_matches.size() >= 2);
        std::vector<std::vector<int>> windows;
        std::vector<int> scanRows;
        for (const Match &match : m_matches) {
            windows.push_back(windowRows(m_search.flashes[std::size_t(match.flash)]));
            scanRows.insert(scanRows.end(), windows.back().begin(), windows.back().end());
        }
        std::sort(scanRows.begin(), scanRows.end());
        scanRows.erase(std::unique(scanRows.begin(), scanRows.end()), scanRows.end());

        FitParameters p {intercept + slope * centre, slope, 0, m_search.background};
        for (int round = 0; round < kMaxRounds; ++round) {
            const int share = 80 / kMaxRounds;
            p = fit.scanStart(p, scanRows);
            p = fit.refine(p, m_control);
            m_control.report(10 + round * share + share / 3);
            fit.weighFromResiduals(p);
            p = fit.refine(p, m_control);
            m_control.report(10 + round * share + 2 * share / 3);
            if (!correctSlips(fit, p, windows))
                break;
        }
        m_control.report(90);
        return result(fit, p, centre, windows, scanRows);
    }

    // Each flash's frames compared with the fit shifted by whole frames: a flash that fits
    // clearly better one or more frames away from where the flash before it fits tells a
    // frame dropped or doubled between the two. Following the flashes one by one keeps a fit
    // that splits the difference (half of the flashes half a frame early, half late) from
    // hiding it; the residuals are weighed by the dark frames' noise alone, which a misfit of
    // the lit frames does not inflate.
    std::vector<int> frameJumps(const FrameFit &fit, const FitParameters &p,
                                const std::vector<std::vector<int>> &windows) const
    {
        const int reach = kSlipSteps * kMaxSlip + kSlipSteps;
        std::vector<int> jumps(windows.size(), 0);
        int reference = 0; // in steps of a fortieth of a period
        for (std::size_t k = 0; k < windows.size(); ++k) {
            std::vector<double> chi2;
            for (int step = -reach; step <= reach; ++step)
                chi2.push_back(fit.chi2(p, windows[k], p.period * step / kSlipSteps, true));
            const auto lowestNear = [&](int centre, int &at) {
                double lowest = std::numeric_limits<double>::infinity();
                for (int step = centre - kSlipSteps / 2; step <= centre + kSlipSteps / 2; ++step) {
                    if (step >= -reach && step <= reach
                        && chi2[std::size_t(step + reach)] < lowest) {
                        lowest = chi2[std::size_t(step + reach)];
                        at = step;
                    }
                }
                return lowest;
            };
            int at = reference;
            const double stay = lowestNear(k == 0 ? 0 : reference, at);
            int bestAt = at;
            double best = stay;
            for (int frames = -kMaxSlip; frames <= kMaxSlip && k > 0; ++frames) {
                int movedAt = 0;
                const double moved = lowestNear(reference + frames * kSlipSteps, movedAt);
                if (frames != 0 && moved < stay - kSlipChi2 && moved < best) {
                    best = moved;
                    bestAt = movedAt;
                    jumps[k] = frames;
                }
            }
            reference = bestAt;
        }
        return jumps;
    }

    // Counts the frames anew from where a jump is found; false when there is none.
    bool correctSlips(FrameFit &fit, const FitParameters &p,
                      const std::vector<std::vector<int>> &windows)
    {
        if (m_matches.size() < 2)
            return false;
        const std::vector<int> jumps = frameJumps(fit, p, windows);

        bool found = false;
        std::vector<double> frames = fit.frames();
        for (std::size_t k = 1; k < m_matches.size(); ++k) {
            if (jumps[k] == 0)
                continue;
            found = true;
            const FoundFlash &before = m_search.flashes[std::size_t(m_matches[k - 1].flash)];
            const FoundFlash &after = m_search.flashes[std::size_t(m_matches[k].flash)];
            FrameSlip slip {before.lastRow + 1, after.firstRow, jumps[k]};
            locateSlip(slip, frames, p.period);
            for (int r = slip.row; r < m_rows; ++r)
                frames[std::size_t(r)] += jumps[k];
            m_slips.push_back(slip);
        }
        fit.setFrames(frames);
        return found;
    }

    // Camera times show where the frame count jumps: the step between two rows that differs
    // most from one period.
    void locateSlip(FrameSlip &slip, const std::vector<double> &frames, double period) const
    {
        if (m_camera.empty())
            return;
        double bestMiss = std::numeric_limits<double>::infinity();
        const int first = std::max(slip.earliestRow, 1);
        const int last = slip.row;
        for (int r = first; r <= last; ++r) {
            const auto i = std::size_t(r);
            const double steps = (m_camera[i] - m_camera[i - 1]) / period;
            const double miss = std::abs(steps - (frames[i] - frames[i - 1]) - slip.frames);
            if (miss < bestMiss) {
                bestMiss = miss;
                slip.earliestRow = slip.row = r;
            }
        }
    }

    // The curvature of the squared residuals tells the uncertainty where the light changes
    // linearly with the frames' times; where it stays flat over a stretch (a flash inside
    // one exposure, a fit resting on a kink), or another minimum nearly as good lies some
    // milliseconds away, the reach of those tells it instead.
    FitUncertainty checkedUncertainty(const FrameFit &fit, const FitParameters &p,
                                      const std::vector<int> &rows,
                                      const std::vector<std::vector<int>> &windows) const
    {
        FitUncertainty uncertainty = fit.uncertainty(p);
        const double curvatureSigma = std::sqrt(uncertainty.covariance[0][0]);
        double halfWidth = std::numeric_limits<double>::infinity();
        ProfileReach reach;
        if (uncertainty.fixed && p.gain > 0 && lightChangesBothWays(fit, p, windows)) {
            reach = fit.profileReach(p, rows, uncertainty.scale);
            if (reach.fixed)
                halfWidth = std::max(fit.shiftInterval(p, rows, curvatureSigma, uncertainty.scale),
                                     reach.start);
        }
        if (!std::isfinite(halfWidth))
            throw notFixed();
        double(&c)[2][2] = uncertainty.covariance;
        const FlashSpread spread = flashSpread(fit, p, windows, uncertainty.scale);
        if (!spread.fixed)
            throw notFixed();
        const double startWidening =
            std::max({halfWidth / curvatureSigma, spread.startSigma / curvatureSigma, 1.0});
        const double periodSigma = std::sqrt(c[1][1]);
        const double periodWidening = periodSigma > 0
            ? std::max({reach.period / periodSigma, spread.periodSigma / periodSigma, 1.0})
            : 1.0;
        c[0][0] *= startWidening * startWidening;
        c[1][1] *= periodWidening * periodWidening;
        c[0][1] *= startWidening * periodWidening;
        c[1][0] = c[0][1];
        return uncertainty;
    }

    struct FlashSpread
    {
        double startSigma = 0;
        double periodSigma = 0;
        bool fixed = false;
    };

    // Each flash on its own: the shifts of its frames within which its residuals grow by less
    // than nine times scale (three standard deviations). A flash whose light stays flat one
    // way over a period bounds the time on one side only and is left out; the others, each taken as
    // a measure of its own time, give the spread of the start (at the centre) and of the period by
    // a weighted line. Where flashes fit only at the edges of such flat stretches, the fit's
    // curvature alone would claim far too little.
    FlashSpread flashSpread(const FrameFit &fit, const FitParameters &p,
                            const std::vector<std::vector<int>> &windows, double scale) const
    {
        double sw = 0, swx = 0, swxx = 0;
        for (std::size_t k = 0; k < windows.size(); ++k) {
            const double best = fit.bestShift(p, windows[k], 0);
            // Bounds at three standard deviations: a flash whose residuals rise by one and
            // then stay flat bounds nothing.
            const auto [low, high] = fit.shiftBounds(p, windows[k], best, 9 * scale);
            if (!std::isfinite(low) || !std::isfinite(high) || high <= low)
                continue;
            const double sigma = (high - low) / 6;
            const double x = m_search.flashes[std::size_t(m_matches[k].flash)].centroid;
            const double w = 1 / (sigma * sigma);
            sw += w;
            swx += w * x;
            swxx += w * x * x;
        }
        FlashSpread spread;
        if (sw <= 0)
            return spread;
        spread.fixed = true;
        const double meanX = swx / sw;
        const double spreadX = swxx - sw * meanX * meanX;
        const double centre = fit.centre();
        spread.periodSigma = spreadX > 0 ? 1 / std::sqrt(spreadX) : 0;
        spread.startSigma = std::sqrt(
            1 / sw + std::pow(centre - meanX, 2) * spread.periodSigma * spread.periodSigma);
        return spread;
    }

    // Whether the light of some frame changes whichever way the frames move: only then do the
    // flashes measure their times. A fit resting where an exposure's edge just touches a
    // pulse (or a level change) finds a slope on one side that measures nothing, as the light
    // stays the same on the other.
    bool lightChangesBothWays(const FrameFit &fit, const FitParameters &p,
                              const std::vector<std::vector<int>> &windows) const
    {
        const double tiny = 1e-9 * m_sequence.pulse.total();
        for (const std::vector<int> &rows : windows) {
            for (const int row : rows) {
                const double start = fit.rowStart(p, row);
                const double here = m_model->at(start).light;
                const double later = m_model->at(start + kProbeSeconds).light;
                const double earlier = m_model->at(start - kProbeSeconds).light;
                if (std::abs(later - here) > tiny && std::abs(here - earlier) > tiny)
                    return true;
            }
        }
        return false;
    }

    // The squared residuals over a whole frame either way, the start moved (or the period, the
    // farthest frames moving by as much), finer than the uncertainty: every value that fits
    // within five standard deviations must lie inside the reported five sigma, none apart from
    // the fit may fit nearly as well, and at no start may the light stand still (the bound
    // infinite there: nothing fixes the time).
    // Returns false where either is far from quadratic.
    bool checkWholeFrame(const FrameFit &fit, const FitParameters &p, const std::vector<int> &rows,
                         const std::vector<std::vector<int>> &windows, FitUncertainty &uncertainty,
                         double &firstFrameSigma) const
    {
        double(&c)[2][2] = uncertainty.covariance;
        const double unit = std::max(uncertainty.scale, 1.0);
        const double(&b)[2][2] = uncertainty.bound;
        const Reach start =
            wholeFrameReach(fit, p, rows, windows, false, c[0][0], b[0][0] * unit, unit, {}, 0);
        widen(c, 0, start.sigma);
        const double span = fit.span(rows);
        bool quadratic = start.quadratic;
        if (c[1][1] > 0 && span > 0) {
            const Reach period = wholeFrameReach(fit, p, rows, windows, true, c[1][1] * span * span,
                                                 b[1][1] * span * span * unit, unit, {}, 0);
            widen(c, 1, period.sigma / span);
            quadratic = quadratic && period.quadratic;
            // The first frame's own search, the period free within its five standard deviations:
            // each held alone would hide a first frame that fits as well with the period a little
            // off, such as where every flash falls at one phase and nothing fixes the time.
            const double reach = std::min(5 * std::sqrt(c[1][1]), p.period / span);
            std::vector<double> periodChanges;
            for (int i = -kPeriodSteps; i <= kPeriodSteps; ++i)
                periodChanges.push_back(reach * i / kPeriodSteps);
            const double centre = fit.centre();
            const auto atFirst = [centre](const double(&m)[2][2]) {
                return std::max(m[0][0] - 2 * centre * m[0][1] + centre * centre * m[1][1], 0.0);
            };
            const Reach first = wholeFrameReach(fit, p, rows, windows, false, atFirst(c),
                                                atFirst(b) * unit, unit, periodChanges, -centre);
            firstFrameSigma = first.sigma;
            quadratic = quadratic && first.quadratic;
        }
        // Far from quadratic, the curvature's correlation of the two tells nothing: the first
        // frame, which lies off the centre, may not borrow precision from it.
        if (!quadratic)
            c[0][1] = c[1][0] = 0;
        return quadratic;
    }

    // The farthest first-frame shift of any start and period that keep every flash within its
    // own five standard deviations, taken as four sigma like any stretch far from quadratic. Where
    // the flashes repeat one phase, their flat stretches coincide and averaging them tells nothing
    // more; this takes only what all of them allow.
    double consistentReach(const FrameFit &fit, const FitParameters &p,
                           const std::vector<std::vector<int>> &windows, double unit) const
    {
        // Each flash alone, its gain and background fitted anew at each shift: a phase of the
        // pulse that one frame sees may trade against the gain.
        std::vector<double> shifts;
        for (int i = -kFlashSteps; i <= kFlashSteps; ++i)
            shifts.push_back(p.period * i / kFlashSteps);
        std::vector<double> a, lo, hi;
        double farthest = 0;
        for (std::size_t k = 0; k < windows.size(); ++k) {
            const std::vector<double> profile = fit.shiftProfile(p, windows[k], shifts, false);
            const double base = *std::min_element(profile.begin(), profile.end());
            double low = p.period;
            double high = -p.period;
            for (std::size_t i = 0; i < shifts.size(); ++i) {
                if (profile[i] - base <= kFiveSigma * unit) {
                    low = std::min(low, shifts[i] - p.period / kFlashSteps);
                    high = std::max(high, shifts[i] + p.period / kFlashSteps);
                }
            }
            a.push_back(m_search.flashes[std::size_t(m_matches[k].flash)].centroid - fit.centre());
            lo.push_back(low);
            hi.push_back(high);
            farthest = std::max(farthest, std::abs(a.back()));
        }
        // For a change d of the period, the starts every flash allows lie between these.
        const auto lowest = [&](double d) {
            double value = -std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < a.size(); ++k)
                value = std::max(value, lo[k] - a[k] * d);
            return value;
        };
        const auto highest = [&](double d) {
            double value = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < a.size(); ++k)
                value = std::min(value, hi[k] - a[k] * d);
            return value;
        };
        const double limit = farthest > 0 ? p.period / farthest : 0;
        const auto room = [&](double d) { return highest(d) - lowest(d); };
        const double widest = maximise(room, -limit, limit);
        if (room(widest) < 0)
            return 0;
        const auto edge = [&](double inside, double outside) {
            for (int i = 0; i < 60; ++i) {
                const double middle = (inside + outside) / 2;
                (room(middle) >= 0 ? inside : outside) = middle;
            }
            return inside;
        };
        const double from = edge(widest, -limit);
        const double to = edge(widest, limit);
        const double centre = fit.centre();
        const double dLatest =
            maximise([&](double d) { return highest(d) - centre * d; }, from, to);
        const double dEarliest =
            maximise([&](double d) { return -(lowest(d) - centre * d); }, from, to);
        return std::max(std::abs(highest(dLatest) - centre * dLatest),
                        std::abs(lowest(dEarliest) - centre * dEarliest));
    }

    // The maximum of a concave function on [from, to], by ternary search.
    template<typename Function>
    static double maximise(const Function &f, double from, double to)
    {
        for (int i = 0; i < 100; ++i) {
            const double left = from + (to - from) / 3;
            const double right = to - (to - from) / 3;
            (f(left) < f(right) ? from : to) = f(left) < f(right) ? left : right;
        }
        return (from + to) / 2;
    }

    struct Reach
    {
        double sigma = 0;
        bool quadratic = true;
    };

    // Sets parameter i's standard deviation to at least sigma, keeping its correlation.
    static void widen(double (&c)[2][2], int i, double sigma)
    {
        if (!(sigma * sigma > c[i][i]) || !(c[i][i] > 0))
            return;
        const double widening = sigma / std::sqrt(c[i][i]);
        c[i][i] = sigma * sigma;
        c[0][1] *= widening;
        c[1][0] = c[0][1];
    }

    // The standard deviation, in seconds of shift, that five of reach every shift fitting
    // within five standard deviations; throws where the shifts do not fix the time. Given
    // changes of the period, the best of them at each shift, which is that of the exposure pivot
    // frames from the centre.
    Reach wholeFrameReach(const FrameFit &fit, const FitParameters &p, const std::vector<int> &rows,
                          const std::vector<std::vector<int>> &windows, bool tilted,
                          double variance, double curvatureVariance, double unit,
                          const std::vector<double> &periodChanges, double pivot) const
    {
        const bool free = !tilted && !periodChanges.empty();
        // The period's search is costlier: its steps are coarser.
        const double step =
            std::max(std::clamp(std::sqrt(variance) / 3, p.period / 1000, p.period / 200),
                     free ? p.period / kFreeSteps : 0);
        const int steps = int(std::ceil(p.period / step));
        std::vector<double> shifts;
        for (int i = -steps; i <= steps; ++i)
            shifts.push_back(step * i);
        // Where the period may move, the best of its changes at each start.
        std::vector<double> periodChange(shifts.size(), 0);
        const auto freeAt = [&](double shift, double &change) {
            return fit.bestOverPeriods(p, rows, shift, pivot, periodChanges, change);
        };
        std::vector<double> profile;
        if (!free) {
            profile = fit.shiftProfile(p, rows, shifts, tilted);
        } else {
            for (std::size_t i = 0; i < shifts.size(); ++i)
                profile.push_back(freeAt(shifts[i], periodChange[i]));
        }
        const double base = *std::min_element(profile.begin(), profile.end());

        // Runs of shifts within five standard deviations; a run whose best lies within three
        // is a second solution when it is not the fit's own.
        double low = 0;
        double high = 0;
        const std::size_t zero = std::size_t(steps);
        for (std::size_t i = 0; i < profile.size();) {
            if (profile[i] - base > kFiveSigma * unit) {
                ++i;
                continue;
            }
            std::size_t end = i;
            double best = profile[i];
            std::size_t bestAt = i;
            while (end < profile.size() && profile[end] - base <= kFiveSigma * unit) {
                if (profile[end] < best) {
                    best = profile[end];
                    bestAt = end;
                }
                ++end;
            }
            const bool own = i <= zero + 1 && end + 1 >= zero;
            if (!own && best - base <= kThreeSigma * unit)
                throw TimingError(TimingError::Reason::Ambiguous,
                                  Texts::tr("the frames fit nearly as well with the %1 moved by "
                                            "%2 ms: the flashes do not tell the two apart; %3")
                                      .arg(tilted ? Texts::tr("frame period (the farthest frames)")
                                                  : Texts::tr("first frame"))
                                      .arg(shifts[bestAt] * 1e3, 0, 'f', 2)
                                      .arg(remedy(p.period)));
            if (i == 0 || end == profile.size())
                throw TimingError(TimingError::Reason::NotFixed,
                                  Texts::tr("the flashes fit as well with the frames moved by a "
                                            "whole frame: %1")
                                      .arg(remedy(p.period)));
            low = std::min(low, shifts[i]);
            high = std::max(high, shifts[end - 1]);
            i = end;
        }
        for (std::size_t i = 0; i < shifts.size() && !tilted; ++i) {
            if (shifts[i] < low || shifts[i] > high)
                continue;
            FitParameters moved = p;
            moved.start += shifts[i] - pivot * periodChange[i];
            moved.period += periodChange[i];
            if (!lightChangesBothWays(fit, moved, windows))
                throw TimingError(TimingError::Reason::NotFixed,
                                  Texts::tr("the flashes do not fix the frames' times: at starts "
                                            "%1 ms from the fit, which fit within the noise, no "
                                            "exposure sees the light change (the pulse's edges "
                                            "fall between or inside exposures); %2")
                                      .arg(shifts[i] * 1e3, 0, 'f', 2)
                                      .arg(remedy(p.period)));
        }
        // Where the residuals are far from quadratic (flat stretches, kinks), the stretch is
        // taken as four sigma: the search holds the other parameter while the truth may lie
        // off its line.
        // The coarser steps of a free period are narrowed to the edges, which would otherwise
        // widen a well-posed sigma by a step.
        double extent = std::max(-low, high) + step;
        if (free) {
            const auto edge = [&](double inside, double outside) {
                for (int i = 0; i < kEdgeHalvings; ++i) {
                    const double middle = (inside + outside) / 2;
                    double change = 0;
                    (freeAt(middle, change) - base <= kFiveSigma * unit ? inside : outside) =
                        middle;
                }
                return std::abs(outside);
            };
            extent = std::max(edge(low, low - step), edge(high, high + step));
        }
        const bool quadratic =
            std::max(-low, high) / 5 <= kQuadraticSlack * std::sqrt(curvatureVariance);
        return Reach {extent / (quadratic ? 5 : 4), quadratic};
    }

    // What would let the recording fix the time.
    QString remedy(double period) const
    {
        const double exposure = m_options.exposureSeconds;
        const int ramp = int(std::ceil(2e3 * std::max(exposure, period - exposure)));
        return Texts::tr("an exposure closer to the frame period, a pulse with slower edges (a "
                         "ramp of at least %1 ms) or more flashes would fix it")
            .arg(ramp);
    }

    // How well the model explains the frames near the flashes.
    GoodnessOfFit judged(const FrameFit &fit, const FitParameters &p,
                         const std::vector<std::vector<int>> &windows) const
    {
        std::vector<FrameResidual> frames;
        std::vector<char> seen(std::size_t(m_rows), 0);
        for (std::size_t k = 0; k < windows.size(); ++k) {
            const double firing = m_model->firingSeconds(m_matches[k].firing);
            for (const int row : windows[k]) {
                if (!fit.used(row) || seen[std::size_t(row)])
                    continue;
                seen[std::size_t(row)] = 1;
                const double start = fit.rowStart(p, row);
                const double light = p.gain * m_model->at(start).light;
                frames.push_back(
                    FrameResidual {m_curve.signal[std::size_t(row)] - (light + p.background), light,
                                   start - firing, int(k)});
            }
        }
        return JudgeFit(std::move(frames), fit.darkVariance(), m_matches.size() >= 2 ? 4 : 3,
                        int(windows.size()));
    }

    TimingResult result(const FrameFit &fit, const FitParameters &p, double centre,
                        const std::vector<std::vector<int>> &windows,
                        const std::vector<int> &rows) const
    {
        const GoodnessOfFit goodness = judged(fit, p, windows);
        FitUncertainty uncertainty;
        // The first frame's farthest shift that every flash allows, where that is needed.
        double allowed = 0;
        // The first frame's, from its search with the period free.
        double freeSigma = 0;
        try {
            uncertainty = checkedUncertainty(fit, p, rows, windows);
            if (!checkWholeFrame(fit, p, rows, windows, uncertainty, freeSigma))
                allowed = consistentReach(fit, p, windows, std::max(uncertainty.scale, 1.0));
        } catch (const TimingError &error) {
            // A model that does not fit is the likelier cause: say so first.
            if (!goodness.poor())
                throw;
            throw TimingError(error.reason(),
                              MisfitWarning(goodness) + QStringLiteral("; ") + error.message());
        }
        // The bound at the solution, for the first frame: no sigma may claim less.
        const double(&b)[2][2] = uncertainty.bound;
        const double boundSigma =
            std::sqrt(std::max(b[0][0] - 2 * centre * b[0][1] + centre * centre * b[1][1], 0.0));
        if (!std::isfinite(boundSigma) || boundSigma > p.period || allowed > p.period)
            throw TimingError(TimingError::Reason::NotFixed,
                              Texts::tr("the flashes fix the first frame's time only to %1 ms, "
                                        "more than a frame: %2")
                                  .arg(std::max(boundSigma, allowed) * 1e3, 0, 'f', 1)
                                  .arg(remedy(p.period)));
        TimingResult result;
        const double start = p.start - centre * p.period;
        const double(&c)[2][2] = uncertainty.covariance;
        result.firstFrameUtc = UtcTime::at(m_origin, start);
        result.period = p.period;
        result.firstFrameSigma = std::max(
            {std::sqrt(std::max(c[0][0] - 2 * centre * c[0][1] + centre * centre * c[1][1], 0.0)),
             boundSigma, allowed / 4, freeSigma});
        result.firstFrameBound = boundSigma;
        if (m_matches.size() >= 2)
            result.periodSigma = std::max(std::sqrt(c[1][1]), std::sqrt(std::max(b[1][1], 0.0)));
        result.fit = goodness;
        result.gain = p.gain;
        result.background = p.background;
        result.saturationLevel = m_saturationLevel;
        result.saturatedFrames = int(std::count(m_saturated.begin(), m_saturated.end(), char(1)));
        result.slips = m_slips;
        result.frame = fit.frames();

        double squares = 0;
        result.model.resize(std::size_t(m_rows));
        result.residual.resize(std::size_t(m_rows));
        for (int r = 0; r < m_rows; ++r) {
            const auto i = std::size_t(r);
            result.model[i] = fit.modelAt(p, r);
            result.residual[i] = fit.used(r) ? m_curve.signal[i] - result.model[i] : std::nan("");
            if (fit.used(r)) {
                squares += result.residual[i] * result.residual[i];
                ++result.framesUsed;
            }
        }
        result.residualRms = std::sqrt(squares / std::max(result.framesUsed, 1));

        std::map<int, std::size_t> matchOf;
        for (std::size_t k = 0; k < m_matches.size(); ++k)
            matchOf[m_matches[k].flash] = k;
        for (int i = 0; i < int(m_search.flashes.size()); ++i) {
            FlashReport report;
            report.found = m_search.flashes[std::size_t(i)];
            if (const auto k = matchOf.find(i); k != matchOf.end()) {
                const Match &match = m_matches[k->second];
                report.firing = match.firing;
                report.firingUtc = UtcTime {m_sequence.schedule.firingTime(match.firing), 0};
                report.shift = fit.bestShift(p, windows[k->second], 0);
            }
            result.flashes.push_back(report);
        }
        result.flashesUsed = int(m_matches.size());
        cameraClock(result, fit, p, c);
        m_control.report(100);
        return result;
    }

    // The camera clock against the fitted exposure starts: its offset (median) and drift, each
    // uncertain by the camera times' own scatter and by the fit's uncertainty at that frame.
    void cameraClock(TimingResult &result, const FrameFit &fit, const FitParameters &p,
                     const double (&c)[2][2]) const
    {
        if (m_camera.empty())
            return;
        std::vector<double> offsets;
        double meanX = 0, meanY = 0;
        for (int r = 0; r < m_rows; ++r) {
            const double start = fit.rowStart(p, r);
            offsets.push_back(m_camera[std::size_t(r)] - start);
            meanX += start;
            meanY += offsets.back();
        }
        meanX /= m_rows;
        meanY /= m_rows;
        double sxx = 0, sxy = 0;
        for (int r = 0; r < m_rows; ++r) {
            const double x = fit.rowStart(p, r) - meanX;
            sxx += x * x;
            sxy += x * (offsets[std::size_t(r)] - meanY);
        }
        const double drift = sxx > 0 ? sxy / sxx : 0;
        double scatter = 0;
        for (int r = 0; r < m_rows; ++r) {
            const double miss =
                offsets[std::size_t(r)] - meanY - drift * (fit.rowStart(p, r) - meanX);
            scatter += miss * miss;
        }
        scatter /= std::max(m_rows - 2, 1);
        // The median's own spread is that of a mean of a normal sample times sqrt(pi / 2).
        const double middle = m_frame[std::size_t(m_rows / 2)] - fit.centre();
        const double startVariance = c[0][0] + 2 * middle * c[0][1] + middle * middle * c[1][1];
        result.cameraOffset = Median(std::move(offsets));
        result.cameraOffsetSigma =
            std::sqrt(std::max(startVariance, 0.0) + M_PI / 2 * scatter / m_rows);
        if (sxx > 0) {
            result.cameraDrift = drift;
            result.cameraDriftSigma = std::sqrt(scatter / sxx + c[1][1] / (p.period * p.period));
        }
    }

    const LightCurve &m_curve;
    const FlashSequence &m_sequence;
    const TimingOptions &m_options;
    const TimingControl &m_control;
    const int m_rows;
    qint64 m_origin = 0;
    const ExposureModel *m_model = nullptr;
    std::vector<double> m_frame;
    std::vector<double> m_camera;
    FlashSearch m_search;
    std::vector<char> m_saturated;
    std::optional<double> m_saturationLevel;
    double m_approxPeriod = 0;
    std::vector<Match> m_matches;
    std::vector<FrameSlip> m_slips;
};

} // namespace

QString MisfitWarning(const GoodnessOfFit &fit)
{
    return Texts::tr("the model does not fit the frames (chi-square %1 per degree of freedom, "
                     "above %2): check the pulse, the exposure and the saturation level")
        .arg(fit.chi2PerDof, 0, 'f', 1)
        .arg(fit.threshold, 0, 'f', 1);
}

UtcTime TimingResult::rowUtc(int row) const
{
    return UtcTime::at(firstFrameUtc.seconds,
                       firstFrameUtc.fraction + frame[std::size_t(row)] * period);
}

int TimingResult::unmatchedFlashes() const
{
    return int(std::count_if(flashes.begin(), flashes.end(),
                             [](const FlashReport &flash) { return !flash.firing; }));
}

TimingResult FitTiming(const LightCurve &curve, const FlashSequence &sequence,
                       const TimingOptions &options, const TimingControl &control)
{
    return Solver(curve, sequence, options, control).solve();
}
