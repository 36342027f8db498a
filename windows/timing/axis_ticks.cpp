/*
 * Picks a tick step of 1, 2 or 5 times a power of ten for a span cut into at most `most` parts,
 * and the decimals its labels need.
 */
#include "windows/timing/axis_ticks.h"

#include <algorithm>
#include <cmath>

AxisTicks RoundTicks(double span, int most, bool whole)
{
    if (!(span > 0) || !std::isfinite(span))
        span = 1;
    const double rough = span / std::max(most, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    // Span 37, most 8: rough 4.625, power 1, and 5 is the first factor reaching it, so step 5 and
    // 0 decimals; span 0.37 gives step 0.05 and 2 decimals.
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    }
    if (whole)
        step = std::max(step, 1.0);
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return {step, whole ? 0 : decimals};
}
