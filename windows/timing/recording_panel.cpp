/*
 * Runs the panel's recording reads and shows what they give. Every read goes through read(): if
 * one is running, the new options wait in m_next and the running read is cancelled. finished()
 * then starts the waiting read instead of showing the dropped result. Only when no read waits does
 * it enable the view and Cancel again, show the first frame with its region, rebuild the flash
 * strip and the status, and emit curveRead.
 */
#include "windows/timing/recording_panel.h"

#include "core/timing/timing_solver.h"
#include "windows/timing/recording_job.h"
#include "windows/timing/recording_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Height in pixels of each picture in the flash strip; the width follows the frame's aspect.
constexpr int kStripHeight = 64;

} // namespace

RecordingPanel::RecordingPanel(QWidget *parent)
    : QWidget(parent)
    , m_job(new RecordingJob(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new RecordingView(this);
    m_view->setObjectName(QStringLiteral("View_Recording"));
    m_view->setToolTip(tr("Drag over the frame to choose the region whose light is the signal."));
    layout->addWidget(m_view, 1);
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Strip_Flashes"));
    strip->setToolTip(tr("The flashes found in the recording, one picture each"));
    m_strip = new QHBoxLayout(strip);
    m_strip->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    auto *progress = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label_Recording"));
    m_status->setWordWrap(true);
    m_status->setToolTip(tr("What the reading of the recording has found, or why it stopped"));
    progress->addWidget(m_status, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress_Reading"));
    m_progress->setRange(0, 100);
    m_progress->setToolTip(tr("How far the reading of the recording has come"));
    progress->addWidget(m_progress);
    m_cancel = new QPushButton(tr("C&ancel"), this);
    m_cancel->setObjectName(QStringLiteral("Button_CancelReading"));
    m_cancel->setToolTip(tr("Stop reading the recording"));
    m_cancel->setEnabled(false);
    progress->addWidget(m_cancel);
    layout->addLayout(progress);

    connect(m_view, &RecordingView::regionChosen, this, &RecordingPanel::setRegion);
    connect(m_cancel, &QPushButton::clicked, this, &RecordingPanel::cancelReading);
    connect(m_job, &RecordingJob::progressed, m_progress, &QProgressBar::setValue);
    // Every read's end arrives here, even a cancelled one, so finished decides whether to start
    // the waiting read.
    connect(m_job, &RecordingJob::finished, this, &RecordingPanel::finished);
}

void RecordingPanel::open(const QString &path)
{
    m_path = path;
    // Forgotten at once, so that a cancelled read of the new file says no curve was read, not that
    // the old one stays.
    m_recording.reset();
    m_view->clear();
    // A new file starts from the default options, not from the region chosen on the last one.
    read(RecordingOptions());
}

void RecordingPanel::closeRecording()
{
    // The path is cleared first: when the cancelled read ends, finished sees no path and only
    // clears the status.
    m_path.clear();
    m_recording.reset();
    m_view->clear();
    cancelReading();
}

void RecordingPanel::setRegion(const FrameRegion &region)
{
    // With no recording open, a region chosen on the view starts no read.
    if (m_path.isEmpty())
        return;
    RecordingOptions options;
    options.region = region;
    read(options);
}

void RecordingPanel::complete(TimingOptions &options) const
{
    // Only values the options leave unset are filled, so a value the user typed wins over the
    // recording's.
    if (!m_recording)
        return;
    if (!options.saturation)
        options.saturation = m_recording->saturation;
    if (!options.frameRate)
        options.frameRate = m_recording->frameRate;
}

void RecordingPanel::read(const RecordingOptions &options)
{
    m_status->setText(tr("Reading %1...").arg(m_path));
    m_progress->setValue(0);
    m_cancel->setEnabled(true);
    m_view->setEnabled(false);
    // The view stays disabled and Cancel enabled until the waiting read has finished too.
    if (m_reading) {
        // That read was for another file or region: what it gives would not be this one's.
        m_next = options;
        m_job->cancel();
        return;
    }
    // Set before start so isReading is already true while the job starts.
    m_reading = true;
    m_job->start(m_path, options);
}

void RecordingPanel::cancelReading()
{
    // Dropping the waiting options makes the cancelled read's end final instead of starting
    // another read.
    m_next.reset();
    m_job->cancel();
}

void RecordingPanel::finished(const RecordingRead &read)
{
    // The result belongs to options since replaced and is dropped; m_reading stays true because
    // the next read starts at once.
    if (m_next) {
        const RecordingOptions next = *m_next;
        m_next.reset();
        m_progress->setValue(0);
        m_job->start(m_path, next);
        return;
    }
    m_reading = false;
    m_cancel->setEnabled(false);
    m_view->setEnabled(true);
    // An empty path means closeRecording ran, so nothing is reported.
    if (m_path.isEmpty()) {
        m_status->clear();
        return;
    }
    // Three cases: a failure with its reason, or a cancel that either keeps the earlier curve or
    // leaves none.
    if (!read.recording) {
        if (!read.cancelled)
            m_status->setText(tr("Not read: %1.").arg(read.problem));
        else if (m_recording)
            m_status->setText(tr("Reading cancelled: the curve is the one before."));
        else
            m_status->setText(tr("Reading cancelled: no curve was read."));
        return;
    }
    m_recording = read.recording;
    const FrameRegion &region = m_recording->region;
    m_view->show(read.first, region);
    // Removes every item, the trailing stretch as well; a stretch has no widget, so deleting its
    // widget deletes a null pointer.
    while (QLayoutItem *item = m_strip->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto &[row, picture] : read.flashes) {
        auto *frame = new QLabel(this);
        frame->setObjectName(QStringLiteral("Label_FlashFrame"));
        frame->setPixmap(QPixmap::fromImage(ImageOf(picture)).scaledToHeight(kStripHeight));
        frame->setToolTip(
            tr("Row %1, frame %2").arg(row).arg(m_recording->curve.frame[std::size_t(row)]));
        m_strip->addWidget(frame);
    }
    // The stretch after the pictures keeps them packed to the left.
    m_strip->addStretch(1);
    // The %n form takes the curve's row count, so the plural follows the number of frames.
    QStringList lines {
        tr("%1, %2x%3: %n frame(s), region %4,%5,%6,%7.", nullptr, m_recording->curve.rows())
            .arg(m_recording->format)
            .arg(m_recording->width)
            .arg(m_recording->height)
            .arg(region.x)
            .arg(region.y)
            .arg(region.width)
            .arg(region.height)};
    // Each note the reader left becomes one more status line.
    lines << m_recording->notes;
    m_status->setText(lines.join(u'\n'));
    emit curveRead(*m_recording);
}
