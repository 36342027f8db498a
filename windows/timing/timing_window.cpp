/*
 * The Timing window times a light curve against a flash sequence. The curve comes either from a
 * table file, read at once by readCurve, or from a recording that RecordingPanel reads in the
 * background and hands back through recordingRead. The sequence comes from the device's listing or
 * from an event file and a pulse file, and chosenSequence rebuilds it each time it is asked. fit()
 * hands curve, sequence and options to TimingJob; finished() shows the result on the chart, in the
 * zoom choices and in the text. m_fittedCurve keeps the curve the result belongs to, since column
 * choices and drops can replace m_curve while a fit runs.
 */
#include "windows/timing/timing_window.h"

#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/files/file_access.h"
#include "core/recording/recording_reader.h"
#include "core/sequence/event_text.h"
#include "core/store/listed_pulse.h"
#include "core/timing/timing_report.h"
#include "link/device_link.h"
#include "ui/error_report.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/night_vision.h"
#include "ui/palette_change.h"
#include "ui/window_style.h"
#include "windows/timing/recording_panel.h"
#include "windows/timing/timing_chart.h"
#include "windows/timing/timing_job.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// The index of "From the device" in m_source; the items are added in that order in createControls.
constexpr int kFromDevice = 0;

// Gives a control its object name and returns it, so it can be made, named and stored in one
// expression; findChild and the tooltips look controls up by these names.
template<typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

