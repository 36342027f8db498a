/*
 * Reads a recording on a worker thread: first its light curve, then, in one ReadFramePictures
 * call, the pictures of its first frame and of the brightest frame of each flash the strip shows.
 * RecordingJob::start ignores a call while a read runs, and the watcher's finished signal is
 * passed on as RecordingJob's finished with the read's result.
 */
#include "windows/timing/recording_job.h"

#include "core/recording/recording_reader.h"
#include "core/timing/flash_finder.h"

#include <algorithm>

namespace {

// The strip shows at most this many flashes.
constexpr std::size_t kStripFlashes = 12;

// The curve, then the first frame and each flash's brightest frame as pictures.
RecordingRead readRecording(const QString &path, const RecordingOptions &options,
                            const TimingControl &control)
{
    RecordingRead read;
    read.recording = ReadRecording(path, options, control);
    const LightCurve &curve = read.recording->curve;
    // FindFlashes takes the frame numbers as doubles.
    std::vector<double> frames(curve.frame.begin(), curve.frame.end());
    std::vector<int> rows;
    for (const FoundFlash &flash : FindFlashes(curve.signal, frames).flashes) {
        // Every flash is still found, but only the first kStripFlashes in FindFlashes's order get
        // a picture.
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
    // Sorted and without duplicates, so a frame holding several flashes is read once, and
    // pictureOf can find its position with lower_bound.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const std::vector<FramePicture> pictures = ReadFramePictures(path, indices, control);
    const auto pictureOf = [&](qint64 index) {
        const auto at = std::lower_bound(indices.begin(), indices.end(), index) - indices.begin();
        // If fewer pictures come back than indices were asked for, the missing ones are empty
        // pictures.
        return std::size_t(at) < pictures.size() ? pictures[std::size_t(at)] : FramePicture();
    };
    read.first = pictureOf(indexOf(0));
    for (const int row : rows)
        read.flashes.emplace_back(row, pictureOf(indexOf(row)));
    return read;
}

} // namespace

RecordingJob::RecordingJob(QObject *parent)
    : RecordingJob(new QFutureWatcher<RecordingRead>, parent)
{
}

RecordingJob::RecordingJob(QFutureWatcher<RecordingRead> *watcher, QObject *parent)
    : WorkerJob(watcher, parent)
    , m_watcher(watcher)
{
    // Runs on the job's thread once the worker is done; result() hands over what readRecording
    // returned.
    connect(m_watcher, &QFutureWatcherBase::finished, this,
            [this] { emit finished(m_watcher->result()); });
}

void RecordingJob::start(const QString &path, const RecordingOptions &options)
{
    // A second start while one runs does nothing; RecordingPanel keeps the newer options in m_next
    // and starts them when this read finishes.
    if (isRunning())
        return;
    run(
        m_watcher,
        [path, options](const TimingControl &control) {
            return readRecording(path, options, control);
        },
        QT_TRANSLATE_NOOP("WorkerJob", "the computer has not memory enough for this recording"));
}
