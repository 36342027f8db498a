/*
 * Fits frames' signals to the exposure model by weighted least squares over start, period, gain
 * and background. scanStart makes a coarse search over shifts within a period, solving gain and
 * background linearly, and refine polishes its result by Levenberg-Marquardt. weighFromResiduals
 * sets per-row weights and the dark variance from a fit's residuals; these start at 1 and feed
 * every later chi2, linear fit, uncertainty and refinement, so weighing between fits changes them.
 * The other methods probe the chi2 surface around a fit: profiles over shifts and period changes,
 * the reach of near-equal minima, and the shifts where chi2 grows by a given scale.
 */
#include "core/timing/timing_fit.h"

#include <Eigen/Dense>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

using Vector4 = Eigen::Vector4d;
using Matrix4 = Eigen::Matrix4d;

// refine stops after this many trial steps even when not converged.
constexpr int kMaxIterations = 200;
// scanStart tries 2 x 100 + 1 = 201 shifts, a hundredth of a period apart, over one period either
// side.
constexpr int kScanSteps = 100;
// profileReach steps by two-hundredths of a period over one period either side, 401 shifts.
constexpr int kProfileSteps = 200;
// Each golden-section iteration shrinks the two-step bracket by 0.618, so 12 leave about 0.618^12
// ≈ 0.003 of it.
constexpr int kGoldenSteps = 12;

// The order (start, period, gain, background) is shared by evaluate's Jacobian and by the
// held-period index 1 in solveScaled and uncertainty.
Vector4 toVector(const FitParameters &p)
{
    return Vector4(p.start, p.period, p.gain, p.background);
}

FitParameters fromVector(const Vector4 &q)
{
    return FitParameters {q[0], q[1], q[2], q[3]};
}

// Totals of one pass: chi2 and rows over every row visited, chi2Lit and litRows over those whose
// exposure got light, and J^T W J and J^T W r when asked.
struct Pass
{
    double chi2 = 0;
    double chi2Lit = 0;
    int rows = 0;
    int litRows = 0;
    Matrix4 normal = Matrix4::Zero();
    Vector4 gradient = Vector4::Zero();
};

// Solved with the matrix scaled to a unit diagonal (the period's column is some 10^4 times
// the start's); held parameters get no step.
Vector4 solveScaled(Matrix4 normal, Vector4 gradient, double lambda, bool periodFitted)
{
    // A held period gets an identity row and column and no gradient, so its step solves to exactly
    // 0 without making the matrix singular.
    if (!periodFitted) {
        normal.row(1).setZero();
        normal.col(1).setZero();
        normal(1, 1) = 1;
        gradient[1] = 0;
    }
    Vector4 scale;
    for (int i = 0; i < 4; ++i)
        scale[i] = normal(i, i) > 0 ? 1 / std::sqrt(normal(i, i)) : 0;
    Matrix4 scaled = scale.asDiagonal() * normal * scale.asDiagonal();
    // Marquardt damping on the unit diagonal: a small lambda approaches Gauss-Newton, a large one
    // a short gradient step.
    scaled.diagonal().array() += lambda;
    for (int i = 0; i < 4; ++i) {
        // Rows zeroed by a scale of 0 would leave only lambda on the diagonal; a 1 keeps the LDLT
        // solve well posed.
        if (scale[i] == 0)
            scaled(i, i) = 1;
    }
    // Solves (S N S + lambda I) y = S g and returns S y, the step in the parameters' own units.
    const Vector4 step = scaled.ldlt().solve(scale.asDiagonal() * gradient);
    return scale.asDiagonal() * step;
}

} // namespace

TimingCancelled::TimingCancelled()
    : LuxoraError(QCoreApplication::translate("FrameFit", "the fit was cancelled"))
{
}

