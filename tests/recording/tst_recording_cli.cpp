// `luxora-cli timing` on a SER recording: the fit from the region's light and the trailer's
// camera times, the fitted times written into a copy, and the refusals.
#include "core/files/device_backup.h"
#include "core/files/device_files.h"
#include "core/recording/fits_recording.h"
#include "core/recording/ser_recording.h"
#include "synthetic_frames.h"
#include "synthetic_video.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

struct Outcome
{
    // Exit code of the run, or -1 when the process crashed or was killed.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built command line with "timing" before the given arguments, capturing stdout and
// stderr.
Outcome timing(const QStringList &arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(CLI_PATH), QStringList {QStringLiteral("timing")} + arguments);
    // After 120000 ms (two minutes) the process is killed; the second wait lets it end before its
    // output is read.
    if (!cli.waitForFinished(120000))
        cli.kill();
    cli.waitForFinished();
    return Outcome {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                    cli.readAllStandardOutput(), cli.readAllStandardError()};
}

// SHA-256 of a file, or an empty array when it cannot be opened; the tests use it to show that the
// SER recording never changes.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class RecordingCliTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void serIsTimedAndItsTimesWrittenBack();
    void fitsCubeGivesTheExposureAndTakesTheTimes_data();
    void fitsCubeGivesTheExposureAndTakesTheTimes();
    void videoIsTimed();
    void refusals_data();
    void refusals();

private:
    // Empty when the fitted first frame lies within four of its sigmas of the truth; otherwise
    // by how much it misses.
    QString missOfFirstFrame(const UtcTime &first, const QJsonObject &json) const
    {
        // The sigma is given in milliseconds and divided to seconds: with a sigma of 0.5 ms an
        // error of up to 2 ms passes. A missing or zero sigma reads as 0 and always fails.
        const double sigma = json.value(QStringLiteral("first_frame_sigma_ms")).toDouble() / 1000;
        const double error = m_recording.errorOf(first);
        if (sigma > 0 && std::abs(error) <= 4 * sigma)
            return QString();
        return QStringLiteral("error %1 ms, sigma %2 ms").arg(error * 1e3).arg(sigma * 1e3);
    }

    QStringList sequence() const
    {
        // Every run names the backup folder filled in initTestCase, where the events and the pulse
        // file lie.
        return {QStringLiteral("--backup"), m_folder.filePath(QStringLiteral("backup"))};
    }

    QTemporaryDir m_folder;
    SyntheticRecording m_recording;
    QString m_ser;
    // Taken once after writing the SER; each test that runs the CLI on it compares against this
    // digest.
    QByteArray m_serDigest;
};

void RecordingCliTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    RecordingPlan plan;
    // Camera times are asked for so that the SER carries them in its trailer, which the SER test
    // then relies on.
    plan.cameraTimes = true;
    m_recording = Synthesize(plan);
    const QString backup = m_folder.filePath(QStringLiteral("backup"));
    // The impuls subfolder is made first, before the pulse file is written into the backup.
    QDir().mkpath(backup + QStringLiteral("/impuls"));
    WriteTextFile(EventFilePath(backup), m_recording.eventText);
    WriteTextFile(PulseFilePath(backup, m_recording.pulseName), m_recording.pulseText);
    // A plain light curve, used in the refusals to show that --region needs a recording.
    WriteTextFile(m_folder.filePath(QStringLiteral("curve.csv")), m_recording.csv);
    m_ser = m_folder.filePath(QStringLiteral("camera.ser"));
    QVERIFY(WriteSyntheticSer(m_ser, m_recording, FramePlan()));
    m_serDigest = digest(m_ser);
    FramePlan stated;
    // The cube states 0.04 s as EXPTIME, so its runs pass no --exposure.
    stated.exposure = 0.04;
    WriteSyntheticFitsCube(m_folder.filePath(QStringLiteral("camera.fits")), m_recording, stated);
}

