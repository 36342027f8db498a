// The Timing tab on a recording: a SER opened with the dialog is read on a worker thread, its
// frame shown with the region and a strip of the flashes' frames; a drag over the frame reads
// the curve of the region dragged; the fit uses what the recording knows.
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "dialog_answers.h"
#include "luxora_run.h"
#include "synthetic_frames.h"
#include "windows/timing/recording_panel.h"
#include "windows/timing/recording_view.h"
#include "windows/timing/timing_window.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

class RecordingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void serIsReadShownAndFitted();
};

void RecordingWindowTest::serIsReadShownAndFitted()
{
    QTemporaryDir folder;
    RecordingPlan plan;
    plan.cameraTimes = true;
    const SyntheticRecording recording = Synthesize(plan);
    const QString backup = folder.filePath(QStringLiteral("backup"));
    QDir().mkpath(backup + QStringLiteral("/impuls"));
    WriteTextFile(EventFilePath(backup), recording.eventText);
    WriteTextFile(PulseFilePath(backup, recording.pulseName), recording.pulseText);
    const QString ser = folder.filePath(QStringLiteral("camera.ser"));
    QVERIFY(WriteSyntheticSer(ser, recording, FramePlan()));

    LuxoraRun run;
    Form_Base->show();
    Form_Base->TabControl->setCurrentIndex(3);
    auto *window = Form_Base->findChild<TimingWindow *>(QStringLiteral("Form_Timing"));
    QVERIFY(window && window->isVisible());
    FileDialogAnswers answers({ser});
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    auto *panel = ChildOf<RecordingPanel>(window, "Panel_Recording");
    QVERIFY(panel->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window->curve().has_value(), 20000);
    QCOMPARE(window->curve()->rows(), 3300);
    QVERIFY(!panel->isReading());
    auto *status = ChildOf<QLabel>(window, "Label_Recording");
    QVERIFY2(status->text().contains(QStringLiteral("SER, 64x48: 3300 frame(s), region 0,0,64,48")),
             qPrintable(status->text()));
    QCOMPARE(ChildOf<QWidget>(window, "Strip_Flashes")
                 ->findChildren<QLabel *>(QStringLiteral("Label_FlashFrame"))
                 .size(),
             12);

    // Drag over the device's spot: its curve is read.
    auto *view = ChildOf<RecordingView>(window, "View_Recording");
    const double scale = std::min(view->width() / 64.0, view->height() / 48.0);
    const QPointF origin((view->width() - 64 * scale) / 2, (view->height() - 48 * scale) / 2);
    const auto at = [&](double x, double y) {
        return (origin + QPointF(x * scale, y * scale)).toPoint();
    };
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(40.5, 8.5));
    QTest::mouseMove(view, at(50, 15));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(56.5, 20.5));
    QTRY_VERIFY_WITH_TIMEOUT(
        window->curve() && window->curve()->signalColumn == QStringLiteral("mean of 40,8,16,12"),
        20000);
    QCOMPARE(view->region().x, 40);

    // Fitted with the trailer's camera times and the depth's saturation.
    window->openBackupFolder(backup);
    ChildOf<QDoubleSpinBox>(window, "Spin_Exposure")->setValue(40);
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->result().has_value(), 30000);
    const QString result = ChildOf<QPlainTextEdit>(window, "Text_Result")->toPlainText();
    QVERIFY2(result.contains(QStringLiteral("Flashes used: 12 of 12 found")), qPrintable(result));
    QVERIFY2(result.contains(QStringLiteral("Camera clock")), qPrintable(result));
    QVERIFY(run.reports.isEmpty());
}

QTEST_MAIN(RecordingWindowTest)
#include "tst_recording_window.moc"
