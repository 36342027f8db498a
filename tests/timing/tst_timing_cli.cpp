// `luxora-cli timing` as a script runs it: its JSON, the frames file, its exit statuses.
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/files/file_access.h"
#include "synthetic_recording.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// status is -1 when the process did not exit normally, so a crash is never taken for an exit code.
struct Outcome
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The whole command line, the word timing wherever it is given.
Outcome runLine(const QStringList &arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(CLI_PATH), arguments);
    // Waits up to 60 s for the command to end.
    cli.waitForFinished(60000);
    return Outcome {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                    cli.readAllStandardOutput(), cli.readAllStandardError()};
}

Outcome runCli(const QStringList &arguments)
{
    // Puts timing first; runLine is called directly where global options must come before it.
    return runLine(QStringList {QStringLiteral("timing")} + arguments);
}

// Empty when the file can't be opened.
QByteArray FileBytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TimingCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonHoldsTheResultAndFramesTheirTimes();
    void cameraTimesGiveTheClock();
    void failuresAndUsage_data();
    void failuresAndUsage();
    void framesNeverReplaceAnInputOrADevice_data();
    void framesNeverReplaceAnInputOrADevice();
    void jsonFailureNamesTheReason();
    void photometryExportIsRead();

private:
    // Removed with its contents when the test object is destroyed; every path below lives inside
    // it.
    QTemporaryDir m_folder;
    QString m_curve;
    QString m_timedCurve;
    SyntheticRecording m_recording;
};

// Builds the shared inputs once: a backup folder with the event and its pulse, the untimed curve,
// and a second curve with camera times.
void TimingCliTest::initTestCase()
{
    RecordingPlan plan;
    m_recording = Synthesize(plan);
    const QString backup = m_folder.filePath(QStringLiteral("backup"));
    // Makes the backup folder and its impuls subfolder in one call, before any file is written
    // into them.
    QDir().mkpath(backup + QStringLiteral("/impuls"));
    WriteTextFile(EventFilePath(backup), m_recording.eventText);
    WriteTextFile(PulseFilePath(backup, m_recording.pulseName), m_recording.pulseText);
    m_curve = m_folder.filePath(QStringLiteral("curve.csv"));
    WriteTextFile(m_curve, m_recording.csv);
    plan.cameraTimes = true;
    m_timedCurve = m_folder.filePath(QStringLiteral("timed.csv"));
    // A separate synthesis with camera times; m_recording keeps the untimed one, whose truth the
    // JSON results are checked against.
    WriteTextFile(m_timedCurve, Synthesize(plan).csv);
}