void RecordingCliTest::serIsTimedAndItsTimesWrittenBack()
{
    const QString copy = m_folder.filePath(QStringLiteral("timed.ser"));
    const Outcome outcome =
        timing(sequence()
               + QStringList {m_ser, QStringLiteral("--exposure"), QStringLiteral("40"),
                              QStringLiteral("--region"), QStringLiteral("40,8,16,12"),
                              QStringLiteral("--json"), QStringLiteral("--write-ser"), copy});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QByteArray());
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    const std::optional<UtcTime> first =
        ParseUtcTime(json.value(QStringLiteral("first_frame_utc")).toString());
    QVERIFY(first);
    const QString miss = missOfFirstFrame(*first, json);
    QVERIFY2(miss.isEmpty(), qPrintable(miss));
    // The camera times came from the trailer.
    QVERIFY(json.contains(QStringLiteral("camera_offset_ms")));

    // Writing the timed copy must not touch the source SER.
    QCOMPARE(digest(m_ser), m_serDigest);
    SerRecording written(copy);
    const double period = json.value(QStringLiteral("frame_period_s")).toDouble();
    QCOMPARE(written.frames(), qint64(m_recording.curve.rows()));
    QCOMPARE(written.cameraTimes().size(), std::size_t(written.frames()));
    // Checks the first frame, frame 1000 and the last: each copy time, less the fitted first
    // frame's start, must be frame × period within 2 µs.
    for (qint64 frame : {qint64(0), qint64(1000), written.frames() - 1}) {
        const double expected = frame * period;
        const double got =
            written.cameraTimes()[std::size_t(frame)].since(first->seconds) - first->fraction;
        QVERIFY2(std::abs(got - expected) < 2e-6,
                 qPrintable(QStringLiteral("frame %1: %2 s").arg(frame).arg(got - expected)));
    }
}

void RecordingCliTest::fitsCubeGivesTheExposureAndTakesTheTimes_data()
{
    QTest::addColumn<QStringList>("region");
    QTest::addColumn<QByteArray>("note");
    // The expected stderr note: the whole frame gives "first frame only"; --region auto reports
    // the region found as text, here on 16-pixel steps.
    QTest::newRow("whole frame") << QStringList() << QByteArray("first frame only");
    QTest::newRow("region found") << QStringList {QStringLiteral("--region"),
                                                  QStringLiteral("auto")}
                                  << QByteArray("The region found: 40,8,16,16");
}

