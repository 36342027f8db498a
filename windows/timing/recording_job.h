#pragma once

#include "core/recording/frame_picture.h"
#include "core/recording/recording_curve.h"
#include "core/recording/recording_options.h"

#include "windows/timing/worker_job.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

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

// A recording read on a worker thread; Cancel stops it at its next window of frames.
class RecordingJob : public WorkerJob
{
    Q_OBJECT
public:
    explicit RecordingJob(QObject *parent = nullptr);

    void start(const QString &path, const RecordingOptions &options);

signals:
    void finished(const RecordingRead &read);

private:
    RecordingJob(QFutureWatcher<RecordingRead> *watcher, QObject *parent);

    QFutureWatcher<RecordingRead> *m_watcher;
};