TimingWindow::TimingWindow(DeviceLink *link, QWidget *parent)
    : QWidget(parent, Qt::Window | kCloseBoxOnly)
    , m_link(link)
    , m_job(new TimingJob(this))
{
    setObjectName(QStringLiteral("Form_Timing"));
    setWindowTitle(tr("LUXORA v1.1 - Timing"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/luxora.svg")));
    setAcceptDrops(true);
    resize(846, 600);
    setMinimumWidth(500);
    createControls();

    connect(m_openCurve, &QPushButton::clicked, this, Guarded([this] {
                // The dialog starts in the folder of the curve opened last.
                const QString path =
                    ChooseFileToOpen(this, tr("Open Light Curve"), QFileInfo(m_curvePath).path(),
                                     tr("Light curves and recordings (*.csv *.tsv *.txt *.ser "
                                        "*.fit *.fits *.fts *.avi *.mkv *.mp4 *.mov);;All files "
                                        "(*)"));
                if (!path.isEmpty())
                    openCurve(path);
            }));
    connect(m_openEvent, &QPushButton::clicked, this, Guarded([this] {
                const QString path = ChooseFileToOpen(this, tr("Open Sequence"), QString(),
                                                      tr("Event files (*.eve);;All files (*)"));
                if (!path.isEmpty())
                    openEventFile(path);
            }));
    connect(m_openPulse, &QPushButton::clicked, this, Guarded([this] {
                const QString path = ChooseFileToOpen(this, tr("Open Pulse"), QString(),
                                                      tr("Pulse files (*.imp);;All files (*)"));
                if (!path.isEmpty())
                    openPulseFile(path);
            }));
    // activated fires only on the user's choice, so filling the boxes in readCurve does not read
    // the curve again.
    for (QComboBox *column : {m_signalColumn, m_frameColumn, m_timeColumn})
        connect(column, &QComboBox::activated, this, Guarded([this] { readCurve(); }));
    // Also fires when openEventFile or openPulseFile switch the source to files, so the label
    // follows the switch.
    connect(m_source, &QComboBox::currentIndexChanged, this, Guarded([this] { showSequence(); }));
    // A new listing or an answered upload can change what the device holds, so the device sequence
    // is shown again.
    connect(m_link, &DeviceLink::listingEnded, this, Guarded([this] { showSequence(); }));
    connect(m_link, &DeviceLink::uploadAnswered, this, Guarded([this] { showSequence(); }));
    connect(
        m_recordingPanel, &RecordingPanel::curveRead, this,
        [this](const RecordingCurve &recording) { Guarded([&] { recordingRead(recording); })(); });
    connect(m_nearSet, &QCheckBox::toggled, m_near, &QDateTimeEdit::setEnabled);
    connect(m_fit, &QPushButton::clicked, this, Guarded([this] { fit(); }));
    // Cancel goes straight to the job; finished then reports the cancel.
    connect(m_cancel, &QPushButton::clicked, m_job, &TimingJob::cancel);
    connect(m_job, &TimingJob::progressed, m_progress, &QProgressBar::setValue);
    connect(m_job, &TimingJob::finished, this,
            [this](const TimingOutcome &outcome) { Guarded([&] { finished(outcome); })(); });
    // Choice 0 is the whole curve; choice n is flash n-1, in the order of the result's flashes
    // used by both fillZoomChoices and the chart.
    connect(m_zoom, &QComboBox::activated, this, [this](int choice) {
        if (choice == 0)
            m_chart->showWhole();
        else
            m_chart->showFlash(choice - 1);
    });
    connect(m_export, &QPushButton::clicked, this, Guarded([this] {
                // Proposes a name beside the curve: for night.csv it is night-frames.csv in the
                // same folder.
                const QString proposed = QFileInfo(m_curvePath)
                                             .dir()
                                             .filePath(QFileInfo(m_curvePath).completeBaseName()
                                                       + QStringLiteral("-frames.csv"));
                const QString path =
                    ChooseFileToSave(this, tr("Export Frame Times"), proposed,
                                     tr("CSV files (*.csv)"), QStringLiteral("csv"));
                if (!path.isEmpty())
                    exportFrames(path);
            }));
    // Shows the device sequence, or why there is none, before anything is opened.
    showSequence();
    // With no result yet, this leaves Export and Cancel disabled.
    setRunning(false);
}

void TimingWindow::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *inputs = new QGridLayout;
    layout->addLayout(inputs);

    inputs->addWidget(named(new QLabel(tr("&Light curve:"), this), "Label_Curve"), 0, 0);
    m_curveEdit = named(new QLineEdit(this), "Edit_Curve");
    // Read-only: the path changes only through Open or a drop.
    m_curveEdit->setReadOnly(true);
    m_curveEdit->setPlaceholderText(
        tr("Open a CSV or TSV light curve or a recording (SER, FITS, video), or drop it here"));
    inputs->addWidget(m_curveEdit, 0, 1, 1, 4);
    m_openCurve = named(new QPushButton(tr("&Open..."), this), "Button_OpenCurve");
    inputs->addWidget(m_openCurve, 0, 5);

    auto *columns = new QHBoxLayout;
    columns->addWidget(named(new QLabel(tr("&Signal:"), this), "Label_Signal"));
    m_signalColumn = named(new QComboBox(this), "ComboBox_Signal");
    columns->addWidget(m_signalColumn, 1);
    columns->addWidget(named(new QLabel(tr("&Frame number:"), this), "Label_Frame"));
    m_frameColumn = named(new QComboBox(this), "ComboBox_Frame");
    columns->addWidget(m_frameColumn, 1);
    columns->addWidget(named(new QLabel(tr("Camera &time:"), this), "Label_Time"));
    m_timeColumn = named(new QComboBox(this), "ComboBox_Time");
    columns->addWidget(m_timeColumn, 1);
    inputs->addLayout(columns, 1, 1, 1, 5);

    inputs->addWidget(named(new QLabel(tr("Se&quence:"), this), "Label_SequenceSource"), 2, 0);
    m_source = named(new QComboBox(this), "ComboBox_SequenceSource");
    // The order matches kFromDevice: index 0 is the device and index 1 is files.
    m_source->addItems({tr("From the device"), tr("From files")});
    inputs->addWidget(m_source, 2, 1);
    m_openEvent = named(new QPushButton(tr("E&vent File..."), this), "Button_OpenEvent");
    inputs->addWidget(m_openEvent, 2, 2);
    m_openPulse = named(new QPushButton(tr("&Pulse File..."), this), "Button_OpenPulse");
    inputs->addWidget(m_openPulse, 2, 3);
    m_sequence = named(new QLabel(this), "Label_Sequence");
    m_sequence->setWordWrap(true);
    inputs->addWidget(m_sequence, 2, 4, 1, 2);

    auto *settings = new QHBoxLayout;
    settings->addWidget(named(new QLabel(tr("E&xposure:"), this), "Label_Exposure"));
    m_exposure = named(new QDoubleSpinBox(this), "Spin_Exposure");
    // In milliseconds; chosenOptions turns the value into seconds.
    m_exposure->setRange(0.01, 100000);
    m_exposure->setDecimals(3);
    m_exposure->setValue(40);
    m_exposure->setSuffix(tr(" ms"));
    settings->addWidget(m_exposure);
    settings->addWidget(named(new QLabel(tr("Frame &rate:"), this), "Label_FrameRate"));
    m_frameRate = named(new QDoubleSpinBox(this), "Spin_FrameRate");
    // At 0 the box shows "from the curve", and chosenOptions then leaves the frame rate unset.
    m_frameRate->setRange(0, 100000);
    m_frameRate->setDecimals(4);
    m_frameRate->setSpecialValueText(tr("from the curve"));
    m_frameRate->setSuffix(tr(" fps"));
    settings->addWidget(m_frameRate);
    m_nearSet = named(new QCheckBox(tr("First frame &near (UTC):"), this), "Check_Near");
    settings->addWidget(m_nearSet);
    m_near = named(new QDateTimeEdit(QDateTime::currentDateTimeUtc(), this), "DateTime_Near");
    // The edit works in UTC, so its date and seconds are UTC in curveDate and chosenOptions.
    m_near->setTimeSpec(Qt::UTC);
    m_near->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_near->setEnabled(false);
    settings->addWidget(m_near);
    settings->addStretch(1);
    inputs->addLayout(settings, 3, 0, 1, 6);

    auto *run = new QHBoxLayout;
    m_fit = named(new QPushButton(tr("F&it"), this), "Button_Fit");
    run->addWidget(m_fit);
    m_cancel = named(new QPushButton(tr("&Cancel"), this), "Button_Cancel");
    run->addWidget(m_cancel);
    m_progress = named(new QProgressBar(this), "Progress_Fit");
    m_progress->setRange(0, 100);
    run->addWidget(m_progress, 1);
    run->addWidget(named(new QLabel(tr("S&how:"), this), "Label_Zoom"));
    m_zoom = named(new QComboBox(this), "ComboBox_Zoom");
    m_zoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    run->addWidget(m_zoom);
    m_export = named(new QPushButton(tr("&Export Frame Times..."), this), "Button_Export");
    run->addWidget(m_export);
    layout->addLayout(run);

    auto *views = new QHBoxLayout;
    m_chart = named(new TimingChart(this), "Chart_Timing");
    views->addWidget(m_chart, 2);
    // Shown while the curve comes from a recording.
    m_recordingPanel = named(new RecordingPanel(this), "Panel_Recording");
    // Hidden until a recording is opened; openCurve shows it only for recording paths.
    m_recordingPanel->hide();
    views->addWidget(m_recordingPanel, 1);
    layout->addLayout(views, 1);
    // A label's letter takes the keyboard to its field.
    const std::pair<const char *, QWidget *> buddies[] = {
        {"Label_Curve", m_curveEdit},       {"Label_Signal", m_signalColumn},
        {"Label_Frame", m_frameColumn},     {"Label_Time", m_timeColumn},
        {"Label_SequenceSource", m_source}, {"Label_Exposure", m_exposure},
        {"Label_FrameRate", m_frameRate},   {"Label_Zoom", m_zoom},
    };
    // Each name must belong to a label made above, or findChild finds nothing.
    for (const auto &[label, field] : buddies)
        findChild<QLabel *>(QString::fromLatin1(label))->setBuddy(field);
    m_fitWarning = named(new QLabel(this), "Label_FitWarning");
    m_fitWarning->setWordWrap(true);
    showWarningColours();
    // The warning's sheet is chosen again whenever the palette changes, so switching night vision
    // changes it.
    WhenPaletteChanges(m_fitWarning, [this] { showWarningColours(); });
    m_fitWarning->hide();
    layout->addWidget(m_fitWarning);
    m_resultText = named(new QPlainTextEdit(this), "Text_Result");
    m_resultText->setReadOnly(true);
    m_resultText->setFixedHeight(118);
    layout->addWidget(m_resultText);
    // The zoom box starts with just the whole curve.
    fillZoomChoices();
    explainControls();
}

void TimingWindow::explainControls()
{
    // Sets one tooltip on every widget named; each name must be one given in createControls.
    const auto explain = [this](std::initializer_list<const char *> names, const QString &tip) {
        for (const char *name : names)
            findChild<QWidget *>(QString::fromLatin1(name))->setToolTip(tip);
    };
    explain({"Label_Curve", "Edit_Curve"},
            tr("The light curve being timed: a CSV or TSV table of the brightness in each "
               "frame, or a recording (SER, FITS, video) read into one"));
    explain({"Button_OpenCurve"},
            tr("Open a light curve or a recording; dropping the file on "
               "the window opens it as well"));
    explain({"Label_Signal", "ComboBox_Signal"},
            tr("The curve's column that holds the brightness measured in each frame"));
    explain({"Label_Frame", "ComboBox_Frame"}, tr("The curve's column that numbers the frames"));
    explain({"Label_Time", "ComboBox_Time"},
            tr("The curve's column of the camera's own time stamps, if it has one: the result "
               "tells how far they lie from the times found"));
    explain({"Label_SequenceSource", "ComboBox_SequenceSource"},
            tr("The flashes that the camera recorded: the sequence and pulse the device holds, "
               "or an event file and a pulse file"));
    explain({"Button_OpenEvent"}, tr("Open the event file (.eve) of the sequence that fired"));
    explain({"Button_OpenPulse"}, tr("Open the pulse file (.imp) of the pulse that fired"));
    explain({"Label_Sequence"},
            tr("The sequence the flashes are compared with, or why there is none yet"));
    explain({"Label_Exposure", "Spin_Exposure"}, tr("The camera's exposure time of one frame"));
    explain({"Label_FrameRate", "Spin_FrameRate"},
            tr("The camera's nominal frames per second; \"from the curve\": the frame period comes "
               "from the camera times, or from the flashes' spacing"));
    explain({"Check_Near", "DateTime_Near"},
            tr("When known, about when the first frame was taken, in UTC: it tells which "
               "firing each flash is; without it the camera times tell"));
    explain({"Button_Fit"}, tr("Find when each frame was taken, from the flashes in the curve"));
    explain({"Button_Cancel"}, tr("Stop the fit under way"));
    explain({"Progress_Fit"}, tr("How far the fit has come"));
    explain({"Label_Zoom", "ComboBox_Zoom"},
            tr("The chart shows the whole curve, or the frames around one flash"));
    explain({"Button_Export"}, tr("Save the time found for each frame in a CSV file"));
    explain({"Chart_Timing"},
            tr("The light curve against the frame numbers, the fitted model over it and the "
               "flashes marked; drag a rectangle to zoom in"));
    explain({"Label_FitWarning"},
            tr("The fitted model does not follow the curve well: the times found may be wrong"));
    explain({"Text_Result"},
            tr("The fit's result: when the frames were taken and how sure "
               "that is, or why no time can be given"));
}

void TimingWindow::showWarningColours()
{
    // Black on yellow reads in any theme; at night no bright box, the night's red on black.
    const QPalette night = NightPalette();
    // Night vision takes the night palette's base and text colours, with a border in the text
    // colour; otherwise a fixed yellow box with black text.
    const QString sheet = NightVisionOn()
        ? QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %2; "
                         "padding: 3px; }")
              .arg(night.color(QPalette::Base).name(), night.color(QPalette::Text).name())
        : QStringLiteral("QLabel { background: #fff3a0; color: black; padding: 3px; }");
    // A style sheet set again, even the same, changes the palette again.
    if (m_fitWarning->styleSheet() != sheet)
        m_fitWarning->setStyleSheet(sheet);
}

