// The Timing tab through its real controls: a curve opened with the dialog, the sequence dropped
// or taken from the device's listing, the fit on its worker thread with the chart, the result
// and the export; Cancel; and its picture (LUXORA_SCREENSHOTS names the folder).
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "dialog_answers.h"
#include "luxora_run.h"
#include "synthetic_recording.h"
#include "windows/timing/timing_chart.h"
#include "windows/timing/timing_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineSeries>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabBar>
#include <QTemporaryDir>
#include <QValueAxis>

namespace {

// The paths point inside the caller's QTemporaryDir and are valid only while it lives.
struct Recorded
{
    SyntheticRecording recording;
    QString curve;
    QString backup;
};

// The impuls subfolder is made before any file is written, so the event file, the pulse file and
// the curve CSV all land in the backup layout the window reads.
Recorded record(const QTemporaryDir &folder, const RecordingPlan &plan)
{
    Recorded out {Synthesize(plan), folder.filePath(QStringLiteral("curve.csv")),
                  folder.filePath(QStringLiteral("backup"))};
    QDir().mkpath(out.backup + QStringLiteral("/impuls"));
    WriteTextFile(EventFilePath(out.backup), out.recording.eventText);
    WriteTextFile(PulseFilePath(out.backup, out.recording.pulseName), out.recording.pulseText);
    WriteTextFile(out.curve, out.recording.csv);
    return out;
}

// Tab index 3 must be the Timing tab. qFatal stops the whole run, since no test here can go on
// without the window.
TimingWindow *timingTab()
{
    Form_Base->show();
    Form_Base->TabControl->setCurrentIndex(3);
    auto *window = Form_Base->findChild<TimingWindow *>(QStringLiteral("Form_Timing"));
    if (window == nullptr || !window->isVisible())
        qFatal("the Timing tab shows no window");
    return window;
}

// A drop is preceded by a drag-enter, as in real use, and the enter must be accepted or a real
// drop would never arrive. sendEvent delivers both synchronously, so the window has taken the
// folder when this returns.
void drop(QWidget *window, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropped);
}

// The checkbox is ticked before the time is set, so the hint counts.
void setNear(TimingWindow *window, const QDateTime &utc)
{
    ChildOf<QCheckBox>(window, "Check_Near")->setChecked(true);
    ChildOf<QDateTimeEdit>(window, "DateTime_Near")->setDateTime(utc);
}

QString resultText(TimingWindow *window)
{
    return ChildOf<QPlainTextEdit>(window, "Text_Result")->toPlainText();
}

} // namespace

class TimingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void fitFromFilesShowsTheResultTheChartAndExports();
    void sequenceComesFromTheDevicesListing();
    void cancelStopsAFitAndTheWindowGoesOn();
    void wrongPulseShowsTheYellowWarning();
    void everyControlAndStateWordHasATooltip();
};