void TimingCliTest::jsonHoldsTheResultAndFramesTheirTimes()
{
    const QString frames = m_folder.filePath(QStringLiteral("frames.csv"));
    const Outcome outcome = runCli(
        {m_curve, QStringLiteral("--backup"), m_folder.filePath(QStringLiteral("backup")),
         QStringLiteral("--exposure"), QStringLiteral("40"), QStringLiteral("--frame-rate"),
         QStringLiteral("25"), QStringLiteral("--near"), QStringLiteral("2026-03-20T20:59:58Z"),
         QStringLiteral("--json"), QStringLiteral("--frames"), frames});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QByteArray());
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    // Each key must be present whatever its value, including fit_warning when it is null.
    for (const char *key :
         {"first_frame_utc", "frame_period_s", "first_frame_sigma_ms", "frame_period_sigma_ppm",
          "flashes_used", "residual_rms", "dropped_frames", "first_frame_bound_ms", "chi2_per_dof",
          "chi2_per_flash", "fit_warning"})
        QVERIFY2(json.contains(QLatin1String(key)), key);
    // The model fits: no warning, chi-square about 1, one per flash.
    QVERIFY(json[QStringLiteral("fit_warning")].isNull());
    // chi2_per_dof must be within 0.5 of 1.
    QVERIFY(std::abs(json[QStringLiteral("chi2_per_dof")].toDouble() - 1) < 0.5);
    // One chi-square for each of the 12 flashes.
    QCOMPARE(json[QStringLiteral("chi2_per_flash")].toArray().size(), 12);
    // The reported sigma never claims more precision than the bound.
    QVERIFY(json[QStringLiteral("first_frame_bound_ms")].toDouble()
            <= json[QStringLiteral("first_frame_sigma_ms")].toDouble());
    // A curve without camera times has no camera offset to report.
    QVERIFY(!json.contains(QStringLiteral("camera_offset_ms")));
    const std::optional<UtcTime> first =
        ParseUtcTime(json[QStringLiteral("first_frame_utc")].toString());
    QVERIFY(first);
    // The UTC text has a fixed width of 27 characters.
    QCOMPARE(json[QStringLiteral("first_frame_utc")].toString().size(), 27);
    const double error = m_recording.errorOf(*first);
    // errorOf gives seconds while the sigma is in ms; the fitted first frame must be within three
    // of its own sigmas of the truth.
    QVERIFY(std::abs(error) * 1e3 <= 3 * json[QStringLiteral("first_frame_sigma_ms")].toDouble());
    QCOMPARE(json[QStringLiteral("flashes_used")].toInt(), 12);

    QFile file(frames);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.first(), QByteArray("frame,utc,residual"));
    // The header, one line per row, and an empty piece after the final newline.
    QCOMPARE(lines.size(), m_recording.curve.rows() + 2); // the header and the last newline
    // Frame 0's time is exactly the first_frame_utc text.
    QVERIFY(lines[1].startsWith("0," + json[QStringLiteral("first_frame_utc")].toString().toLatin1()
                                + ','));
    // The last data line sits before that empty piece.
    const QList<QByteArray> last = lines[lines.size() - 2].split(',');
    const double lastStart =
        ParseUtcTime(QString::fromLatin1(last[1]))->since(first->seconds) - first->fraction;
    // The last frame's start, counted from the first frame, must be 3299 periods within 2 µs.
    QVERIFY(std::abs(lastStart - 3299 * json[QStringLiteral("frame_period_s")].toDouble()) < 2e-6);
    // No temporary file is left beside the frames file.
    QVERIFY(!QFile::exists(frames + QStringLiteral(".tmp")));
}

void TimingCliTest::cameraTimesGiveTheClock()
{
    const QString backup = m_folder.filePath(QStringLiteral("backup"));
    // The event and pulse are named one by one instead of through --backup, and times come from
    // the camera_utc column, so no --near is given.
    const Outcome outcome = runCli(
        {m_timedCurve, QStringLiteral("--event"), EventFilePath(backup), QStringLiteral("--pulse"),
         PulseFilePath(backup, m_recording.pulseName), QStringLiteral("--exposure"),
         QStringLiteral("40"), QStringLiteral("--time"), QStringLiteral("camera_utc")});
    QCOMPARE(outcome.status, 0);
    QVERIFY2(outcome.out.contains("Camera clock: +"), outcome.out.constData());
    QVERIFY2(outcome.out.contains(" ms from UTC, drift +"), outcome.out.constData());
    QVERIFY2(outcome.out.contains(" ppm\n"), outcome.out.constData());
    // The human-readable output begins with the first frame's time, taken from the camera times.
    QVERIFY(outcome.out.startsWith("First frame UTC: 2026-03-20T20:59:57.98"));
}

