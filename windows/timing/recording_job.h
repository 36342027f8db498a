#pragma once

#include "core/recording/frame_picture.h"
#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

// What reading a recording gave: its curve, its first frame and the frames of its flashes as
// pictures; or why not.
struct RecordingRead
{
    std::optional<RecordingCurve> recording;
    FramePicture first;
    // The curve's row of each flash's brightest frame, and its picture.
    std::vector<std::pair<int, FramePicture>> flashes;
    QString problem;
    bool cancelled = false;
};

// A recording read on a worker thread, so that the window goes on answering: its progress is
// told while it runs, and Cancel stops it at its next window of frames.
class RecordingJob : public QObject
{
    Q_OBJECT
public:
    explicit RecordingJob(QObject *parent = nullptr);
    // Stops a reading still running and waits for its thread.
    ~RecordingJob() override;

    [[nodiscard]] bool isRunning() const { return m_watcher.isRunning(); }
    void start(const QString &path, const RecordingOptions &options);
    void cancel();

signals:
    void progressed(int percent);
    void finished(const RecordingRead &read);

private:
    struct Shared
    {
        std::atomic<bool> cancel {false};
        std::atomic<int> percent {0};
    };

    std::shared_ptr<Shared> m_shared;
    QFutureWatcher<RecordingRead> m_watcher;
    QTimer *m_poll;
};