// Model and signal are held by reference and must outlive the fit; every weight starts at 1 until
// weighFromResiduals.
FrameFit::FrameFit(const ExposureModel &model, const std::vector<double> &signal,
                   std::vector<double> frame, std::vector<char> used, double centre)
    : m_model(model)
    , m_signal(signal)
    , m_frame(std::move(frame))
    , m_used(std::move(used))
    , m_weight(m_signal.size(), 1.0)
    , m_centre(centre)
{
}

int FrameFit::usedRows() const
{
    // Counts the mask's entries equal to 1.
    return int(std::count(m_used.begin(), m_used.end(), char(1)));
}

namespace {

// One pass over the frames: the weighted squared residuals and, when asked, the normal
// equations. Written out here rather than as a member so that the loop stays plain.
template<typename Rows>
Pass evaluate(const ExposureModel &model, const std::vector<double> &signal,
              const std::vector<double> &frame, const std::vector<double> &weight, const Rows &rows,
              double centre, const Vector4 &q, bool normal)
{
    Pass pass;
    // rows is called with a visitor and chooses which indices it gets; refine and uncertainty pass
    // one that visits every used row.
    rows([&](std::size_t r) {
        const double relative = frame[r] - centre;
        // Frame r's exposure starts at start plus its distance from the centre frame times the
        // period.
        const ExposureLight light = model.at(q[0] + relative * q[1]);
        const double residual = signal[r] - (q[2] * light.light + q[3]);
        const double w = weight[r];
        const double term = w * residual * residual;
        pass.chi2 += term;
        ++pass.rows;
        // Rows whose exposure gets no light count only in chi2 and rows; uncertainty uses the lit
        // totals to widen the error.
        if (light.light > 0) {
            pass.chi2Lit += term;
            ++pass.litRows;
        }
        if (normal) {
            const double slope = q[2] * light.slope;
            // Derivatives of gain x light(start + relative x period) + background: gain x slope
            // for start, that times relative for period, light for gain, 1 for background.
            const Vector4 j(slope, slope * relative, light.light, 1.0);
            pass.normal.noalias() += w * j * j.transpose();
            // The gradient is J^T W r with r = signal - model, so the solved step is added to move
            // toward smaller chi2.
            pass.gradient.noalias() += w * residual * j;
        }
    });
    return pass;
}

} // namespace

FitParameters FrameFit::refine(FitParameters p, const TimingControl &control) const
{
    const auto allRows = [this](auto visit) {
        for (std::size_t r = 0; r < m_used.size(); ++r) {
            if (m_used[r])
                visit(r);
        }
    };
    const auto run = [&](const Vector4 &q) {
        return evaluate(m_model, m_signal, m_frame, m_weight, allRows, m_centre, q, true);
    };
    Vector4 q = toVector(p);
    Pass current = run(q);
    // Damping is divided by 10 after each accepted step, never below 1e-12, and multiplied by 10
    // after each rejected one.
    double lambda = 1e-3;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        // Cancellation is checked once per iteration, before the solve and the pass over the
        // frames.
        if (control.cancelled())
            throw TimingCancelled();
        const Vector4 step = solveScaled(current.normal, current.gradient, lambda, m_periodFitted);
        const Vector4 trial = q + step;
        const Pass next = run(trial);
        // An equal chi2 is accepted, so a step that changes nothing still lowers lambda.
        if (next.chi2 <= current.chi2) {
            const double gain = current.chi2 - next.chi2;
            q = trial;
            current = next;
            lambda = std::max(lambda / 10, 1e-12);
            // Converged only when chi2 fell by at most 1e-13 of itself and the start moved by
            // under 1e-9 s.
            if (gain <= 1e-13 * current.chi2 && std::abs(step[0]) < 1e-9)
                break;
        } else {
            lambda *= 10;
            // Damping past 1e12 means no step lowers chi2 any more; the last accepted parameters
            // are returned.
            if (lambda > 1e12)
                break;
        }
    }
    return fromVector(q);
}

