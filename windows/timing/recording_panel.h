#pragma once

#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class RecordingJob;
class RecordingView;
struct RecordingRead;
struct TimingOptions;

// The Timing tab's view of a recording: a frame with the region drawn on it (drag to choose
// another; the curve is read again), a strip of the flashes' frames, and the reading's progress
// with its Cancel.
class RecordingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RecordingPanel(QWidget *parent = nullptr);

    // Reads the recording; a read still running is stopped first and its result dropped.
    void open(const QString &path);
    // Forgets the recording (another kind of file is opened): a read still running is stopped
    // and its result dropped.
    void closeRecording();
    void setRegion(const FrameRegion &region);
    // From the read's start until its result is shown.
    [[nodiscard]] bool isReading() const { return m_reading; }
    [[nodiscard]] const std::optional<RecordingCurve> &recording() const { return m_recording; }
    // What the recording knows and the options do not say yet: its saturation and rate.
    void complete(TimingOptions &options) const;

signals:
    void curveRead(const RecordingCurve &recording);

private:
    void read(const RecordingOptions &options);
    void cancelReading();
    void finished(const RecordingRead &read);

    RecordingJob *m_job;
    QString m_path;
    std::optional<RecordingCurve> m_recording;
    // The read asked for while another still ran: started once that one has stopped.
    std::optional<RecordingOptions> m_next;
    bool m_reading = false;
    RecordingView *m_view;
    QHBoxLayout *m_strip;
    QLabel *m_status;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
};
