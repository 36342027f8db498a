/*
 * Finds flashes in a per-row brightness signal. The median gives the background, the median
 * absolute deviation scaled by 1.4826 gives the noise, and a row above background plus
 * kFlashThreshold noises opens a flash. A flash runs on while rows above the threshold keep coming
 * within kFlashGap rows of its last one. Its centroid is the light-weighted mean of frame over the
 * flash and one row on each side, so frame must be at least as long as signal.
 */
#include "core/timing/flash_finder.h"

#include <algorithm>
#include <cmath>

// Takes the values by copy, because nth_element reorders them.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    // For an even size, middle is the upper of the two middle values and the lower one is the
    // largest value before it: {1, 2, 3, 4} gives (3 + 2) / 2 = 2.5.
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

FlashSearch FindFlashes(const std::vector<double> &signal, const std::vector<double> &frame)
{
    FlashSearch search;
    if (signal.empty())
        return search;
    search.background = Median(signal);
    std::vector<double> deviations(signal.size());
    std::transform(signal.begin(), signal.end(), deviations.begin(),
                   [&search](double value) { return std::abs(value - search.background); });
    const double highest = *std::max_element(signal.begin(), signal.end());
    // A curve without noise still has its flashes told apart from rounding.
    search.noise =
        std::max(1.4826 * Median(std::move(deviations)), 1e-9 * (highest - search.background));
    // A signal that never rises above its median has no flash.
    if (highest <= search.background)
        return search;
    const double threshold = search.background + kFlashThreshold * search.noise;

    const int rows = int(signal.size());
    int row = 0;
    while (row < rows) {
        if (signal[std::size_t(row)] <= threshold) {
            ++row;
            continue;
        }
        FoundFlash flash;
        flash.firstRow = flash.lastRow = flash.peakRow = row;
        // The loop bound grows each time lastRow moves on, so gaps of up to kFlashGap rows below
        // the threshold are bridged.
        for (int next = row; next < rows && next <= flash.lastRow + kFlashGap + 1; ++next) {
            if (signal[std::size_t(next)] > threshold)
                flash.lastRow = next;
        }
        double weight = 0;
        double moment = 0;
        // The window reaches one row beyond each end, clamped to the signal; the peak is also
        // searched there.
        for (int r = std::max(flash.firstRow - 1, 0); r <= std::min(flash.lastRow + 1, rows - 1);
             ++r) {
            const double light = std::max(signal[std::size_t(r)] - search.background, 0.0);
            weight += light;
            moment += light * frame[std::size_t(r)];
            if (signal[std::size_t(r)] > signal[std::size_t(flash.peakRow)])
                flash.peakRow = r;
        }
        flash.peak = signal[std::size_t(flash.peakRow)];
        flash.centroid = moment / weight;
        search.flashes.push_back(flash);
        // Scanning resumes after the flash, so no two flashes share a row.
        row = flash.lastRow + 1;
    }
    return search;
}
