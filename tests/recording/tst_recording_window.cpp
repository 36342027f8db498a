// The Timing tab on a recording: a SER opened with the dialog is read on a worker thread, its
// frame shown with the region and a strip of the flashes' frames; a drag over the frame reads
// the curve of the region dragged; the fit uses what the recording knows. A read is cancelled,
// or replaced by the next file opened, and hostile recordings are refused, the window usable
// throughout.
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/recording/ser_header.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

// Frames of 64 MB, 400 of them, all holes of a sparse file: a read that lasts, the disk holding
// nothing of it.
void writeLongSer(const QString &path, const SyntheticRecording &recording)
{
    // The header comes from the synthetic recording, then is widened to 8192x8192 frames and 400
    // of them, so reading it takes long enough for the tests to cancel it or open another file
    // while it runs.
    SerHeader header = SyntheticSerHeader(recording, FramePlan());
    header.width = 8192;
    header.height = 8192;
    header.frameCount = 400;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header is written first, so the resize below only extends the file past it.
    QCOMPARE(file.write(SerHeaderBytes(header)), qint64(kSerHeaderBytes));
    // 400LL keeps the product in 64-bit arithmetic: 400 * 8192 * 8192 is 26,843,545,600 bytes, far
    // past a 32-bit int, plus the header's kSerHeaderBytes.
    QVERIFY(file.resize(kSerHeaderBytes + 400LL * 8192 * 8192));
}

// QVERIFY and QCOMPARE here return from this helper only; a failure is still recorded against the
// running test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Drives the Timing tab of Form_Base through its buttons, its file dialog answers and mouse drags,
// checking what the window shows after each reading of a file.
class RecordingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void serIsReadShownAndFitted();
    void cancelStopsTheRead();
    void anotherFileOpenedWhileReading_data();
    void anotherFileOpenedWhileReading();
    void hostileRecordingsAreRefused_data();
    void hostileRecordingsAreRefused();

private:
    // The Timing tab, shown, with the long recording being read and seen progressing.
    TimingWindow *readingLongRecording(FileDialogAnswers &answers);
    // Every file the tests write or open lives in the one temporary folder.
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Removed with the test object, along with every file written into it.
    QTemporaryDir m_folder;
    // Built once in initTestCase; every test compares what it reads against this recording's
    // curve.
    SyntheticRecording m_recording;
};

// Writes the three files the tests open: camera.ser, whose recording plan asks for camera times;
// curve.csv, the same recording as a light curve; and long.ser, the slow read.
void RecordingWindowTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    RecordingPlan plan;
    plan.cameraTimes = true;
    m_recording = Synthesize(plan);
    // FramePlan() gives the default layout: the 64x48 frames the window reports further down.
    QVERIFY(WriteSyntheticSer(path(QStringLiteral("camera.ser")), m_recording, FramePlan()));
    writeBytes(path(QStringLiteral("curve.csv")), m_recording.csv);
    writeLongSer(path(QStringLiteral("long.ser")), m_recording);
}

// Returns nullptr instead of using QVERIFY, because QVERIFY's bare return cannot leave a function
// that returns a pointer; the caller checks the result. On success the read of long.ser is
// running, so the next answer in `answers` is still unused.
TimingWindow *RecordingWindowTest::readingLongRecording(FileDialogAnswers &answers)
{
    Form_Base->show();
    // The test relies on index 3 being the tab that makes Form_Timing visible, which is checked
    // right after.
    Form_Base->TabControl->setCurrentIndex(3);
    auto *window = Form_Base->findChild<TimingWindow *>(QStringLiteral("Form_Timing"));
    if (!window || !window->isVisible())
        return nullptr;
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    // Exactly one dialog must have been asked by now; its answer is the first path given,
    // long.ser.
    if (answers.asked.size() != 1)
        return nullptr;
    auto *progress = ChildOf<QProgressBar>(window, "Progress_Reading");
    // A value above zero proves the worker has started and reported. The file is long enough that
    // the read is still running when the wait ends.
    if (!QTest::qWaitFor([&] { return progress->value() > 0; }, 60000))
        return nullptr;
    auto *panel = ChildOf<RecordingPanel>(window, "Panel_Recording");
    // Both conditions are needed: the panel must still be reading, and it must be shown for the
    // recording.
    return panel->isReading() && panel->isVisible() ? window : nullptr;
}