// The files go in through the open dialog and by dropping the backup folder, the fit runs on its
// worker, and the result, chart, zoom and export are then checked in that order.
void TimingWindowTest::fitFromFilesShowsTheResultTheChartAndExports()
{
    QTemporaryDir folder;
    const Recorded recorded = record(folder, RecordingPlan {});
    const QString exported = folder.filePath(QStringLiteral("frames.csv"));
    LuxoraRun run;
    TimingWindow *window = timingTab();
    // The answers are used in order: the curve path for Open Curve, then the export path for
    // Export.
    FileDialogAnswers answers({recorded.curve, exported});

    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    QCOMPARE(ChildOf<QComboBox>(window, "ComboBox_Signal")->currentText(),
             QStringLiteral("signal"));
    // One chart point per curve row.
    QCOMPARE(window->chart()->curveSeries()->count(), 3300);
    drop(window, recorded.backup);
    QVERIFY2(ChildOf<QLabel>(window, "Label_Sequence")
                 ->text()
                 .contains(QStringLiteral("pulse RAMP200 (200 ms)")),
             qPrintable(ChildOf<QLabel>(window, "Label_Sequence")->text()));
    ChildOf<QDoubleSpinBox>(window, "Spin_Exposure")->setValue(40);
    ChildOf<QDoubleSpinBox>(window, "Spin_FrameRate")->setValue(25);
    setNear(window, QDateTime(QDate(2026, 3, 20), QTime(20, 59, 58), Qt::UTC));

    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    // Fit is disabled and Cancel enabled right after the click, so the fit runs off the GUI
    // thread.
    QVERIFY(!ChildOf<QPushButton>(window, "Button_Fit")->isEnabled());
    QVERIFY(ChildOf<QPushButton>(window, "Button_Cancel")->isEnabled());
    // QTRY polls, spinning the event loop, for up to 20 s until the worker's result arrives.
    QTRY_VERIFY_WITH_TIMEOUT(window->result().has_value(), 20000);
    QVERIFY(run.reports.isEmpty());
    QVERIFY2(
        resultText(window).startsWith(QStringLiteral("First frame UTC: 2026-03-20T20:59:57.98")),
        qPrintable(resultText(window)));
    QVERIFY(resultText(window).contains(QStringLiteral("Flashes used: 12 of 12 found")));
    QVERIFY(!ChildOf<QLabel>(window, "Label_FitWarning")->isVisible());
    QCOMPARE(window->chart()->modelSeries()->count(), 3300);
    // One marker per flash found.
    QCOMPARE(window->chart()->flashSeries()->count(), 12);

    // Zoom to the first flash: a few frames about it.
    auto *zoom = ChildOf<QComboBox>(window, "ComboBox_Zoom");
    // One full-view entry plus one per flash.
    QCOMPARE(zoom->count(), 13);
    QVERIFY(
        zoom->itemText(1).startsWith(QStringLiteral("Flash 1: firing #1, 2026-03-20T21:00:00")));
    zoom->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice, so
    // the signal is emitted by hand.
    emit zoom->activated(1);
    auto *x = qobject_cast<QValueAxis *>(window->chart()->chart()->axes(Qt::Horizontal).first());
    // Zoomed on flash 1, the axis spans under 30 units and covers 50 to 55.
    QVERIFY(x->max() - x->min() < 30);
    QVERIFY(x->min() <= 50 && x->max() >= 55);

    // Pictures are written only when the variable names a folder: one of the full view and one
    // zoomed on flash 1.
    const QString directory = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    if (!directory.isEmpty()) {
        QDir().mkpath(directory);
        zoom->setCurrentIndex(0);
        emit zoom->activated(0);
        QVERIFY(window->grab().save(QDir(directory).filePath(QStringLiteral("timing.png"))));
        zoom->setCurrentIndex(1);
        emit zoom->activated(1);
        QVERIFY(window->grab().save(QDir(directory).filePath(QStringLiteral("timing-flash.png"))));
    }

    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Export"), Qt::LeftButton);
    // The second answer must have gone to a save dialog.
    QCOMPARE(answers.asked.last().accept, QFileDialog::AcceptSave);
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readLine().startsWith("frame,utc,residual"));
    QVERIFY(file.readLine().startsWith("0,2026-03-20T20:59:57.98"));
}

// The event and pulse text come from the device's listing rather than from files, and the device
// is the default source.
void TimingWindowTest::sequenceComesFromTheDevicesListing()
{
    QTemporaryDir folder;
    const Recorded recorded = record(folder, RecordingPlan {});
    LuxoraRun run;
    run.connectDevice();
    run.list({recorded.recording.eventText, recorded.recording.pulseText});
    TimingWindow *window = timingTab();
    QCOMPARE(ChildOf<QComboBox>(window, "ComboBox_SequenceSource")->currentIndex(), 0);
    QVERIFY2(ChildOf<QLabel>(window, "Label_Sequence")
                 ->text()
                 .startsWith(QStringLiteral("CAMERA: pulse RAMP200")),
             qPrintable(ChildOf<QLabel>(window, "Label_Sequence")->text()));
    // openCurve loads the file without going through the dialog.
    window->openCurve(recorded.curve);
    ChildOf<QDoubleSpinBox>(window, "Spin_FrameRate")->setValue(25);
    setNear(window, QDateTime(QDate(2026, 3, 20), QTime(20, 59, 58), Qt::UTC));
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->result().has_value(), 20000);
    QCOMPARE(window->result()->flashesUsed, 12);

    // A frame rate the flashes do not show: the reason is told in the window, no box blocks it.
    ChildOf<QDoubleSpinBox>(window, "Spin_FrameRate")->setValue(20);
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    // The Fit button comes back when the worker is done.
    QTRY_VERIFY_WITH_TIMEOUT(ChildOf<QPushButton>(window, "Button_Fit")->isEnabled(), 20000);
    QVERIFY2(resultText(window).startsWith(
                 QStringLiteral("No fit: the frame rate 20 fps does not fit the flashes")),
             qPrintable(resultText(window)));
    QVERIFY(!window->result());
    QVERIFY(!ChildOf<QPushButton>(window, "Button_Export")->isEnabled());
}