void TimingCliTest::failuresAndUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // CURVE and BACKUP are placeholders, replaced in failuresAndUsage because the real paths exist
    // only once initTestCase has run.
    const QString curve = QStringLiteral("CURVE");
    const QString backup = QStringLiteral("BACKUP");
    // In these rows, faults in the arguments alone give status 2, and faults found in the files or
    // the data give status 1.
    QTest::newRow("frame rate not the flashes'")
        << QStringList {curve, "--backup", backup, "--exposure", "40", "--frame-rate", "20"} << 1
        << "luxora-cli: timing: the frame rate 20 fps does not fit the flashes: their spacing "
           "says about 25.0";
    // 50 ms is longer than 1/25 s, which is 40 ms.
    QTest::newRow("exposure longer than a frame")
        << QStringList {curve, "--backup", backup, "--exposure", "50", "--frame-rate", "25"} << 2
        << "the exposure 50 ms is longer than a frame at 25 fps (40 ms)";
    QTest::newRow("exposure infinite")
        << QStringList {curve, "--backup", backup, "--exposure", "inf"} << 2
        << "the exposure \"inf\" is not a number";
    QTest::newRow("no curve file")
        << QStringList {"missing.csv",         "--backup", backup, "--exposure", "40", "--near",
                        "2026-03-20T20:59:58Z"}
        << 1 << "missing.csv: cannot be read: No such file or directory";
    QTest::newRow("no exposure") << QStringList {curve, "--backup", backup} << 2
                                 << "give the exposure";
    QTest::newRow("event without pulse")
        << QStringList {curve, "--event", "x.eve", "--exposure", "40"} << 2
        << "give --event and --pulse, or --backup";
    QTest::newRow("bad near") << QStringList {curve, "--backup", backup, "--exposure",
                                              "40",  "--near",   "soon"}
                              << 2 << "--near \"soon\"";
    QTest::newRow("unknown option")
        << QStringList {curve, "--colour", "red"} << 2 << "Unknown option";
}

void TimingCliTest::failuresAndUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    // replaceInStrings replaces the placeholder inside each argument, not only in whole arguments.
    arguments.replaceInStrings(QStringLiteral("CURVE"), m_curve);
    arguments.replaceInStrings(QStringLiteral("BACKUP"),
                               m_folder.filePath(QStringLiteral("backup")));
    const Outcome outcome = runCli(arguments);
    QCOMPARE(outcome.status, status);
    // Without --json, a failure prints nothing on stdout; the message goes only to stderr.
    QCOMPARE(outcome.out, QByteArray());
    // The message only has to be contained in stderr, so the program's prefix and any extra text
    // are allowed.
    QVERIFY2(outcome.err.contains(message.toUtf8()), outcome.err.constData());
}

void TimingCliTest::framesNeverReplaceAnInputOrADevice_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("problem");
    // Each target must be refused: two are files the command reads, and /dev/null is a device.
    QTest::newRow("its own curve") << "CURVE"
                                   << "is an input of this command";
    QTest::newRow("the event it reads") << "BACKUP/event.eve"
                                        << "is an input of this command";
    QTest::newRow("a device") << "/dev/null"
                              << "is a device, not a file";
}

