#pragma once

#include "core/timing/flash_sequence.h"
#include "core/timing/light_curve.h"
#include "core/timing/timing_solver.h"

#include "windows/timing/worker_job.h"

#include <QString>
#include <optional>

// What a fit gave: a result, or why none could be made.
struct TimingOutcome
{
    std::optional<TimingResult> result;
    QString problem;
    bool cancelled = false;
};

// A fit run on a worker thread; Cancel stops it at its next step.
class TimingJob : public WorkerJob
{
    Q_OBJECT
public:
    explicit TimingJob(QObject *parent = nullptr);

    // The curve and the sequence are copied for the worker.
    void start(const LightCurve &curve, const FlashSequence &sequence,
               const TimingOptions &options);

signals:
    void finished(const TimingOutcome &outcome);

private:
    TimingJob(QFutureWatcher<TimingOutcome> *watcher, QObject *parent);

    QFutureWatcher<TimingOutcome> *m_watcher;
};
