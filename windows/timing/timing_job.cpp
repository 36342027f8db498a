/*
 * Runs FitTiming on a worker thread with copies of the curve, sequence and options captured by
 * value, and passes the watcher's finished signal on with the fit's result; a start while a fit
 * runs is ignored.
 */
#include "windows/timing/timing_job.h"

TimingJob::TimingJob(QObject *parent)
    : TimingJob(new QFutureWatcher<TimingOutcome>, parent)
{
}

TimingJob::TimingJob(QFutureWatcher<TimingOutcome> *watcher, QObject *parent)
    : WorkerJob(watcher, parent)
    , m_watcher(watcher)
{
    connect(m_watcher, &QFutureWatcherBase::finished, this,
            [this] { emit finished(m_watcher->result()); });
}

void TimingJob::start(const LightCurve &curve, const FlashSequence &sequence,
                      const TimingOptions &options)
{
    if (isRunning())
        return;
    run(
        m_watcher,
        [curve, sequence, options](const TimingControl &control) {
            TimingOutcome outcome;
            outcome.result = FitTiming(curve, sequence, options, control);
            return outcome;
        },
        QT_TRANSLATE_NOOP("WorkerJob", "the computer has not memory enough for this curve"));
}
