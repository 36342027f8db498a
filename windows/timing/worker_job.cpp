/*
 * Relays a worker's progress: a timer emits the shared percent every 50 ms, and the watcher's end
 * stops it and emits the last value.
 */
#include "windows/timing/worker_job.h"

#include <QTimer>

namespace {
constexpr int kPollMs = 50;
}

WorkerJob::WorkerJob(QFutureWatcherBase *watcher, QObject *parent)
    : QObject(parent)
    , m_watcher(watcher)
    , m_poll(new QTimer(this))
{
    m_watcher->setParent(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_progress)
            emit progressed(m_progress->percent.load());
    });
    // Before the job's own result is told: the last progress first.
    connect(m_watcher, &QFutureWatcherBase::finished, this, [this] {
        m_poll->stop();
        emit progressed(m_progress->percent.load());
    });
}

WorkerJob::~WorkerJob()
{
    // Setting the cancel flag first lets the work stop at its next step, so the wait below is
    // short.
    cancel();
    m_watcher->waitForFinished();
}

void WorkerJob::cancel()
{
    // Before run() there is no shared progress, so cancelling does nothing.
    if (m_progress)
        m_progress->cancel = true;
}

void WorkerJob::startPolling()
{
    m_poll->start();
}
