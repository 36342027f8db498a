#pragma once

#include "core/recording/frame_region.h"
#include "core/recording/pixel_mean.h"

#include <vector>

// Finds the part of the frame whose light follows the flashes: the frame cut into cells, each
// cell's mean followed over every frame; the cells whose light varies at least half as much
// as the most varying one's, joined to it, make the region. What varies with the flashes
// varies most in a recording made to film them; a moving star or cloud can mislead it.
class RegionFinder
{
public:
    RegionFinder(int width, int height);

    void add(const uchar *frame, const PixelLayout &layout);
    // A frame given as its samples, row after row (width x height of them).
    void add(const std::vector<double> &samples);
    // The region found; the whole frame when no cell's light varies.
    [[nodiscard]] FrameRegion region() const;

private:
    [[nodiscard]] double spread(int cell) const;
    void take(std::size_t cell, double mean);

    int m_width;
    int m_height;
    int m_cell;
    int m_columns;
    int m_rows;
    std::vector<FrameRegion> m_cells;
    qint64 m_frames = 0;
    std::vector<double> m_sum;
    std::vector<double> m_squares;
};