// 60000 rows make the fit long enough for Cancel, clicked right after Fit, to reach it before it
// ends.
void TimingWindowTest::cancelStopsAFitAndTheWindowGoesOn()
{
    QTemporaryDir folder;
    RecordingPlan plan;
    plan.rows = 60000;
    plan.firings = 0;
    const Recorded recorded = record(folder, plan);
    LuxoraRun run;
    TimingWindow *window = timingTab();
    window->openCurve(recorded.curve);
    window->openBackupFolder(recorded.backup);
    ChildOf<QDoubleSpinBox>(window, "Spin_FrameRate")->setValue(25);
    setNear(window, QDateTime(QDate(2026, 3, 20), QTime(20, 59, 58), Qt::UTC));
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Cancel"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ChildOf<QPushButton>(window, "Button_Fit")->isEnabled(), 20000);
    // After Cancel the result text reads exactly "Cancelled: no result." and Cancel is disabled
    // again.
    QCOMPARE(resultText(window), QStringLiteral("Cancelled: no result."));
    QVERIFY(!ChildOf<QPushButton>(window, "Button_Cancel")->isEnabled());
    // The next fit runs to its end.
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    // A second fit on the same inputs must run to its end, with a longer wait for the larger
    // curve.
    QTRY_VERIFY_WITH_TIMEOUT(window->result().has_value(), 30000);
    QCOMPARE(window->result()->flashesUsed, 240);
}

// The time stands, but a model that does not fit its frames (here a sinus where the device
// fired a ramp) is told in the yellow line above the result.
void TimingWindowTest::wrongPulseShowsTheYellowWarning()
{
    // The sinus pulse text is renamed to the ramp's pulse name and written over the ramp's file,
    // so the sequence still finds the pulse it fires but with the wrong shape.
    QTemporaryDir folder;
    const Recorded recorded = record(folder, RecordingPlan {});
    RecordingPlan sinus;
    sinus.waveKind = kSinus;
    WriteTextFile(PulseFilePath(recorded.backup, recorded.recording.pulseName),
                  Synthesize(sinus).pulseText.replace("SINU200", recorded.recording.pulseName));
    LuxoraRun run;
    TimingWindow *window = timingTab();
    window->openCurve(recorded.curve);
    drop(window, recorded.backup);
    ChildOf<QDoubleSpinBox>(window, "Spin_Exposure")->setValue(40);
    ChildOf<QDoubleSpinBox>(window, "Spin_FrameRate")->setValue(25);
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->result().has_value(), 20000);
    auto *warning = ChildOf<QLabel>(window, "Label_FitWarning");
    // The warning is shown and the result is kept: it still reports its chi-square.
    QVERIFY(warning->isVisible());
    QVERIFY2(warning->text().startsWith(QStringLiteral("Warning: the model does not fit")),
             qPrintable(warning->text()));
    QVERIFY(warning->styleSheet().contains(QStringLiteral("#fff3a0")));
    QVERIFY(resultText(window).contains(QStringLiteral("Fit: chi-square")));

    // A new curve clears it.
    window->openCurve(recorded.curve);
    QVERIFY(!warning->isVisible());
}

// Every widget that counts as a control must have a name and a tooltip, and a fixed list of
// controls must be among them.
void TimingWindowTest::everyControlAndStateWordHasATooltip()
{
    LuxoraRun run;
    TimingWindow *window = timingTab();
    QStringList named;
    QStringList silent;
    // findChildren walks the whole widget tree, not only direct children.
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        // Qt's own inner parts (a spin box's edit, the chart's viewport) are not controls, nor
        // is the panel that holds the recording's.
        if (name.startsWith(QLatin1String("qt_")) || name == QLatin1String("Panel_Recording")
            || control->parentWidget()->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Labels and buttons always count, even without a name; an unnamed one is listed by its
        // class.
        const bool wordy = qobject_cast<const QLabel *>(control) != nullptr
            || qobject_cast<const QAbstractButton *>(control) != nullptr;
        // Every label and button has a name, so that none goes unchecked.
        if (name.isEmpty() && !wordy)
            continue;
        named << name;
        if (name.isEmpty() || control->toolTip().isEmpty())
            silent << (name.isEmpty()
                           ? QStringLiteral("an unnamed ") + control->metaObject()->className()
                           : name);
    }
    // These names must have been reached, so that a renamed or removed control fails the test
    // instead of passing by being skipped.
    for (const char *control : {"Label_Curve", "Edit_Curve", "ComboBox_Time", "Label_Sequence",
                                "Check_Near", "Button_Fit", "Chart_Timing", "Label_FitWarning",
                                "Text_Result", "Label_Recording", "Button_CancelReading"})
        QVERIFY2(named.contains(QLatin1String(control)), control);
    // On failure every control without a tooltip is listed.
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
}

// The widgets need a full GUI application.
QTEST_MAIN(TimingWindowTest)
#include "tst_timing_window.moc"