void RecordingWindowTest::serIsReadShownAndFitted()
{
    // Builds a backup folder holding an event file and a pulse file; mkpath creates both the
    // folder and its impuls subfolder in one call.
    const QString backup = path(QStringLiteral("backup"));
    QDir().mkpath(backup + QStringLiteral("/impuls"));
    WriteTextFile(EventFilePath(backup), m_recording.eventText);
    WriteTextFile(PulseFilePath(backup, m_recording.pulseName), m_recording.pulseText);
    const QString ser = path(QStringLiteral("camera.ser"));

    LuxoraRun run;
    Form_Base->show();
    Form_Base->TabControl->setCurrentIndex(3);
    auto *window = Form_Base->findChild<TimingWindow *>(QStringLiteral("Form_Timing"));
    QVERIFY(window && window->isVisible());
    // The answers are set before the click, so the dialog the click opens gets camera.ser.
    FileDialogAnswers answers({ser});
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    auto *panel = ChildOf<RecordingPanel>(window, "Panel_Recording");
    QVERIFY(panel->isVisible());
    // The read runs on a worker thread; QTRY keeps the event loop running until the curve arrives,
    // for up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(window->curve().has_value(), 20000);
    // 3300 rows, one per frame, matching the frame count in the status text below.
    QCOMPARE(window->curve()->rows(), 3300);
    QVERIFY(!panel->isReading());
    auto *status = ChildOf<QLabel>(window, "Label_Recording");
    // Before any drag the region is the whole 64x48 frame, given as x, y, width, height.
    QVERIFY2(status->text().contains(QStringLiteral("SER, 64x48: 3300 frame(s), region 0,0,64,48")),
             qPrintable(status->text()));
    // One label per flash frame; the 12 match the "12 of 12 found" the fit reports.
    QCOMPARE(ChildOf<QWidget>(window, "Strip_Flashes")
                 ->findChildren<QLabel *>(QStringLiteral("Label_FlashFrame"))
                 .size(),
             12);

    // Drag over the device's spot: its curve is read.
    auto *view = ChildOf<RecordingView>(window, "View_Recording");
    // The frame is drawn scaled to fit and centred. For a 640x600 view: scale = min(10, 12.5) =
    // 10, origin = ((640-640)/2, (600-480)/2) = (0, 60).
    const double scale = std::min(view->width() / 64.0, view->height() / 48.0);
    const QPointF origin((view->width() - 64 * scale) / 2, (view->height() - 48 * scale) / 2);
    // Maps frame coordinates to widget points, so the test does not depend on the view's size.
    const auto at = [&](double x, double y) {
        return (origin + QPointF(x * scale, y * scale)).toPoint();
    };
    // Pressing at 40.5,8.5 and releasing at 56.5,20.5 lands inside pixels 40,8 and 56,20; the
    // region read is 40,8 with width 56-40 = 16 and height 20-8 = 12.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(40.5, 8.5));
    // A move between press and release makes the events a drag rather than a click.
    QTest::mouseMove(view, at(50, 15));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(56.5, 20.5));
    // The signal column names the new region, and it is awaited because the drag starts a new
    // read.
    QTRY_VERIFY_WITH_TIMEOUT(
        window->curve() && window->curve()->signalColumn == QStringLiteral("mean of 40,8,16,12"),
        20000);
    QCOMPARE(view->region().x, 40);

    // Fitted with the trailer's camera times and the depth's saturation.
    window->openBackupFolder(backup);
    ChildOf<QDoubleSpinBox>(window, "Spin_Exposure")->setValue(40);
    // The exposure is set before the fit starts, so the fit uses it.
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_Fit"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->result().has_value(), 30000);
    const QString result = ChildOf<QPlainTextEdit>(window, "Text_Result")->toPlainText();
    QVERIFY2(result.contains(QStringLiteral("Flashes used: 12 of 12 found")), qPrintable(result));
    // The camera times come from camera.ser's trailer, which a plan with camera times writes.
    QVERIFY2(result.contains(QStringLiteral("Camera clock")), qPrintable(result));
    // Nothing may have been reported to the run while the test ran.
    QVERIFY(run.reports.isEmpty());
}

// Cancel stops the read where it is: no curve, no result, the window says so and opens the
// next recording.
void RecordingWindowTest::cancelStopsTheRead()
{
    LuxoraRun run;
    // The answers are used in order: long.ser for the read that is cancelled, then camera.ser for
    // the reopening.
    FileDialogAnswers answers(
        {path(QStringLiteral("long.ser")), path(QStringLiteral("camera.ser"))});
    TimingWindow *window = readingLongRecording(answers);
    QVERIFY(window);
    auto *panel = ChildOf<RecordingPanel>(window, "Panel_Recording");
    auto *cancel = ChildOf<QPushButton>(window, "Button_CancelReading");
    auto *status = ChildOf<QLabel>(window, "Label_Recording");
    QVERIFY(cancel->isEnabled());
    // While reading, the status starts with "Reading ".
    QVERIFY2(status->text().startsWith(QStringLiteral("Reading ")), qPrintable(status->text()));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancelling only asks the worker to stop, so the test waits until the panel has stopped
    // reading.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isReading(), 30000);
    QCOMPARE(status->text(), QStringLiteral("Reading cancelled: no curve was read."));
    // Below 100 shows the read stopped before its end.
    QVERIFY(ChildOf<QProgressBar>(window, "Progress_Reading")->value() < 100);
    QVERIFY(!cancel->isEnabled());
    QVERIFY(!window->curve());
    QVERIFY(!window->result());
    QVERIFY(ChildOf<QPlainTextEdit>(window, "Text_Result")->toPlainText().isEmpty());

    // This second click takes the second answer, camera.ser.
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->curve().has_value(), 20000);
    QCOMPARE(window->curve()->rows(), m_recording.curve.rows());
    QVERIFY2(status->text().startsWith(QStringLiteral("SER, 64x48")), qPrintable(status->text()));
    QVERIFY(run.reports.isEmpty());
}

