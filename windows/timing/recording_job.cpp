#include "windows/timing/recording_job.h"

#include "core/recording/recording_reader.h"
#include "core/timing/flash_finder.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

constexpr int kPollMs = 50;
// The strip shows at most this many flashes.
constexpr std::size_t kStripFlashes = 12;

// The curve, then the first frame and each flash's brightest frame as pictures.
RecordingRead readRecording(const QString &path, const RecordingOptions &options,
                            const TimingControl &control)
{
    RecordingRead read;
    read.recording = ReadRecording(path, options, control);
    const LightCurve &curve = read.recording->curve;
    std::vector<double> frames(curve.frame.begin(), curve.frame.end());
    std::vector<int> rows;
    for (const FoundFlash &flash : FindFlashes(curve.signal, frames).flashes) {
        if (rows.size() < kStripFlashes)
            rows.push_back(flash.peakRow);
    }
    // A field's picture is its frame's.
    const qint64 perFrame = options.fields == FieldOrder::None ? 1 : 2;
    const auto indexOf = [&](int row) { return curve.frame[std::size_t(row)] / perFrame; };
    std::vector<qint64> indices {indexOf(0)};
    for (const int row : rows)
        indices.push_back(indexOf(row));
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const std::vector<FramePicture> pictures = ReadFramePictures(path, indices, control);
    const auto pictureOf = [&](qint64 index) {
        const auto at = std::lower_bound(indices.begin(), indices.end(), index) - indices.begin();
        return std::size_t(at) < pictures.size() ? pictures[std::size_t(at)] : FramePicture();
    };
    read.first = pictureOf(indexOf(0));
    for (const int row : rows)
        read.flashes.emplace_back(row, pictureOf(indexOf(row)));
    return read;
}

} // namespace

RecordingJob::RecordingJob(QObject *parent)
    : QObject(parent)
    , m_poll(new QTimer(this))
{
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_shared)
            emit progressed(m_shared->percent.load());
    });
    connect(&m_watcher, &QFutureWatcher<RecordingRead>::finished, this, [this] {
        m_poll->stop();
        emit progressed(m_shared->percent.load());
        emit finished(m_watcher.result());
    });
}

RecordingJob::~RecordingJob()
{
    cancel();
    m_watcher.waitForFinished();
}

void RecordingJob::start(const QString &path, const RecordingOptions &options)
{
    if (isRunning())
        return;
    m_shared = std::make_shared<Shared>();
    m_watcher.setFuture(QtConcurrent::run([shared = m_shared, path, options] {
        const TimingControl control {&shared->cancel,
                                     [&shared](int percent) { shared->percent = percent; }};
        try {
            return readRecording(path, options, control);
        } catch (const TimingCancelled &error) {
            RecordingRead read;
            read.cancelled = true;
            read.problem = error.message();
            return read;
        } catch (const LuxoraError &error) {
            RecordingRead read;
            read.problem = error.message();
            return read;
        } catch (const std::bad_alloc &) {
            RecordingRead read;
            read.problem = QCoreApplication::translate(
                "RecordingJob", "the computer has not memory enough for this recording");
            return read;
        }
    }));
    m_poll->start();
}

void RecordingJob::cancel()
{
    if (m_shared)
        m_shared->cancel = true;
}