// With the exposures fixed, the model is linear in gain and background, so weighted sums give both
// in closed form.
FrameFit::LinearFit FrameFit::linearFit(const FitParameters &p, const std::vector<int> &rows,
                                        double shift, double tilt) const
{
    // Gain and background by weighted linear least squares; the gain is not negative.
    double s = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    for (const int row : rows) {
        if (!used(row))
            continue;
        const double relative = m_frame[std::size_t(row)] - m_centre;
        // Each exposure moves by shift plus tilt times its distance from the centre; a tilt is a
        // change of the period.
        const double x = m_model.at(rowStart(p, row) + shift + tilt * relative).light;
        const double y = m_signal[std::size_t(row)];
        const double w = weight(row);
        s += w;
        sx += w * x;
        sy += w * y;
        sxx += w * x * x;
        sxy += w * x * y;
        syy += w * y * y;
    }
    LinearFit fit;
    // With no weighted rows the default chi2 of infinity is returned, which no search picks over a
    // finite one.
    if (s <= 0)
        return fit;
    const double determinant = s * sxx - sx * sx;
    // x = {0, 1}, y = {2, 5}, w = 1 give det 1, gain 3, background 2 and chi2 0; an equal x
    // everywhere or a negative slope gives gain 0 and the weighted mean as background.
    fit.gain = std::max(determinant > 0 ? (s * sxy - sx * sy) / determinant : 0, 0.0);
    fit.background = (sy - fit.gain * sx) / s;
    // Expansion of the sum of w (y - gain x - background)^2 from the sums, so no second pass over
    // the rows is needed.
    fit.chi2 = syy - 2 * fit.gain * sxy - 2 * fit.background * sy + fit.gain * fit.gain * sxx
        + 2 * fit.gain * fit.background * sx + fit.background * fit.background * s;
    return fit;
}

FitParameters FrameFit::scanStart(FitParameters p, const std::vector<int> &rows) const
{
    double bestChi2 = std::numeric_limits<double>::infinity();
    FitParameters best = p;
    // Shifts run from -period to +period in period/100 steps; a period of 0.04 s gives steps 0.4
    // ms apart.
    for (int step = -kScanSteps; step <= kScanSteps; ++step) {
        const double shift = p.period * step / kScanSteps;
        const LinearFit fit = linearFit(p, rows, shift, 0);
        // Strict < keeps the first, most negative, of equal minima; the period is never changed
        // here.
        if (fit.chi2 < bestChi2) {
            bestChi2 = fit.chi2;
            best = p;
            best.start = p.start + shift;
            best.gain = fit.gain;
            best.background = fit.background;
        }
    }
    return best;
}

ProfileReach FrameFit::profileReach(const FitParameters &p, const std::vector<int> &rows,
                                    double scale) const
{
    // The greatest |frame - centre| of the rows given, so a tilt of shift/span moves the farthest
    // row by shift.
    double span = 0;
    for (const int row : rows)
        span = std::max(span, std::abs(m_frame[std::size_t(row)] - m_centre));
    // base refits gain and background at the fit's own exposures, so every shifted chi2 is
    // compared on equal terms.
    const double base = linearFit(p, rows, 0, 0).chi2;
    ProfileReach reach;
    for (int step = -kProfileSteps; step <= kProfileSteps; ++step) {
        const double shift = p.period * step / kProfileSteps;
        // The largest |shift| anywhere within one period whose chi2 stays within scale of base
        // counts, so a distant second minimum reaches there even past a hump.
        if (linearFit(p, rows, shift, 0).chi2 - base <= scale)
            reach.start = std::max(reach.start, std::abs(shift));
        // The period probe runs only when the period is fitted and some row lies off the centre.
        if (m_periodFitted && span > 0 && linearFit(p, rows, 0, shift / span).chi2 - base <= scale)
            reach.period = std::max(reach.period, std::abs(shift) / span);
    }
    // reach.start equals the period only when a shift of a whole period, the end steps, stays
    // within scale; then the frames are not fixed.
    reach.fixed = reach.start < p.period && (span <= 0 || reach.period * span < p.period);
    return reach;
}