void TimingWindow::openCurve(const QString &path)
{
    m_curvePath = path;
    m_curveEdit->setText(QDir::toNativeSeparators(path));
    // Emptied choices make readCurve treat the file as new and fill them from its header.
    for (QComboBox *column : {m_signalColumn, m_frameColumn, m_timeColumn})
        column->clear();
    // The old curve and result go at once, so neither can be fitted or exported against the new
    // file.
    m_curve.reset();
    m_result.reset();
    // The panel shows only while the curve comes from a recording.
    m_recordingPanel->setVisible(IsRecordingPath(path));
    if (IsRecordingPath(path)) {
        // The chart is emptied while the recording is read; its curve arrives later through
        // curveRead and recordingRead.
        m_chart->showCurve(LightCurve {});
        fillZoomChoices();
        m_resultText->clear();
        m_recordingPanel->open(path);
        return;
    }
    // Stops any recording read still running, so its curve cannot replace the table's.
    m_recordingPanel->closeRecording();
    readCurve();
}

void TimingWindow::recordingRead(const RecordingCurve &recording)
{
    m_result.reset();
    m_curve = recording.curve;
    // Only when the recording gives its exposure: 0.04 s sets 40 ms.
    if (recording.exposureSeconds)
        m_exposure->setValue(*recording.exposureSeconds * 1000);
    m_chart->showCurve(*m_curve);
    fillZoomChoices();
    m_resultText->setPlainText(tr("%n frame(s) read; signal \"%1\".", nullptr, m_curve->rows())
                                   .arg(m_curve->signalColumn));
}

