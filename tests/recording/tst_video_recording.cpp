// Videos through FFmpeg: a lossless FFV1 recording the synthetic camera encodes read into the
// curve it filmed, its timestamps counting the frames (a lost one included), interlaced frames
// split into their fields, an integrating camera's runs merged, broken files refused.
#include "core/recording/recording_error.h"
#include "core/recording/recording_reader.h"
#include "core/recording/video_recording.h"
#include "found_region.h"
#include "synthetic_video.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Each row's spot mean against the spot's level in the rendered row it comes from.
void compareSpot(const RecordingCurve &read, const SyntheticRecording &recording,
                 const FramePlan &plan, const std::vector<int> &renderedRow)
{
    // The row count is checked first, so the loop never reads past renderedRow; each mean may
    // differ from its level by less than half a grey level.
    QCOMPARE(read.curve.rows(), int(renderedRow.size()));
    for (int row = 0; row < read.curve.rows(); ++row) {
        const double expected = SpotLevel(recording, plan, renderedRow[std::size_t(row)]);
        QVERIFY2(std::abs(read.curve.signal[std::size_t(row)] - expected) < 0.5,
                 qPrintable(QStringLiteral("row %1: %2, expected %3")
                                .arg(row)
                                .arg(read.curve.signal[std::size_t(row)])
                                .arg(expected)));
    }
}

// Row indices 0 to rows - 1 in order, so identity(3) gives {0, 1, 2}; zero or fewer rows give an
// empty vector. Used when each read row should come from the rendered row of the same index.
std::vector<int> identity(int rows)
{
    std::vector<int> indices;
    for (int row = 0; row < rows; ++row)
        indices.push_back(row);
    return indices;
}

} // namespace

// Every test writes its videos into m_folder, which QTemporaryDir removes when the test object is
// destroyed; m_recording is synthesized once in initTestCase and filmed by the tests that need no
// recording plan of their own.
class VideoRecordingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ffv1FramesFollowTheSignal_data();
    void ffv1FramesFollowTheSignal();
    void timestampsCountLostFrames();
    void fieldsAreSplitInTheirOrder_data();
    void fieldsAreSplitInTheirOrder();
    void integratingCameraIsOneExposureARun();
    void regionFoundWhereTheLightVaries();
    void brokenVideos_data();
    void brokenVideos();

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    SyntheticRecording m_recording;
};

void VideoRecordingTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Made once here and shared by the later tests rather than synthesized per test.
    m_recording = ShortRecording();
}

void VideoRecordingTest::ffv1FramesFollowTheSignal_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<double>("saturation");
    // Saturation is the full scale of the pixel depth: 2^8 - 1 = 255 and 2^16 - 1 = 65535.
    QTest::newRow("8-bit grey") << 8 << 255.0;
    QTest::newRow("16-bit grey") << 16 << 65535.0;
}

void VideoRecordingTest::ffv1FramesFollowTheSignal()
{
    QFETCH(int, depth);
    QFETCH(double, saturation);
    FramePlan plan;
    plan.pixelDepth = depth;
    const QString file = path(QStringLiteral("plain%1.mkv").arg(depth));
    WriteSyntheticVideo(file, m_recording, plan, VideoPlan());
    VideoRecording video(file);
    QCOMPARE(video.codec(), QStringLiteral("ffv1"));
    const RecordingCurve read =
        video.readCurve({plan.spot, false, FieldOrder::None}, TimingControl());
    compareSpot(read, m_recording, plan, identity(m_recording.curve.rows()));
    QCOMPARE(read.saturation, std::optional<double>(saturation));
    // The test expects 25 frames a second from a default VideoPlan; a file with no gaps gives no
    // camera times and no notes, and frame numbers equal row indices.
    QVERIFY(read.frameRate && std::abs(*read.frameRate - 25) < 1e-9);
    QVERIFY(read.curve.cameraTime.empty());
    QVERIFY(read.notes.isEmpty());
    for (int row = 0; row < read.curve.rows(); ++row)
        QCOMPARE(read.curve.frame[std::size_t(row)], qint64(row));
}

void VideoRecordingTest::timestampsCountLostFrames()
{
    const QString file = path(QStringLiteral("lost.mkv"));
    VideoPlan video;
    // Losses after 20 and 41 shift the later frame numbers: row 21 reads as frame 22 after one
    // gap, row 42 as frame 44 after both. No row is missing from the curve, and both gaps are told
    // in a single note.
    video.lostAfter = {20, 41};
    WriteSyntheticVideo(file, m_recording, FramePlan(), video);
    const RecordingCurve read = VideoRecording(file).readCurve({}, TimingControl());
    QCOMPARE(read.curve.rows(), m_recording.curve.rows());
    QCOMPARE(read.curve.frame[20], qint64(20));
    QCOMPARE(read.curve.frame[21], qint64(22));
    QCOMPARE(read.curve.frame[42], qint64(44));
    QCOMPARE(read.notes.size(), 1);
}

void VideoRecordingTest::fieldsAreSplitInTheirOrder_data()
{
    QTest::addColumn<FieldOrder>("woven");
    QTest::addColumn<FieldOrder>("read");
    QTest::addColumn<bool>("inOrder");
    QTest::newRow("top first") << FieldOrder::TopFirst << FieldOrder::TopFirst << true;
    QTest::newRow("bottom first") << FieldOrder::BottomFirst << FieldOrder::BottomFirst << true;
    QTest::newRow("bottom first read as top first")
        << FieldOrder::BottomFirst << FieldOrder::TopFirst << false;
}