void FrameFit::weighFromResiduals(const FitParameters &p)
{
    double darkSum = 0;
    int dark = 0;
    double allSum = 0;
    int all = 0;
    double highest = 0;
    for (std::size_t r = 0; r < m_used.size(); ++r) {
        if (!m_used[r])
            continue;
        const double light = m_model.at(rowStart(p, int(r))).light;
        const double residual = m_signal[r] - (p.gain * light + p.background);
        allSum += residual * residual;
        ++all;
        highest = std::max(highest, std::abs(m_signal[r]));
        // Dark rows see no light, so their residuals measure the background noise alone.
        if (light <= 0) {
            darkSum += residual * residual;
            ++dark;
        }
    }
    // The floor keeps the variance positive when residuals vanish: 1e-18 times the largest signal
    // squared, at least 1e-18.
    const double floor = 1e-18 * std::max(1.0, highest * highest);
    const double darkVariance =
        std::max(dark >= 5 ? darkSum / dark : allSum / std::max(all, 1), floor);
    m_darkVariance = darkVariance;
    // Shot noise: the variance grows with the light, fitted through the lit frames.
    double moment = 0;
    double norm = 0;
    for (std::size_t r = 0; r < m_used.size(); ++r) {
        if (!m_used[r])
            continue;
        const double signal = std::abs(p.gain * m_model.at(rowStart(p, int(r))).light);
        if (signal <= 0)
            continue;
        const double residual =
            m_signal[r] - (p.gain * m_model.at(rowStart(p, int(r))).light + p.background);
        // Least-squares fit through zero of the excess variance against the lit signal; perLight =
        // sum((r² - dark) s) / sum(s²), never negative.
        moment += (residual * residual - darkVariance) * signal;
        norm += signal * signal;
    }
    const double perLight = norm > 0 ? std::max(moment / norm, 0.0) : 0;
    // Weights are set for every row, used or not; dark 4, perLight 0.5 and signal 10 give weight
    // 1/9.
    for (std::size_t r = 0; r < m_used.size(); ++r) {
        const double signal = std::abs(p.gain * m_model.at(rowStart(p, int(r))).light);
        m_weight[r] = 1 / (darkVariance + perLight * signal);
    }
}

FitUncertainty FrameFit::uncertainty(const FitParameters &p) const
{
    const auto allRows = [this](auto visit) {
        for (std::size_t r = 0; r < m_used.size(); ++r) {
            if (m_used[r])
                visit(r);
        }
    };
    const Pass pass =
        evaluate(m_model, m_signal, m_frame, m_weight, allRows, m_centre, toVector(p), true);
    FitUncertainty result;
    Matrix4 normal = pass.normal;
    if (!m_periodFitted) {
        normal.row(1).setZero();
        normal.col(1).setZero();
    }
    // Three free parameters with the period held, else four; the residual variance below divides
    // by rows minus this.
    const int parameters = m_periodFitted ? 4 : 3;
    // The start is fixed only where some exposure sees the light change as it moves.
    if (!(normal(0, 0) > 0) || pass.rows <= parameters)
        return result;
    Vector4 scale;
    for (int i = 0; i < 4; ++i)
        scale[i] = normal(i, i) > 0 ? 1 / std::sqrt(normal(i, i)) : 0;
    Matrix4 scaled = scale.asDiagonal() * normal * scale.asDiagonal();
    for (int i = 0; i < 4; ++i) {
        if (scale[i] == 0)
            scaled(i, i) = 1;
    }
    Eigen::FullPivLU<Matrix4> lu(scaled);
    // A singular or nearly singular scaled matrix (rcond under 1e-14) returns the default result,
    // not fixed.
    if (!lu.isInvertible() || lu.rcond() < 1e-14)
        return result;
    // The inverse of N is S (S N S)^-1 S, undoing the scaling.
    const Matrix4 inverse = scale.asDiagonal() * lu.inverse() * scale.asDiagonal();
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            result.bound[i][j] = m_periodFitted || (i == 0 && j == 0) ? inverse(i, j) : 0;
    }
    // Residual variance per degree of freedom; chi2 12 over 10 rows with 4 parameters gives 2.
    result.scale = pass.chi2 / (pass.rows - parameters);
    if (pass.litRows > 2)
        result.scale = std::max(result.scale, pass.chi2Lit / (pass.litRows - 2));
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            result.covariance[i][j] = inverse(i, j) * result.scale;
    }
    if (!m_periodFitted) {
        result.covariance[0][1] = result.covariance[1][0] = result.covariance[1][1] = 0;
    }
    // The start counts as fixed only for a finite, positive variance; NaN or infinite results do
    // not.
    result.fixed = std::isfinite(result.covariance[0][0]) && result.covariance[0][0] > 0;
    return result;
}