// Reads the curve with the columns chosen; a new curve's header fills the choices first.
void TimingWindow::readCurve()
{
    if (m_curvePath.isEmpty())
        return;
    // No signal choices yet means a new file: empty column names let the reader pick, and its
    // header then fills the boxes.
    const bool fresh = m_signalColumn->count() == 0;
    const auto choice = [](QComboBox *box) {
        // Index 0 of the frame and time boxes is "(row order)" or "(none)", which passes an empty
        // name; the signal box has no such item.
        return box->currentIndex() > 0 ? box->currentText() : QString();
    };
    const LightCurveColumns columns {fresh ? QString() : m_signalColumn->currentText(),
                                     fresh ? QString() : choice(m_frameColumn),
                                     fresh ? QString() : choice(m_timeColumn)};
    m_result.reset();
    m_resultText->clear();
    m_fitWarning->hide();
    // A failed read leaves no curve and an empty chart; the error then goes on to the caller.
    try {
        m_curve = ReadLightCurve(m_curvePath, columns, curveDate());
    } catch (...) {
        m_curve.reset();
        m_chart->showCurve(LightCurve {});
        fillZoomChoices();
        throw;
    }
    // Only a new file fills the boxes, and the signal box starts on the column the reader chose.
    if (fresh) {
        m_signalColumn->addItems(m_curve->header);
        m_signalColumn->setCurrentText(m_curve->signalColumn);
        m_frameColumn->addItem(tr("(row order)"));
        m_frameColumn->addItems(m_curve->header);
        m_timeColumn->addItem(tr("(none)"));
        m_timeColumn->addItems(m_curve->header);
    }
    m_chart->showCurve(*m_curve);
    fillZoomChoices();
    m_resultText->setPlainText(tr("%n frame(s) read; signal \"%1\".", nullptr, m_curve->rows())
                                   .arg(m_curve->signalColumn));
}

