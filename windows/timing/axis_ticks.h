#pragma once

// Ticks a person reads at a glance: 1, 2 or 5 times a power of ten.
struct AxisTicks
{
    // The distance between two ticks.
    double step = 1;
    // The digits after the point that every tick needs.
    int decimals = 0;
};

// The ticks for a span cut into at most `most` parts; for whole numbers (frames), never closer
// than one apart. A span that is empty or not a number gets the ticks of a span of 1.
[[nodiscard]] AxisTicks RoundTicks(double span, int most, bool whole);
