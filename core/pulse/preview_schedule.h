#pragma once

#include <QtGlobal>

// Where a preview of a pulse stands at a moment: a pulse of D ms plays its samples one a
// millisecond, slowed by a factor (1, 10, 100); looping, each play is followed by a dark pause
// so that the flashes are seen apart. Pure arithmetic on the time since the preview started, so
// that it runs against any clock.
class PreviewSchedule
{
public:
    // The dark pause between plays of a loop, in real time whatever the slowing.
    static constexpr qint64 kLoopPauseUs = 500'000;

    enum class Phase {
        // A sample is shown.
        Playing,
        // Between two plays of a loop: the lamp is dark.
        Pause,
        // Played once, and over.
        Finished,
    };

    struct Position
    {
        Phase phase = Phase::Finished;
        // The sample shown while playing.
        int sample = 0;
        // Where the playhead is on the pulse's time axis, ms; the pulse's length once played.
        double pulseMs = 0;
    };

    PreviewSchedule(int durationMs, int slowdown, bool loop);

    Position at(qint64 elapsedUs) const;
    // How long one play lasts in real time.
    qint64 playUs() const { return qint64(m_durationMs) * 1000 * m_slowdown; }

private:
    int m_durationMs;
    int m_slowdown;
    bool m_loop;
};