// The date of camera times written as times of day: that of the first frame near, else the
// sequence's start; none while neither is known.
QDate TimingWindow::curveDate() const
{
    // A first frame date the user set wins over the sequence.
    if (m_nearSet->isChecked())
        return m_near->dateTime().toUTC().date();
    try {
        // The sequence's start in seconds since the epoch, taken as UTC; chosenSequence throws
        // LuxoraError while no sequence can be made.
        return QDateTime::fromSecsSinceEpoch(chosenSequence().schedule.start(), Qt::UTC).date();
    } catch (const LuxoraError &) {
        return QDate();
    }
}

void TimingWindow::openEventFile(const QString &path)
{
    m_eventPath = path;
    // Switching to files starts showSequence through currentIndexChanged when the index changes;
    // the call below covers the case where it was already files.
    m_source->setCurrentIndex(1);
    showSequence();
}

void TimingWindow::openPulseFile(const QString &path)
{
    m_pulsePath = path;
    m_source->setCurrentIndex(1);
    showSequence();
}

void TimingWindow::openBackupFolder(const QString &folder)
{
    // A backup's event file names its pulse, and the pulse file is found by that name in the same
    // folder.
    m_eventPath = EventFilePath(folder);
    const DeviceText event = ReadTextFile(m_eventPath, TextKind::Event);
    m_pulsePath = PulseFilePath(folder, EventPulseName(event.text));
    m_source->setCurrentIndex(1);
    showSequence();
}

