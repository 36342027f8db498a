#pragma once

#include "core/pulse/color_value.h"
#include "core/pulse/preview_schedule.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

// Plays a pulse's samples in time, for the eye only: what the lamp shows and where the playhead
// stands follow a steady clock through PreviewSchedule. Nothing is sent to the device.
class PreviewPlayer : public QObject
{
    Q_OBJECT
public:
    // Microseconds on a steady clock.
    using Clock = std::function<qint64()>;

    explicit PreviewPlayer(QObject *parent);

    // Tests give a clock of their own; a steady clock unless set.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void start(const std::vector<ColorValue> &samples, int slowdown, bool loop);
    // Plays these samples from where the preview is now (the pulse was edited meanwhile).
    void setSamples(const std::vector<ColorValue> &samples);
    void stop();
    bool isPlaying() const { return m_playing; }
    // Shows where the clock says the preview is; the timer calls it while playing.
    void tick();

signals:
    // The lamp's colour now, and the playhead on the pulse's time axis.
    void shown(ColorValue lamp, double playheadMs);
    // Played once to its end, or stopped.
    void finished();

private:
    QTimer *m_timer;
    Clock m_clock;
    std::vector<ColorValue> m_samples;
    PreviewSchedule m_schedule {0, 1, false};
    int m_slowdown = 1;
    bool m_loop = false;
    qint64 m_startUs = 0;
    bool m_playing = false;
};