// Each row gives the file opened during the long read and the signal column expected: for
// camera.ser the default whole-frame region, and for curve.csv an empty string, meaning the CSV's
// own column.
void RecordingWindowTest::anotherFileOpenedWhileReading_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("signal");
    QTest::newRow("a recording") << QStringLiteral("camera.ser")
                                 << QStringLiteral("mean of 0,0,64,48");
    QTest::newRow("a light curve") << QStringLiteral("curve.csv") << QString();
}

// The read running is stopped and its result never shown as the next file's.
void RecordingWindowTest::anotherFileOpenedWhileReading()
{
    QFETCH(QString, next);
    QFETCH(QString, signal);
    LuxoraRun run;
    // long.ser first, to be read, then the row's file, opened while that read runs.
    FileDialogAnswers answers({path(QStringLiteral("long.ser")), path(next)});
    TimingWindow *window = readingLongRecording(answers);
    QVERIFY(window);
    auto *panel = ChildOf<RecordingPanel>(window, "Panel_Recording");
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    // The dialog was asked a second time, so the running read does not block opening another file.
    QCOMPARE(answers.asked.size(), 2);
    // The two conditions are waited for together. The rows must match the synthetic recording's,
    // not long.ser's 400 frames, so the result of the stopped read never took the new file's
    // place.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isReading() && window->curve().has_value(), 30000);
    QCOMPARE(window->curve()->rows(), m_recording.curve.rows());
    // A light curve hides the panel; its signal is a column of its own.
    QCOMPARE(panel->isVisible(), !signal.isEmpty());
    if (!signal.isEmpty())
        QCOMPARE(window->curve()->signalColumn, signal);
    else
        QVERIFY(!window->curve()->signalColumn.startsWith(QStringLiteral("mean of")));
    QVERIFY(!ChildOf<QPushButton>(window, "Button_CancelReading")->isEnabled());
    QVERIFY(run.reports.isEmpty());
}

// Each row gives the name to write under, the bytes, and a text the refusal must contain; for most
// rows only the file's name is certain to be in the message.
void RecordingWindowTest::hostileRecordingsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // This header claims 8192x8192 frames, while only 70000 bytes of samples follow it, less than
    // one such frame.
    SerHeader lying = SyntheticSerHeader(m_recording, FramePlan());
    lying.width = 8192;
    lying.height = 8192;
    QTest::newRow("text named as a SER")
        << QStringLiteral("text.ser") << QByteArray("frame,signal\n").repeated(40)
        << QStringLiteral("text.ser");
    QTest::newRow("a header that lies")
        << QStringLiteral("lying.ser") << SerHeaderBytes(lying) + QByteArray(70000, '\x10')
        << QStringLiteral("holds no whole frame");
    QTest::newRow("a video that is not one")
        << QStringLiteral("noise.mkv") << QByteArray(20000, '\x5a') << QStringLiteral("noise.mkv");
    QTest::newRow("a FITS cut in its header")
        << QStringLiteral("cut.fits") << QByteArray("SIMPLE  =                    T")
        << QStringLiteral("cut.fits");
}

// A clear message naming the file, no curve, the window free to open the next file.
void RecordingWindowTest::hostileRecordingsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // The row's file is written into the shared folder just before it is opened.
    writeBytes(path(name), bytes);
    LuxoraRun run;
    Form_Base->show();
    Form_Base->TabControl->setCurrentIndex(3);
    auto *window = Form_Base->findChild<TimingWindow *>(QStringLiteral("Form_Timing"));
    QVERIFY(window);
    // The refused file first, then curve.csv to prove the window still opens files.
    FileDialogAnswers answers({path(name), path(QStringLiteral("curve.csv"))});
    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    auto *panel = ChildOf<RecordingPanel>(window, "Panel_Recording");
    // The panel is shown for every row's file, whatever its extension, before the read fails.
    QVERIFY(panel->isVisible());
    auto *status = ChildOf<QLabel>(window, "Label_Recording");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isReading(), 20000);
    // A refusal starts with "Not read: " and carries the row's reason.
    QVERIFY2(status->text().startsWith(QStringLiteral("Not read: "))
                 && status->text().contains(reason),
             qPrintable(status->text()));
    QVERIFY(!ChildOf<QPushButton>(window, "Button_CancelReading")->isEnabled());
    QVERIFY(!window->curve());

    QTest::mouseClick(ChildOf<QPushButton>(window, "Button_OpenCurve"), Qt::LeftButton);
    // Checked without waiting: the test expects a light curve to be loaded by the time the click
    // returns.
    QVERIFY(window->curve());
    QCOMPARE(window->curve()->rows(), m_recording.curve.rows());
    QVERIFY(run.reports.isEmpty());
}

QTEST_MAIN(RecordingWindowTest)
#include "tst_recording_window.moc"