double FrameFit::chi2(const FitParameters &p, const std::vector<int> &rows, double shift,
                      bool darkNoise) const
{
    double sum = 0;
    for (const int row : rows) {
        if (!used(row))
            continue;
        const double residual = m_signal[std::size_t(row)] - modelAt(p, row, shift);
        // With darkNoise every row gets 1/darkVariance from the last weighing, without the
        // shot-noise part.
        sum += (darkNoise ? 1 / m_darkVariance : weight(row)) * residual * residual;
    }
    return sum;
}

std::vector<double> FrameFit::shiftProfile(const FitParameters &p, const std::vector<int> &rows,
                                           const std::vector<double> &shifts, bool tilted) const
{
    // Tilted shifts are divided by the farthest row's distance, so that row moves by exactly the
    // shift; with every row at the centre the tilt is 0.
    const double farthest = tilted ? span(rows) : 0;
    std::vector<double> profile;
    profile.reserve(shifts.size());
    for (const double shift : shifts) {
        profile.push_back(tilted ? linearFit(p, rows, 0, farthest > 0 ? shift / farthest : 0).chi2
                                 : linearFit(p, rows, shift, 0).chi2);
    }
    return profile;
}

double FrameFit::bestOverPeriods(const FitParameters &p, const std::vector<int> &rows, double shift,
                                 double pivot, const std::vector<double> &periodChanges,
                                 double &periodChange) const
{
    const auto at = [&](double change) {
        // Row offsets become shift + change x (relative - pivot), so the row pivot frames from the
        // centre stays at shift.
        return linearFit(p, rows, shift - pivot * change, change).chi2;
    };
    double best = std::numeric_limits<double>::infinity();
    // The coarse pass keeps the first of equal minima; periodChange stays as passed in when every
    // chi2 is infinite.
    for (const double change : periodChanges) {
        const double chi2 = at(change);
        if (chi2 < best) {
            best = chi2;
            periodChange = change;
        }
    }
    // The valley where the flashes fall at one phase is far narrower than the steps: refined
    // by golden section within a step either side.
    const double step = periodChanges.size() > 1
        ? (periodChanges.back() - periodChanges.front()) / double(periodChanges.size() - 1)
        : 0;
    if (!(step > 0))
        return best;
    constexpr double kGolden = 0.6180339887498949;
    double low = periodChange - step;
    double high = periodChange + step;
    // Interior points at 0.382 and 0.618 of the bracket; each iteration reuses one and evaluates
    // one new chi2.
    double left = high - kGolden * (high - low);
    double right = low + kGolden * (high - low);
    double atLeft = at(left);
    double atRight = at(right);
    for (int i = 0; i < kGoldenSteps; ++i) {
        // The minimum lies left of right, so the bracket becomes [low, right].
        if (atLeft < atRight) {
            high = right;
            right = left;
            atRight = atLeft;
            left = high - kGolden * (high - low);
            atLeft = at(left);
        } else {
            low = left;
            left = right;
            atLeft = atRight;
            right = low + kGolden * (high - low);
            atRight = at(right);
        }
    }
    // The refined point is adopted only when it beats the coarse best.
    if (std::min(atLeft, atRight) < best) {
        best = std::min(atLeft, atRight);
        periodChange = atLeft < atRight ? left : right;
    }
    return best;
}