void TimingCliTest::framesNeverReplaceAnInputOrADevice()
{
    QFETCH(QString, frames);
    QFETCH(QString, problem);
    frames.replace(QStringLiteral("CURVE"), m_curve);
    frames.replace(QStringLiteral("BACKUP"), m_folder.filePath(QStringLiteral("backup")));
    // The target's state and bytes are taken before the run, so the test can show they were left
    // as they were.
    const QFileInfo before(frames);
    const QByteArray bytes = before.isFile() ? FileBytesOf(frames) : QByteArray();
    // Global options before the command as after it.
    const Outcome outcome = runLine({"--json", "timing", m_curve, "--backup",
                                     m_folder.filePath(QStringLiteral("backup")), "--exposure",
                                     "40", "--near", "2026-03-20T20:59:58Z", "--frames", frames});
    QCOMPARE(outcome.status, 1);
    QVERIFY2(outcome.err.contains(problem.toUtf8()), outcome.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    // With --json, a failure still prints an object, with ok false and the same problem in its
    // error.
    QCOMPARE(json.value("ok"), QJsonValue(false));
    QVERIFY(json.value("error").toString().contains(problem));
    // The file still exists or still doesn't, just as before, and its bytes are unchanged.
    QCOMPARE(QFileInfo(frames).isFile(), before.isFile());
    if (before.isFile())
        QCOMPARE(FileBytesOf(frames), bytes);
}

// A script reading --json learns why no time came, on stdout, as well as the person on stderr.
void TimingCliTest::jsonFailureNamesTheReason()
{
    // The frame rate is 20 where the flashes say 25, as in the first failure row, but now with
    // --json.
    const Outcome outcome =
        runCli({m_curve, QStringLiteral("--backup"), m_folder.filePath(QStringLiteral("backup")),
                QStringLiteral("--exposure"), QStringLiteral("40"), QStringLiteral("--frame-rate"),
                QStringLiteral("20"), QStringLiteral("--json")});
    QCOMPARE(outcome.status, 1);
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    // The default of true makes a missing ok key fail this comparison too.
    QCOMPARE(json[QStringLiteral("ok")].toBool(true), false);
    // reason is a fixed word a script can test, next to the human-readable error.
    QCOMPARE(json[QStringLiteral("reason")].toString(), QStringLiteral("frame_rate"));
    QVERIFY(json[QStringLiteral("error")].toString().contains(QStringLiteral("does not fit")));
    QVERIFY(outcome.err.contains("does not fit the flashes"));
}

// A European export as photometry programs write it: a preamble, ";" and decimal commas, CR
// line ends, a background column after the signal, times of day in brackets dated by the
// sequence.
void TimingCliTest::photometryExportIsRead()
{
    RecordingPlan plan;
    plan.cameraTimes = true;
    const SyntheticRecording recording = Synthesize(plan);
    // Preamble and header lines end in CR alone.
    QByteArray text = "Photometry export\rTarget: LUXORA flash\r\rFrameNo;Time (UT);Signal (1);"
                      "Background (1)\r";
    for (int r = 0; r < recording.curve.rows(); ++r) {
        // The time of day: fifteen characters of UtcText starting at index 11.
        const QString time = UtcText(recording.curve.cameraTime[std::size_t(r)]).mid(11, 15);
        // The signal has three decimals with the point turned to a comma, and the background
        // column is fixed at 12,5.
        text += QByteArray::number(r) + ";[" + time.toLatin1() + "];"
            + QByteArray::number(recording.curve.signal[std::size_t(r)], 'f', 3).replace('.', ',')
            + ";12,5\r";
    }
    const QString curve = m_folder.filePath(QStringLiteral("export.csv"));
    WriteTextFile(curve, text);
    // --frame and --time name their columns, and the command finds the signal column itself, as
    // signal_column shows.
    const Outcome outcome =
        runCli({curve, QStringLiteral("--backup"), m_folder.filePath(QStringLiteral("backup")),
                QStringLiteral("--exposure"), QStringLiteral("40"), QStringLiteral("--frame"),
                QStringLiteral("FrameNo"), QStringLiteral("--time"), QStringLiteral("Time (UT)"),
                QStringLiteral("--json")});
    QCOMPARE(outcome.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    QCOMPARE(json[QStringLiteral("signal_column")].toString(), QStringLiteral("Signal (1)"));
    QCOMPARE(json[QStringLiteral("time_column")].toString(), QStringLiteral("Time (UT)"));
    QCOMPARE(json[QStringLiteral("flashes_used")].toInt(), 12);
    const std::optional<UtcTime> first =
        ParseUtcTime(json[QStringLiteral("first_frame_utc")].toString());
    QVERIFY(first);
    const double error = recording.errorOf(*first);
    QVERIFY(std::abs(error) * 1e3 <= 3 * json[QStringLiteral("first_frame_sigma_ms")].toDouble());
    // Camera times are given, so the camera offset has a positive uncertainty.
    QVERIFY(json[QStringLiteral("camera_offset_sigma_ms")].toDouble() > 0);
}

QTEST_GUILESS_MAIN(TimingCliTest)
#include "tst_timing_cli.moc"
