/*
 * Locates the part of a frame whose brightness changes over a recording. The frame is cut into a
 * grid of cells, and each add folds one frame's per-cell means into running sums of means and
 * squared means. region, called once the frames are added, grows a patch of strongly varying cells
 * from the most varying one and returns its bounding rectangle.
 */
#include "core/recording/region_finder.h"

#include <algorithm>
#include <cmath>

namespace {

// At most about 32 cells a side, none smaller than 8 pixels.
int cellSize(int width, int height)
{
    // The + 31 rounds up, so the larger side holds at most 32 cells: 1920x1080 gives (1920 + 31) /
    // 32 = 60-pixel cells, 32 by 18 of them, while 200x100 gives 7, which is raised to 8.
    return std::max(8, (std::max(width, height) + 31) / 32);
}

} // namespace

RegionFinder::RegionFinder(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_cell(cellSize(width, height))
    , m_columns((width + m_cell - 1) / m_cell)
    , m_rows((height + m_cell - 1) / m_cell)
    , m_sum(std::size_t(m_columns) * std::size_t(m_rows), 0.0)
    , m_squares(m_sum.size(), 0.0)
{
    for (int row = 0; row < m_rows; ++row) {
        // Cells are stored row by row at index row * m_columns + column, as region decodes it;
        // edge cells are cut to the frame.
        for (int column = 0; column < m_columns; ++column)
            m_cells.push_back(FrameRegion {column * m_cell, row * m_cell,
                                           std::min(m_cell, m_width - column * m_cell),
                                           std::min(m_cell, m_height - row * m_cell)});
    }
}

void RegionFinder::take(std::size_t cell, double mean)
{
    m_sum[cell] += mean;
    m_squares[cell] += mean * mean;
}

void RegionFinder::add(const uchar *frame, const PixelLayout &layout)
{
    for (std::size_t cell = 0; cell < m_cells.size(); ++cell)
        take(cell, RegionMean(frame, layout, m_cells[cell]));
    ++m_frames;
}

void RegionFinder::add(const std::vector<double> &samples)
{
    for (std::size_t cell = 0; cell < m_cells.size(); ++cell) {
        const FrameRegion &region = m_cells[cell];
        double sum = 0;
        for (int y = region.y; y < region.y + region.height; ++y) {
            const double *row = samples.data() + std::size_t(y) * std::size_t(m_width);
            for (int x = region.x; x < region.x + region.width; ++x)
                sum += row[x];
        }
        take(cell, sum / (double(region.width) * double(region.height)));
    }
    ++m_frames;
}

double RegionFinder::spread(int cell) const
{
    // The spread is the population standard deviation of the cell's means; below two frames every
    // cell reads 0, so region returns the whole frame.
    if (m_frames < 2)
        return 0;
    const double mean = m_sum[std::size_t(cell)] / double(m_frames);
    return std::sqrt(std::max(0.0, m_squares[std::size_t(cell)] / double(m_frames) - mean * mean));
}

FrameRegion RegionFinder::region() const
{
    const int cells = m_columns * m_rows;
    int best = 0;
    for (int cell = 1; cell < cells; ++cell) {
        if (spread(cell) > spread(best))
            best = cell;
    }
    if (spread(best) <= 0)
        return FrameRegion {0, 0, m_width, m_height};
    // The cells that vary enough and touch the best one, through each other.
    std::vector<char> taken(std::size_t(cells), 0);
    std::vector<int> open {best};
    taken[std::size_t(best)] = 1;
    int left = m_columns, top = m_rows, right = -1, bottom = -1;
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        const int column = cell % m_columns;
        const int row = cell / m_columns;
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        for (const auto &[dx, dy] : {std::pair {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int x = column + dx;
            const int y = row + dy;
            if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
                continue;
            const int next = y * m_columns + x;
            // A neighbour joins when its spread is at least half the best one's, and joined cells
            // carry the search on, so the patch is one connected piece.
            if (!taken[std::size_t(next)] && spread(next) * 2 >= spread(best)) {
                taken[std::size_t(next)] = 1;
                open.push_back(next);
            }
        }
    }
    // The result is the bounding rectangle of the joined cells, clipped to the frame, so it may
    // also hold cells that did not join.
    const int x = left * m_cell;
    const int y = top * m_cell;
    return FrameRegion {x, y, std::min(m_width, (right + 1) * m_cell) - x,
                        std::min(m_height, (bottom + 1) * m_cell) - y};
}