double FrameFit::span(const std::vector<int> &rows) const
{
    double farthest = 0;
    for (const int row : rows)
        farthest = std::max(farthest, std::abs(m_frame[std::size_t(row)] - m_centre));
    return farthest;
}

double FrameFit::bestShift(const FitParameters &p, const std::vector<int> &rows, double shift) const
{
    // Gauss-Newton in the one shift; the light is piecewise linear in it.
    for (int iteration = 0; iteration < 20; ++iteration) {
        double curvature = 0;
        double gradient = 0;
        for (const int row : rows) {
            if (!used(row))
                continue;
            const ExposureLight light = m_model.at(rowStart(p, row) + shift);
            const double residual =
                m_signal[std::size_t(row)] - (p.gain * light.light + p.background);
            const double slope = p.gain * light.slope;
            curvature += weight(row) * slope * slope;
            gradient += weight(row) * slope * residual;
        }
        // No slope at any row, every exposure where the light is flat, leaves the shift as given.
        if (!(curvature > 0))
            break;
        // Steps are clamped so that one iteration moves the exposures by at most a quarter period.
        const double step = std::clamp(gradient / curvature, -p.period / 4, p.period / 4);
        const double next = shift + step;
        // A step that raises chi2 ends the search, keeping the last accepted shift; there are at
        // most 20 iterations.
        if (chi2(p, rows, next) > chi2(p, rows, shift))
            break;
        shift = next;
        if (std::abs(step) < 1e-9)
            break;
    }
    return shift;
}

namespace {

// How far from `from` the function grows by `scale`, stepping out by doubling from `guess` and
// halving back; infinite past `limit`.
template<typename Chi2>
double reachOf(const Chi2 &chi2, double from, double sign, double guess, double scale, double limit)
{
    const double lowest = chi2(from);
    double inside = 0;
    // Starting at guess, at least 1e-7, the distance doubles while chi2 stays within scale of its
    // value at from; the last inside and first outside distances bracket the crossing.
    double outside = std::max(guess, 1e-7);
    while (chi2(from + sign * outside) - lowest < scale) {
        inside = outside;
        outside *= 2;
        // Past limit, a period for every caller here, the function counts as flat that way:
        // infinite reach.
        if (outside > limit)
            return std::numeric_limits<double>::infinity();
    }
    // 30 bisections shrink the bracket by 2^30, about 1e9.
    for (int halving = 0; halving < 30; ++halving) {
        const double middle = (inside + outside) / 2;
        (chi2(from + sign * middle) - lowest < scale ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
}

} // namespace

double FrameFit::shiftInterval(const FitParameters &p, const std::vector<int> &rows, double guess,
                               double scale) const
{
    const auto at = [&](double shift) { return chi2(p, rows, shift); };
    // The mean of the reaches either side of the unshifted exposures; infinite when either side
    // is.
    return (reachOf(at, 0, 1, guess, scale, p.period) + reachOf(at, 0, -1, guess, scale, p.period))
        / 2;
}

std::pair<double, double> FrameFit::shiftBounds(const FitParameters &p,
                                                const std::vector<int> &rows, double from,
                                                double scale) const
{
    const auto at = [&](double shift) { return chi2(p, rows, shift); };
    // The first step is a thousandth of the period; a period of 0.04 s gives 40 µs.
    const double guess = p.period / 1000;
    return {from - reachOf(at, from, -1, guess, scale, p.period),
            from + reachOf(at, from, 1, guess, scale, p.period)};
}