// The sequence and pulse to fit against: the device's own, as listed, or the files chosen.
FlashSequence TimingWindow::chosenSequence() const
{
    // The device branch throws LuxoraError when no event text is listed, or when the pulse it
    // fires is not listed.
    if (m_source->currentIndex() == kFromDevice) {
        const ListingStore &store = m_link->store();
        const QByteArray event = store.eventText();
        if (event.isEmpty())
            throw LuxoraError(tr("the device has listed no sequence: connect it, or take the "
                                 "sequence from files"));
        const QString pulseName = QString::fromUtf8(EventPulseName(event));
        const std::optional<QByteArray> pulse = ListedPulseText(store, pulseName);
        if (!pulse)
            throw LuxoraError(tr("the device's sequence fires %1, which the device does not list")
                                  .arg(pulseName));
        return FlashSequenceFromTexts(event, *pulse);
    }
    // The files branch needs both paths before it reads either file.
    if (m_eventPath.isEmpty() || m_pulsePath.isEmpty())
        throw LuxoraError(tr("choose the event file and the pulse file it fires"));
    return FlashSequenceFromTexts(ReadTextFile(m_eventPath, TextKind::Event).text,
                                  ReadTextFile(m_pulsePath, TextKind::Pulse).text);
}

void TimingWindow::showSequence()
{
    const bool files = m_source->currentIndex() != kFromDevice;
    // The file buttons are enabled only while the sequence comes from files.
    m_openEvent->setEnabled(files);
    m_openPulse->setEnabled(files);
    try {
        const FlashSequence sequence = chosenSequence();
        const FiringSchedule &schedule = sequence.schedule;
        // A schedule with no count fires without end.
        const QString count =
            schedule.count() ? tr("%n firing(s)", nullptr, int(*schedule.count())) : tr("endless");
        m_sequence->setText(
            tr("%1: pulse %2 (%3 ms), from %4, every %5 s, %6")
                .arg(QString::fromUtf8(sequence.eventName), QString::fromUtf8(sequence.pulseName))
                .arg(sequence.pulse.durationMs())
                .arg(UtcText(UtcTime {schedule.start(), 0}).left(19))
                .arg(schedule.period())
                .arg(count));
    } catch (const LuxoraError &error) {
        // When no sequence can be made, the label shows why.
        m_sequence->setText(error.message());
    }
}

TimingOptions TimingWindow::chosenOptions() const
{
    TimingOptions options;
    // Milliseconds to seconds: 40 ms gives 0.04.
    options.exposureSeconds = m_exposure->value() / 1000;
    // Zero, shown as "from the curve", leaves the rate to the fit.
    if (m_frameRate->value() > 0)
        options.frameRate = m_frameRate->value();
    if (m_nearSet->isChecked())
        options.near = UtcTime {m_near->dateTime().toSecsSinceEpoch(), 0};
    return options;
}

void TimingWindow::fit()
{
    const QString caption = tr("Timing");
    // A curve still being read from a recording would be the one before, or none.
    if (m_recordingPanel->isReading()) {
        ShowWarning(this, caption, tr("The recording is still being read."));
        return;
    }
    if (!m_curve) {
        ShowWarning(this, caption, tr("Open a light curve first."));
        return;
    }
    std::optional<FlashSequence> sequence;
    try {
        // The sequence is read at fit time, so a later change on the device or in the files
        // applies to the next fit.
        sequence = chosenSequence();
    } catch (const LuxoraError &error) {
        ShowWarning(this, caption, error.message());
        return;
    }
    m_result.reset();
    m_fitWarning->hide();
    // The result is shown and exported against this copy, not against whatever m_curve holds by
    // then.
    m_fittedCurve = m_curve;
    m_resultText->setPlainText(tr("Fitting..."));
    setRunning(true);
    TimingOptions options = chosenOptions();
    // Only for a recording: its saturation and frame rate fill what the options leave unset.
    if (!m_recordingPanel->isHidden())
        m_recordingPanel->complete(options);
    // The job copies curve, sequence and options, so the window may change them during the fit.
    m_job->start(*m_curve, *sequence, options);
}

