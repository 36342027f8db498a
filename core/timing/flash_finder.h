#pragma once

#include <vector>

// A flash seen in a light curve: a run of frames well above the background.
struct FoundFlash
{
    int firstRow = 0;
    int lastRow = 0;
    int peakRow = 0;
    double peak = 0;
    // The light-weighted mean frame number of the run and its neighbours.
    double centroid = 0;
};

struct FlashSearch
{
    // The median signal and the noise about it (scaled median absolute deviation).
    double background = 0;
    double noise = 0;
    std::vector<FoundFlash> flashes;
};

// Frames more than kFlashThreshold noise above the background are lit; lit frames at most
// kFlashGap frames apart make one flash. frame holds the frame numbers, row by row.
inline constexpr double kFlashThreshold = 6.0;
inline constexpr int kFlashGap = 2;
FlashSearch FindFlashes(const std::vector<double> &signal, const std::vector<double> &frame);

// The median of values (copied, as it reorders them).
double Median(std::vector<double> values);