// Each field is its own exposure at twice the frame rate; read in the wrong order, every pair
// comes out swapped.
void VideoRecordingTest::fieldsAreSplitInTheirOrder()
{
    QFETCH(FieldOrder, woven);
    QFETCH(FieldOrder, read);
    QFETCH(bool, inOrder);
    RecordingPlan fieldPlan;
    fieldPlan.firstFrameAfterStart = -0.5;
    fieldPlan.rows = 120;
    // A 0.02 s period gives 50 fields a second, the rate the read curve must report below.
    fieldPlan.period = 0.02;
    fieldPlan.exposure = 0.02;
    const SyntheticRecording fields = Synthesize(fieldPlan);
    const QString file =
        path(QStringLiteral("%1.mkv").arg(QString::fromLatin1(QTest::currentDataTag())));
    VideoPlan video;
    video.fields = woven;
    WriteSyntheticVideo(file, fields, FramePlan(), video);
    const RecordingCurve curve =
        VideoRecording(file).readCurve({FramePlan().spot, false, read}, TimingControl());
    std::vector<int> rendered = identity(fields.curve.rows());
    // A wrong order is expected to swap each pair of fields, so rendered becomes {1, 0, 3, 2,
    // ...}; the 120 rows pair up with none left over.
    if (!inOrder) {
        for (std::size_t i = 0; i + 1 < rendered.size(); i += 2)
            std::swap(rendered[i], rendered[i + 1]);
    }
    compareSpot(curve, fields, FramePlan(), rendered);
    QVERIFY(curve.frameRate && std::abs(*curve.frameRate - 50) < 1e-9);
    // Frame numbers count fields here: row 7 is field 7.
    QCOMPARE(curve.curve.frame[7], qint64(7));
}

void VideoRecordingTest::integratingCameraIsOneExposureARun()
{
    RecordingPlan slow;
    slow.firstFrameAfterStart = -0.5;
    slow.rows = 30;
    // A 0.12 s exposure repeated over 3 video frames; the reader is expected to merge each run of
    // 3 back into one row.
    slow.period = 0.12;
    slow.exposure = 0.12;
    const SyntheticRecording recording = Synthesize(slow);
    const QString file = path(QStringLiteral("integrating.mkv"));
    VideoPlan video;
    video.repeats = 3;
    WriteSyntheticVideo(file, recording, FramePlan(), video);
    const RecordingCurve read = ReadRecording(file, {FramePlan().spot, false, FieldOrder::None});
    compareSpot(read, recording, FramePlan(), identity(recording.curve.rows()));
    // Row 1 starts at the fourth video frame, so its frame number is 3 while row 0 covers frames 0
    // to 2.
    QCOMPARE(read.curve.frame[1], qint64(3));
    // The whole run's 0.12 s is expected as the exposure, not one video frame's share of it.
    QVERIFY(read.exposureSeconds && std::abs(*read.exposureSeconds - 0.12) < 1e-9);
    QVERIFY(read.notes.join(QLatin1Char(' ')).contains(QStringLiteral("runs of 3")));
}

// The spot, wherever the camera put it, within a cell of the finder's grid.
void VideoRecordingTest::regionFoundWhereTheLightVaries()
{
    FramePlan plan;
    plan.spot = FrameRegion {9, 27, 14, 10};
    const QString file = path(QStringLiteral("somewhere.mkv"));
    WriteSyntheticVideo(file, m_recording, plan, VideoPlan());
    // An empty region with the flag set leaves the reader to choose the region, which must then
    // cover the spot; RegionMissesSpot gives an empty string when it does.
    const RecordingCurve read = ReadRecording(file, {FrameRegion(), true, FieldOrder::None});
    const QString missed = RegionMissesSpot(read.region, plan.spot);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
    QVERIFY(read.notes.join(QLatin1Char(' ')).contains(QStringLiteral("region found")));
}

void VideoRecordingTest::brokenVideos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    // One intact file is written and read back whole, then cut or altered per row; opens tells
    // whether VideoRecording's constructor should accept it.
    const QString whole = path(QStringLiteral("whole.mkv"));
    WriteSyntheticVideo(whole, m_recording, FramePlan(), VideoPlan());
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not a video") << QByteArray(20000, 'v') << false;
    // Forty bytes keep too little of the start for the file to open, while half the file is
    // expected to open.
    QTest::newRow("cut in its header") << bytes.left(40) << false;
    QTest::newRow("cut in its frames") << bytes.left(bytes.size() / 2) << true;
    QByteArray scrambled = bytes;
    // From a third of the way on, every 97th byte is XORed with a fixed mask, leaving the first
    // third of the file as written.
    for (qsizetype i = scrambled.size() / 3; i < scrambled.size(); i += 97)
        scrambled[i] = char(scrambled[i] ^ 0x5a);
    QTest::newRow("frames scrambled") << scrambled << true;
}

// Refused with FFmpeg's reason, or read for the frames that decode; never a crash.
void VideoRecordingTest::brokenVideos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    const QString file = path(QStringLiteral("broken.mkv"));
    QFile out(file);
    // Truncate matters because every row reuses broken.mkv: a shorter row must not keep the tail
    // of a longer one.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    if (!opens) {
        // Files that cannot open must throw RecordingError from the constructor itself.
        QVERIFY_THROWS_EXCEPTION(RecordingError, VideoRecording {file});
        return;
    }
    VideoRecording video(file);
    // A file that opens may still fail to read; then the error must carry a message, and otherwise
    // between one row and as many rows as the whole recording come back.
    try {
        const RecordingCurve read = video.readCurve({}, TimingControl());
        QVERIFY(read.curve.rows() > 0);
        QVERIFY(read.curve.rows() <= m_recording.curve.rows());
    } catch (const RecordingError &error) {
        QVERIFY(!error.message().isEmpty());
    }
}

// A main without a GUI application, since these tests make no widgets.
QTEST_GUILESS_MAIN(VideoRecordingTest)
#include "tst_video_recording.moc"
