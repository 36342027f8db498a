/*
 * Turns a pulse's samples into the bars of a thumbnail. Each pixel column takes the brightest of
 * the samples it covers, and neighbouring columns of equal colour and top are merged into one
 * rect.
 */
#include "core/pulse/pulse_thumbnail.h"

#include "core/pulse/waveforms.h"

#include <cmath>

std::vector<ThumbnailBar> ThumbnailBars(const std::vector<ColorValue> &samples, QSize size)
{
    std::vector<ThumbnailBar> bars;
    const int count = int(samples.size());
    const int width = size.width();
    const int height = size.height();
    if (count == 0 || width <= 0 || height <= 0)
        return bars;
    for (int column = 0; column < width; ++column) {
        // The samples this column covers; a pulse narrower than the picture spreads each sample
        // over several columns.
        const int first = int(qint64(column) * count / width);
        const int last = std::max(first, int(qint64(column + 1) * count / width) - 1);
        ColorValue brightest = samples[std::size_t(first)];
        int level = Luminance(Red(brightest), Green(brightest), Blue(brightest));
        for (int i = first + 1; i <= last; ++i) {
            const ColorValue sample = samples[std::size_t(i)];
            const int sampleLevel = Luminance(Red(sample), Green(sample), Blue(sample));
            if (sampleLevel > level) {
                level = sampleLevel;
                brightest = sample;
            }
        }
        // Level 255 fills the whole height: at height 40, level 128 gives round(20.08), which is
        // 20 rows.
        const int barHeight = std::min(height, int(std::lround(double(level) * height / 255)));
        const QRect rect(column, height - barHeight, 1, barHeight);
        if (!bars.empty()) {
            ThumbnailBar &previous = bars.back();
            if (previous.colour == brightest && previous.rect.top() == rect.top()
                && previous.rect.right() + 1 == column) {
                previous.rect.setRight(column);
                continue;
            }
        }
        bars.push_back({rect, brightest});
    }
    return bars;
}