// EXPTIME stands for --exposure; the copy's DATE-OBS is the fitted first frame's start.
void RecordingCliTest::fitsCubeGivesTheExposureAndTakesTheTimes()
{
    QFETCH(QStringList, region);
    QFETCH(QByteArray, note);
    const QString cube = m_folder.filePath(QStringLiteral("camera.fits"));
    const QString copies =
        m_folder.filePath(QStringLiteral("fitted %1").arg(QTest::currentDataTag()));
    // The cube gives its exposure but no camera times, so --near supplies the rough UTC.
    const Outcome outcome = timing(
        sequence()
        + QStringList {cube, QStringLiteral("--near"), QStringLiteral("2026-03-20T20:59:58Z"),
                       QStringLiteral("--json"), QStringLiteral("--write-fits"), copies}
        + region);
    QCOMPARE(outcome.status, 0);
    QVERIFY2(outcome.err.contains(note), outcome.err.constData());
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    const std::optional<UtcTime> first =
        ParseUtcTime(json.value(QStringLiteral("first_frame_utc")).toString());
    QVERIFY(first);
    const QString miss = missOfFirstFrame(*first, json);
    QVERIFY2(miss.isEmpty(), qPrintable(miss));

    QFile copy(QDir(copies).filePath(QStringLiteral("camera.fits")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The header is looked for in the file's first three 2880-byte blocks.
    const QByteArray header = copy.read(2880 * 3);
    QVERIFY(header.contains("HISTORY Frame i starts at DATE-OBS + i x"));
    // The copy's DATE-OBS is the fitted first frame's UTC text without its last character.
    QVERIFY(header.contains(("DATE-OBS= '" + UtcText(*first).chopped(1) + "'").toLatin1()));
}

// A lossless video: no camera times, so the first frame's UTC comes from --near.
void RecordingCliTest::videoIsTimed()
{
    const QString video = m_folder.filePath(QStringLiteral("camera.mkv"));
    WriteSyntheticVideo(video, m_recording, FramePlan(), VideoPlan());
    const Outcome outcome =
        timing(sequence()
               + QStringList {video, QStringLiteral("--exposure"), QStringLiteral("40"),
                              QStringLiteral("--near"), QStringLiteral("2026-03-20T20:59:58Z"),
                              QStringLiteral("--region"), QStringLiteral("40,8,16,12"),
                              QStringLiteral("--json")});
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.err, QByteArray());
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    const std::optional<UtcTime> first =
        ParseUtcTime(json.value(QStringLiteral("first_frame_utc")).toString());
    QVERIFY(first);
    const QString miss = missOfFirstFrame(*first, json);
    QVERIFY2(miss.isEmpty(), qPrintable(miss));
    // With no camera times the JSON has no camera offset.
    QVERIFY(!json.contains(QStringLiteral("camera_offset_ms")));
}

void RecordingCliTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    const QString ser = m_folder.filePath(QStringLiteral("camera.ser"));
    const QString curve = m_folder.filePath(QStringLiteral("curve.csv"));
    // Despite its name, this holds the "--exposure" option, given in milliseconds.
    const QString ms = QStringLiteral("--exposure");
    QTest::newRow("region not four numbers")
        << QStringList {ser, ms, QStringLiteral("40"), QStringLiteral("--region"),
                        QStringLiteral("1,2,3")}
        << 2 << QByteArray("is not X,Y,W,H");
    // A width of 0 is rejected as a malformed region, with the same message as a short list.
    QTest::newRow("region of no pixels")
        << QStringList {ser, ms, QStringLiteral("40"), QStringLiteral("--region"),
                        QStringLiteral("1,2,0,4")}
        << 2 << QByteArray("is not X,Y,W,H");
    // 60 + 8 = 68 exceeds the 64-pixel width of the synthetic frame, so the region is refused once
    // the SER is read.
    QTest::newRow("region outside the frame")
        << QStringList {ser, ms, QStringLiteral("40"), QStringLiteral("--region"),
                        QStringLiteral("60,40,8,8")}
        << 1 << QByteArray("does not lie within the 64x48 frame");
    QTest::newRow("region on a light curve")
        << QStringList {curve, ms, QStringLiteral("40"), QStringLiteral("--region"),
                        QStringLiteral("1,2,3,4")}
        << 2 << QByteArray("need a recording");
    QTest::newRow("SER without an exposure")
        << QStringList {ser} << 1 << QByteArray("does not state the exposure");
    // A copy whose path is the recording itself is refused; refusals then checks that the SER's
    // digest is unchanged.
    QTest::newRow("copy onto the recording")
        << QStringList {ser, ms, QStringLiteral("40"), QStringLiteral("--write-ser"), ser} << 1
        << QByteArray("never changed");
    QTest::newRow("fields in no order")
        << QStringList {ser, ms, QStringLiteral("40"), QStringLiteral("--fields"),
                        QStringLiteral("odd-first")}
        << 2 << QByteArray("top-first or bottom-first");
    // A region one row high holds only one field, which the cube's refusal names.
    QTest::newRow("fields of a FITS region one row high")
        << QStringList {m_folder.filePath(QStringLiteral("camera.fits")),
                        QStringLiteral("--fields"), QStringLiteral("top-first"),
                        QStringLiteral("--region"), QStringLiteral("40,8,16,1")}
        << 1 << QByteArray("holds one field only");
    QTest::newRow("SER copy of a FITS cube")
        << QStringList {m_folder.filePath(QStringLiteral("camera.fits")),
                        QStringLiteral("--write-ser"), m_folder.filePath(QStringLiteral("x.ser"))}
        << 2 << QByteArray("copies a SER recording");
    QTest::newRow("times written back for fields")
        << QStringList {ser,
                        ms,
                        QStringLiteral("40"),
                        QStringLiteral("--fields"),
                        QStringLiteral("top-first"),
                        QStringLiteral("--write-ser"),
                        m_folder.filePath(QStringLiteral("x.ser"))}
        << 2 << QByteArray("not with --fields");
    // No file exists at this path.
    QTest::newRow("not a SER") << QStringList {curve + QStringLiteral(".ser"), ms,
                                               QStringLiteral("40")}
                               << 1 << QByteArray("cannot be read");
}

void RecordingCliTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    const Outcome outcome = timing(sequence() + arguments);
    QCOMPARE(outcome.status, status);
    QVERIFY2(outcome.err.contains(reason), outcome.err.constData());
    // A refused run prints nothing on stdout, all its text going to stderr.
    QCOMPARE(outcome.out, QByteArray());
    // No refusal, including the copy onto the recording, may change the SER.
    QCOMPARE(digest(m_ser), m_serDigest);
}

QTEST_GUILESS_MAIN(RecordingCliTest)
#include "tst_recording_cli.moc"
