#pragma once

#include <QByteArray>
#include <vector>

// The light of a pulse: its luminance during each millisecond, constant within it, as the
// device shows sample after sample; from the colour's components with the luminance weights
// unrounded, as a camera sees the light itself, not the whole levels the window shows. Integrals
// over any stretch of time are exact, so that the light a camera collects is a continuous function
// of when its exposure starts.
class PulseLight
{
public:
    PulseLight() = default;
    // One luminance per millisecond, from the pulse's start.
    explicit PulseLight(std::vector<double> levels);
    // The luminance of each sample of a pulse text; throws LuxoraError for a text that cannot
    // be read.
    static PulseLight fromPulseText(const QByteArray &text);

    int durationMs() const { return int(m_levels.size()); }
    const std::vector<double> &levels() const { return m_levels; }
    // Luminance times milliseconds over the whole pulse.
    double total() const { return m_before.back(); }
    // Where half of the light has been given, as the light-weighted mean time, in ms.
    double centroidMs() const { return m_centroid; }

    // The light given from the pulse's start to ms (luminance times milliseconds).
    double lightBefore(double ms) const
    {
        if (ms <= 0)
            return 0;
        if (ms >= double(m_levels.size()))
            return total();
        const auto k = std::size_t(ms);
        return m_before[k] + m_levels[k] * (ms - double(k));
    }
    // The luminance at ms, the sample that starts there counting.
    double levelAt(double ms) const
    {
        if (ms < 0 || ms >= double(m_levels.size()))
            return 0;
        return m_levels[std::size_t(ms)];
    }

private:
    std::vector<double> m_levels;
    std::vector<double> m_before {0.0};
    double m_centroid = 0;
};
