#pragma once

#include "core/base/errors.h"
#include "core/timing/timing_solver.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>
#include <new>
#include <utility>

class QTimer;

// Work run on a worker thread, so that the window goes on answering: its progress is told
// while it runs, and cancel() stops it at its next step. A job tells its own result, whose type
// has a `problem` text and a `cancelled` flag, once its watcher has finished.
class WorkerJob : public QObject
{
    Q_OBJECT
public:
    // Stops the work still running and waits for its thread.
    ~WorkerJob() override;

    [[nodiscard]] bool isRunning() const { return m_watcher->isRunning(); }
    void cancel();

signals:
    void progressed(int percent);

protected:
    // The watcher is the job's child, so that it outlives the wait in the destructor.
    WorkerJob(QFutureWatcherBase *watcher, QObject *parent);

    // Runs work(control) on a worker thread; a failure or a cancel becomes the result's problem.
    template<typename Result, typename Work>
    void run(QFutureWatcher<Result> *watcher, Work work, const char *noMemory)
    {
        m_progress = std::make_shared<Progress>();
        watcher->setFuture(QtConcurrent::run([progress = m_progress, work, noMemory] {
            const TimingControl control {&progress->cancel,
                                         [&progress](int percent) { progress->percent = percent; }};
            Result failed;
            try {
                return work(control);
            } catch (const TimingCancelled &error) {
                failed.cancelled = true;
                failed.problem = error.message();
            } catch (const LuxoraError &error) {
                failed.problem = error.message();
            } catch (const std::bad_alloc &) {
                failed.problem = QCoreApplication::translate("WorkerJob", noMemory);
            }
            return failed;
        }));
        startPolling();
    }

private:
    // Shared with the worker, which may outlive a cancelled job's wait by nothing.
    struct Progress
    {
        std::atomic<bool> cancel {false};
        std::atomic<int> percent {0};
    };

    void startPolling();

    std::shared_ptr<Progress> m_progress;
    QFutureWatcherBase *m_watcher;
    QTimer *m_poll;
};