void TimingWindow::finished(const TimingOutcome &outcome)
{
    // Controls come back first, also when there is no result.
    setRunning(false);
    // No result: either the fit was cancelled or the outcome gives the reason.
    if (!outcome.result) {
        m_resultText->setPlainText(outcome.cancelled ? tr("Cancelled: no result.")
                                                     : tr("No fit: %1.").arg(outcome.problem));
        return;
    }
    m_result = outcome.result;
    // The flash marks and model belong to the fitted curve, even if another curve was read since.
    m_chart->showResult(*m_fittedCurve, *m_result);
    fillZoomChoices();
    m_resultText->setPlainText(TimingSummary(*m_fittedCurve, *m_result).join(u'\n'));
    // The warning text is always set but shown only for a poor fit.
    m_fitWarning->setText(tr("Warning: %1.").arg(MisfitWarning(m_result->fit)));
    m_fitWarning->setVisible(m_result->fit.poor());
    m_export->setEnabled(true);
}

void TimingWindow::exportFrames(const QString &path)
{
    // Without a result there is nothing to write.
    if (!m_result)
        return;
    // The frame times never replace the curve they came from.
    WriteTextFile(path, FramesCsv(*m_fittedCurve, *m_result), {m_curvePath});
}

void TimingWindow::setRunning(bool running)
{
    // Only these controls are locked during a fit; the column boxes, sequence file buttons, rate,
    // near date and zoom stay usable.
    for (QWidget *control : {static_cast<QWidget *>(m_openCurve), static_cast<QWidget *>(m_fit),
                             static_cast<QWidget *>(m_source), static_cast<QWidget *>(m_exposure)})
        control->setEnabled(!running);
    m_cancel->setEnabled(running);
    // Export needs a result and no fit running.
    m_export->setEnabled(!running && m_result.has_value());
    if (running)
        m_progress->setValue(0);
}

void TimingWindow::fillZoomChoices()
{
    // Rebuilt from the start each time; the first entry always shows the whole curve.
    m_zoom->clear();
    m_zoom->addItem(tr("Whole recording"));
    if (!m_result)
        return;
    int number = 0;
    for (const FlashReport &flash : m_result->flashes) {
        ++number;
        // Firings are counted from 0 in the result and shown from 1, so firing 0 reads "firing
        // #1".
        m_zoom->addItem(flash.firing ? tr("Flash %1: firing #%2, %3")
                                           .arg(number)
                                           .arg(*flash.firing + 1)
                                           .arg(UtcText(flash.firingUtc).left(19))
                                     : tr("Flash %1: matches no firing").arg(number));
    }
}

void TimingWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag that carries URLs is accepted here; dropEvent sorts what they are.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// A folder is a backup; .eve and .imp files are the sequence and its pulse; anything else is
// the light curve.
void TimingWindow::dropEvent(QDropEvent *event)
{
    // The URLs are handled in their order, so when several curves are dropped the last one opened
    // stays.
    Guarded([this, event] {
        for (const QUrl &url : event->mimeData()->urls()) {
            const QString path = url.toLocalFile();
            // A URL that is not a local file gives an empty path and is skipped.
            if (path.isEmpty())
                continue;
            const QFileInfo info(path);
            if (info.isDir())
                openBackupFolder(path);
            else if (info.suffix().compare(QLatin1String("eve"), Qt::CaseInsensitive) == 0)
                openEventFile(path);
            else if (info.suffix().compare(QLatin1String("imp"), Qt::CaseInsensitive) == 0)
                openPulseFile(path);
            else
                openCurve(path);
        }
    })();
    // The drop is accepted even when opening one of its paths failed.
    event->acceptProposedAction();
}
