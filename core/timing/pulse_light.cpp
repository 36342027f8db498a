/*
 * Builds a pulse's light from per-millisecond luminances. The constructor precomputes running sums
 * so lightBefore integrates any stretch in constant time. fromPulseText turns each parsed sample's
 * colour into a luminance.
 */
#include "core/timing/pulse_light.h"

#include "core/pulse/pulse_text.h"
#include "core/pulse/waveforms.h"

PulseLight::PulseLight(std::vector<double> levels)
    : m_levels(std::move(levels))
{
    // m_before[k] holds the light of samples 0..k-1, so its last entry is total().
    m_before.assign(m_levels.size() + 1, 0.0);
    double moment = 0;
    for (std::size_t k = 0; k < m_levels.size(); ++k) {
        m_before[k + 1] = m_before[k] + m_levels[k];
        // Each sample's light sits at its middle, k + 0.5 ms; levels {0, 2} give a centroid of
        // 1.5.
        moment += (double(k) + 0.5) * m_levels[k];
    }
    m_centroid = total() > 0 ? moment / total() : 0;
}

PulseLight PulseLight::fromPulseText(const QByteArray &text)
{
    PulseReading reading;
    ParsePulseText(text, reading);
    std::vector<double> levels;
    levels.reserve(std::size_t(qMax(reading.duration, 0)));
    for (int i = 0; i < reading.duration; ++i) {
        const auto k = std::size_t(i);
        levels.push_back(double(ExactLuminance(reading.red[k], reading.green[k], reading.blue[k])));
    }
    return PulseLight(std::move(levels));
}
