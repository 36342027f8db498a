#include "windows/timing/timing_job.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
constexpr int kPollMs = 50;
}

TimingJob::TimingJob(QObject *parent)
    : QObject(parent)
    , m_poll(new QTimer(this))
{
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_shared)
            emit progressed(m_shared->percent.load());
    });
    connect(&m_watcher, &QFutureWatcher<TimingOutcome>::finished, this, [this] {
        m_poll->stop();
        emit progressed(m_shared->percent.load());
        emit finished(m_watcher.result());
    });
}

TimingJob::~TimingJob()
{
    cancel();
    m_watcher.waitForFinished();
}

void TimingJob::start(const LightCurve &curve, const FlashSequence &sequence,
                      const TimingOptions &options)
{
    if (isRunning())
        return;
    m_shared = std::make_shared<Shared>();
    m_watcher.setFuture(QtConcurrent::run([shared = m_shared, curve, sequence, options] {
        TimingControl control {&shared->cancel,
                               [&shared](int percent) { shared->percent = percent; }};
        TimingOutcome outcome;
        try {
            outcome.result = FitTiming(curve, sequence, options, control);
        } catch (const TimingCancelled &error) {
            outcome.cancelled = true;
            outcome.problem = error.message();
        } catch (const LuxoraError &error) {
            outcome.problem = error.message();
        } catch (const std::bad_alloc &) {
            outcome.problem = QCoreApplication::translate(
                "TimingJob", "the computer has not memory enough for this curve");
        }
        return outcome;
    }));
    m_poll->start();
}

void TimingJob::cancel()
{
    if (m_shared)
        m_shared->cancel = true;
}
