#include "core/timing/goodness_of_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames a phase bin holds at the least, so that its mean is not its frames' noise.
constexpr int kFramesPerBin = 6;
constexpr int kMaxBins = 12;
// The model fails where chi-square per degree of freedom lies this many standard deviations
// of its own above 1, and at least this far above.
constexpr double kDeviations = 5;
constexpr double kLeast = 0.5;

// The lit frames' shot noise per unit of light, from their scatter about their bin's mean.
double shotPerLight(std::vector<FrameResidual> lit, double darkVariance)
{
    if (lit.size() < std::size_t(2 * kFramesPerBin))
        return 0;
    std::sort(lit.begin(), lit.end(),
              [](const FrameResidual &a, const FrameResidual &b) { return a.phase < b.phase; });
    const int bins = std::clamp(int(lit.size()) / kFramesPerBin, 2, kMaxBins);
    double moment = 0;
    double norm = 0;
    for (int bin = 0; bin < bins; ++bin) {
        const std::size_t from = lit.size() * std::size_t(bin) / std::size_t(bins);
        const std::size_t to = lit.size() * std::size_t(bin + 1) / std::size_t(bins);
        double mean = 0;
        for (std::size_t i = from; i < to; ++i)
            mean += lit[i].residual;
        const double n = double(to - from);
        mean /= n;
        for (std::size_t i = from; i < to; ++i) {
            const double deviation = lit[i].residual - mean;
            moment += (deviation * deviation * n / (n - 1) - darkVariance) * lit[i].light;
            norm += lit[i].light * lit[i].light;
        }
    }
    return norm > 0 ? std::max(moment / norm, 0.0) : 0;
}

} // namespace

GoodnessOfFit JudgeFit(std::vector<FrameResidual> frames, double darkVariance, int parameters,
                       int flashes)
{
    std::vector<FrameResidual> lit;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(lit),
                 [](const FrameResidual &frame) { return frame.light > 0; });
    const double shot = shotPerLight(std::move(lit), darkVariance);

    GoodnessOfFit fit;
    std::vector<double> sums(std::size_t(std::max(flashes, 0)), 0.0);
    std::vector<int> counts(sums.size(), 0);
    double chi2 = 0;
    for (const FrameResidual &frame : frames) {
        const double term =
            frame.residual * frame.residual / (darkVariance + shot * std::abs(frame.light));
        chi2 += term;
        if (frame.flash >= 0 && frame.flash < flashes) {
            sums[std::size_t(frame.flash)] += term;
            ++counts[std::size_t(frame.flash)];
        }
    }
    const double dof = std::max(double(frames.size()) - parameters, 1.0);
    fit.chi2PerDof = chi2 / dof;
    fit.threshold = 1 + std::max(kLeast, kDeviations * std::sqrt(2 / dof));
    for (std::size_t k = 0; k < sums.size(); ++k)
        fit.perFlash.push_back(counts[k] ? sums[k] / counts[k] : 0);
    return fit;
}
