#pragma once

#include <QString>
#include <optional>

// The part of a frame whose mean light makes the curve; empty (width 0) for the whole frame.
struct FrameRegion
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool whole() const { return width == 0; }
    // The region on a frame of that size; throws RecordingError when it does not lie within.
    [[nodiscard]] FrameRegion within(int frameWidth, int frameHeight) const;
};

// "X,Y,W,H" in pixels, W and H above 0; none for anything else.
[[nodiscard]] std::optional<FrameRegion> ParseFrameRegion(const QString &text);
