#pragma once

#include "core/timing/flash_sequence.h"
#include "core/timing/light_curve.h"
#include "core/timing/timing_solver.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QTimer;

// What a fit gave: a result, or why none could be made.
struct TimingOutcome
{
    std::optional<TimingResult> result;
    QString problem;
    bool cancelled = false;
};

// A fit run on a worker thread, so that the window goes on answering: its progress is told
// while it runs, and Cancel stops it at its next step.
class TimingJob : public QObject
{
    Q_OBJECT
public:
    explicit TimingJob(QObject *parent = nullptr);
    // Stops a fit still running and waits for its thread.
    ~TimingJob() override;

    bool isRunning() const { return m_watcher.isRunning(); }
    // The curve and the sequence are copied for the worker.
    void start(const LightCurve &curve, const FlashSequence &sequence,
               const TimingOptions &options);
    void cancel();

signals:
    void progressed(int percent);
    void finished(const TimingOutcome &outcome);

private:
    // Shared with the worker, which may outlive a cancelled job's wait by nothing.
    struct Shared
    {
        std::atomic<bool> cancel {false};
        std::atomic<int> percent {0};
    };

    std::shared_ptr<Shared> m_shared;
    QFutureWatcher<TimingOutcome> m_watcher;
    QTimer *m_poll;
};
