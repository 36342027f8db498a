// The Timing tab against the simulated device over a pseudo-terminal: the device lists a
// sequence and its pulse, the tab fits a recording of those flashes against them, and nothing
// is written to the device for it.
#include "app/main_window.h"
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "device_run.h"
#include "e2e_expectations.h"
#include "synthetic_recording.h"
#include "windows/timing/timing_window.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

// One test writes a synthetic sequence and pulse into the simulator's store before it starts. It
// then fits a synthetic recording in the Timing tab and checks that the only writes during the fit
// are GPS requests.
class TimingEndToEndTest : public QObject
{
    Q_OBJECT
private slots:
    void fitsAgainstTheListedSequenceAndSendsNothing();
};

void TimingEndToEndTest::fitsAgainstTheListedSequenceAndSendsNothing()
{
    // The default plan gives the event text, the pulse file, its name and a CSV curve of the
    // flashes, plus errorOf for judging the fitted time.
    const SyntheticRecording recording = Synthesize(RecordingPlan {});
    DeviceRun run;
    // The files go into the store before start, so the simulator lists this sequence and pulse and
    // not its seeded ones.
    QDir().mkpath(run.storePath() + QStringLiteral("/impuls"));
    WriteTextFile(EventFilePath(run.storePath()), recording.eventText);
    WriteTextFile(PulseFilePath(run.storePath(), recording.pulseName), recording.pulseText);
    QTemporaryDir folder;
    const QString curve = folder.filePath(QStringLiteral("curve.csv"));
    WriteTextFile(curve, recording.csv);

    QVERIFY(run.start());
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    // Tab index 3 is the fourth tab, which shows the Timing window.
    QTest::mouseClick(Form_Base->TabControl, Qt::LeftButton, {},
                      Form_Base->TabControl->tabRect(3).center());
    auto *window = Form_Base->findChild<TimingWindow *>(QStringLiteral("Form_Timing"));
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    // The label must start with the listed pulse name and its 200 ms length, so the listing
    // reached the tab.
    QVERIFY2(window->findChild<QLabel *>(QStringLiteral("Label_Sequence"))
                 ->text()
                 .startsWith(QStringLiteral("CAMERA: pulse RAMP200 (200 ms)")),
             qPrintable(window->findChild<QLabel *>(QStringLiteral("Label_Sequence"))->text()));
    const qsizetype writes = run.written.size();

    window->openCurve(curve);
    window->findChild<QDoubleSpinBox *>(QStringLiteral("Spin_FrameRate"))->setValue(25);
    window->findChild<QCheckBox *>(QStringLiteral("Check_Near"))->setChecked(true);
    // The near date and time give the fit a starting point close to the recording's first frame.
    window->findChild<QDateTimeEdit *>(QStringLiteral("DateTime_Near"))
        ->setDateTime(QDateTime(QDate(2026, 3, 20), QTime(20, 59, 58), Qt::UTC));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Button_Fit")),
                      Qt::LeftButton);
    // The fit can take up to 20 s before a result is set.
    QTRY_VERIFY_WITH_TIMEOUT(window->result().has_value(), 20000);
    QCOMPARE(window->result()->flashesUsed, 12);
    const double error = recording.errorOf(window->result()->firstFrameUtc);
    // The fitted first-frame time must lie within three of its own sigmas of the time the
    // recording was made with.
    QVERIFY(std::abs(error) <= 3 * window->result()->firstFrameSigma);
    // The GPS requests go on; the timing itself writes nothing.
    for (qsizetype i = writes; i < run.written.size(); ++i)
        QCOMPARE(run.written[i], QByteArray("$G%"));
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

QTEST_MAIN(TimingEndToEndTest)
#include "tst_e2e_timing.moc"
