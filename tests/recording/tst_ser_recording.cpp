// SER recordings: every sample layout read into the curve the camera filmed, the camera times
// from the trailer, hostile files refused or read for what they hold, the times written back.
#include "core/recording/recording_error.h"
#include "core/recording/ser_recording.h"
#include "synthetic_frames.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {

// Writes a synthetic SER and reads its bytes back. It returns an empty array if either the write
// or the read fails, which hostileFiles_data checks.
QByteArray serBytes(const SyntheticRecording &recording, const FramePlan &plan, const QString &path)
{
    if (!WriteSyntheticSer(path, recording, plan))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each row of hostileFiles rewrites hostile.ser whole; Truncate keeps a shorter row from keeping
// the previous row's tail.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes a little-endian 32-bit value at a byte offset; the caller must keep offset + 4 within the
// array.
void putInt32(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// SHA-256 of the whole file, or an empty array if it cannot be opened; used to prove a file was
// left unchanged.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Tests SerRecording directly, without a window: reading layouts, trailers, broken files, regions,
// progress, row sums and writing a copy with times.
class SerRecordingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void spotMeanFollowsTheSignal_data();
    void spotMeanFollowsTheSignal();
    void trailerGivesTheCameraTimes();
    void hostileFiles_data();
    void hostileFiles();
    void regionOutsideTheFrameIsRefused();
    void progressAndCancel();
    void longRowsSumExactly_data();
    void longRowsSumExactly();
    void timesWrittenBackAreReadAgain();

private:
    QTemporaryDir m_folder;
    SyntheticRecording m_recording;
};

void SerRecordingTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // One short recording shared by every test; each test writes it to its own file name.
    m_recording = ShortRecording();
}

// The columns are the pixel depth, the colour id, the sample order actually written, the
// little-endian flag put in the header, and whether the reader should overrule that flag and leave
// a note.
void SerRecordingTest::spotMeanFollowsTheSignal_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("flagOverruled");
    QTest::newRow("8-bit mono") << 8 << 0 << false << 0 << false;
    QTest::newRow("8-bit Bayer RGGB") << 8 << 8 << false << 0 << false;
    QTest::newRow("8-bit RGB") << 8 << 100 << false << 0 << false;
    QTest::newRow("8-bit BGR") << 8 << 101 << false << 0 << false;
    // The 12-bit samples are written little-endian and flagged 1: flag and data agree, so there is
    // no note.
    QTest::newRow("12-bit little-endian, flagged so") << 12 << 0 << false << 1 << false;
    // The samples are little-endian but flagged 0, so the reader overrules the flag and leaves one
    // note.
    QTest::newRow("16-bit little-endian, flagged big") << 16 << 0 << false << 0 << true;
    QTest::newRow("16-bit big-endian, flagged so") << 16 << 0 << true << 0 << false;
    QTest::newRow("16-bit big-endian RGB, flagged little") << 16 << 100 << true << 1 << true;
}

// The spot's mean is the signal the camera saw, scaled to the depth, to within the pixels'
// noise averaged over the spot.
void SerRecordingTest::spotMeanFollowsTheSignal()
{
    QFETCH(int, depth);
    QFETCH(int, colour);
    QFETCH(bool, bigEndian);
    QFETCH(int, flag);
    QFETCH(bool, flagOverruled);
    FramePlan plan;
    plan.pixelDepth = depth;
    plan.colorId = colour;
    plan.bigEndian = bigEndian;
    plan.littleEndianFlag = flag;
    const QString path = m_folder.filePath(QStringLiteral("layout.ser"));
    QVERIFY(WriteSyntheticSer(path, m_recording, plan));

    SerRecording ser(path);
    QCOMPARE(ser.frames(), qint64(m_recording.curve.rows()));
    // Sample order only matters above 8 bits, so every 8-bit row expects false.
    QCOMPARE(ser.layout().bigEndian, bigEndian && depth > 8);
    QCOMPARE(ser.notes().size(), flagOverruled ? 1 : 0);
    const RecordingCurve read = ser.readCurve({plan.spot}, TimingControl());
    // The saturation is the largest sample of the depth: 255 for 8 bits, 4095 for 12, 65535 for
    // 16.
    QCOMPARE(read.saturation, std::optional<double>((1 << depth) - 1));
    QCOMPARE(read.curve.rows(), m_recording.curve.rows());
    for (int row = 0; row < read.curve.rows(); ++row) {
        const double expected = SpotLevel(m_recording, plan, row);
        // Within half a level of the expected spot level, whatever the layout.
        QVERIFY2(std::abs(read.curve.signal[std::size_t(row)] - expected) < 0.5,
                 qPrintable(QStringLiteral("row %1: %2, expected %3")
                                .arg(row)
                                .arg(read.curve.signal[std::size_t(row)])
                                .arg(expected)));
        // Frame numbers count from 0, one per row.
        QCOMPARE(read.curve.frame[std::size_t(row)], qint64(row));
    }
    // The whole frame's mean moves with the spot's too.
    const RecordingCurve whole = ser.readCurve({FrameRegion()}, TimingControl());
    QCOMPARE(whole.region.width, plan.width);
    const std::vector<double> &signal = m_recording.curve.signal;
    // The row where the signal peaks; the whole-frame mean there must exceed frame 0's by more
    // than one level.
    const auto brightest = std::max_element(signal.begin(), signal.end()) - signal.begin();
    QVERIFY(whole.curve.signal[std::size_t(brightest)] > whole.curve.signal[0] + 1);
}

void SerRecordingTest::trailerGivesTheCameraTimes()
{
    const QString path = m_folder.filePath(QStringLiteral("timed.ser"));
    QVERIFY(WriteSyntheticSer(path, m_recording, FramePlan()));
    SerRecording ser(path);
    const std::vector<UtcTime> &times = ser.cameraTimes();
    QCOMPARE(times.size(), m_recording.curve.cameraTime.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        QCOMPARE(times[i].seconds, m_recording.curve.cameraTime[i].seconds);
        // The seconds must match exactly, the fraction to within 1e-7.
        QVERIFY(std::abs(times[i].fraction - m_recording.curve.cameraTime[i].fraction) < 1e-7);
    }
    // The curve carries the same camera times as the recording.
    QCOMPARE(ser.readCurve({FrameRegion()}, TimingControl()).curve.cameraTime.size(), times.size());
}

void SerRecordingTest::hostileFiles_data()
{
    const QString path = m_folder.filePath(QStringLiteral("source.ser"));
    const QByteArray good = serBytes(m_recording, FramePlan(), path);
    QVERIFY(!good.isEmpty());
    // 64*48 one-byte samples per frame in the default plan; `trailer` is the offset where the
    // trailer starts, right after the last frame.
    const qsizetype frame = 64 * 48;
    const qsizetype frames = m_recording.curve.rows();
    const qsizetype trailer = kSerHeaderBytes + frames * frame;
    // Copies the good file and overwrites one 32-bit header field; the row names tell which field
    // each offset holds (18 colour, 26 width, 30 height, 34 depth, 38 frame count).
    const auto with = [&good](int offset, qint32 value) {
        QByteArray bytes = good;
        putInt32(bytes, offset, value);
        return bytes;
    };

    QTest::addColumn<QByteArray>("bytes");
    // -1: refused.
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("cameraTimes");
    QTest::addColumn<int>("notes");
    QTest::newRow("whole") << good << int(frames) << true << 0;
    QTest::newRow("empty") << QByteArray() << -1 << false << 0;
    QTest::newRow("half a header") << good.left(90) << -1 << false << 0;
    QTest::newRow("another format")
        << QByteArray("SIMPLE  = T").leftJustified(4000, ' ') << -1 << false << 0;
    QTest::newRow("header alone") << good.left(kSerHeaderBytes) << -1 << false << 0;
    // Nine whole frames plus 100 bytes of the tenth: nine are read, with one note.
    QTest::newRow("cut in the tenth frame")
        << good.left(kSerHeaderBytes + 9 * frame + 100) << 9 << false << 1;
    // The trailer holds 8 bytes per frame; cut 3 bytes short, every frame is kept, the times are
    // dropped, and one note is left.
    QTest::newRow("trailer cut") << good.left(trailer + 8 * frames - 3) << int(frames) << false
                                 << 1;
    // A file that ends right after its frames has no times and gets no note.
    QTest::newRow("no trailer") << good.left(trailer) << int(frames) << false << 0;
    QByteArray zeroTime = good;
    // Zeroing the sixth frame's time drops all the times, with one note.
    zeroTime.replace(trailer + 8 * 5, 8, QByteArray(8, '\0'));
    QTest::newRow("a zero time in the trailer") << zeroTime << int(frames) << false << 1;
    // The trailer is less than a frame: it is not taken for one.
    QTest::newRow("count says more frames")
        << with(38, qint32(frames + 1000)) << int(frames) << false << 1;
    QTest::newRow("count says 2^31-1 frames")
        << with(38, std::numeric_limits<qint32>::max()) << int(frames) << false << 1;
    // With the count lowered by 10, only that many frames are read; the bytes left over are not a
    // trailer of the right size, so there are no times.
    QTest::newRow("count says fewer frames")
        << with(38, qint32(frames - 10)) << int(frames - 10) << false << 1;
    // Eight extra bytes after the trailer also cost the times, with one note.
    QTest::newRow("bytes after the trailer")
        << good + QByteArray(8, '\x01') << int(frames) << false << 1;
    QTest::newRow("negative count") << with(38, -5) << -1 << false << 0;
    QTest::newRow("width 0") << with(26, 0) << -1 << false << 0;
    QTest::newRow("negative height") << with(30, -48) << -1 << false << 0;
    QTest::newRow("width past 65535") << with(26, 1 << 20) << -1 << false << 0;
    // A height of 60000 makes one frame larger than the whole file, which is refused rather than
    // read as zero frames.
    QTest::newRow("frames larger than the file") << with(30, 60000) << -1 << false << 0;
    QTest::newRow("depth 0") << with(34, 0) << -1 << false << 0;
    QTest::newRow("depth 17") << with(34, 17) << -1 << false << 0;
    QTest::newRow("unknown colour") << with(18, 5) << -1 << false << 0;
}

// A file that lies is refused with a reason, or read for the whole frames it holds with a note
// that says what was not there; nothing is read past its end.
void SerRecordingTest::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, frames);
    QFETCH(bool, cameraTimes);
    QFETCH(int, notes);
    const QString path = m_folder.filePath(QStringLiteral("hostile.ser"));
    writeBytes(path, bytes);
    // The braces build a temporary SerRecording; its constructor must throw RecordingError.
    if (frames < 0) {
        QVERIFY_THROWS_EXCEPTION(RecordingError, SerRecording {path});
        return;
    }
    SerRecording ser(path);
    QCOMPARE(ser.frames(), qint64(frames));
    QCOMPARE(!ser.cameraTimes().empty(), cameraTimes);
    QCOMPARE(ser.notes().size(), notes);
    // The curve has exactly the frames counted, so reading stops at the last whole frame.
    const RecordingCurve read = ser.readCurve({FrameRegion()}, TimingControl());
    QCOMPARE(read.curve.rows(), frames);
}

void SerRecordingTest::regionOutsideTheFrameIsRefused()
{
    const QString path = m_folder.filePath(QStringLiteral("region.ser"));
    QVERIFY(WriteSyntheticSer(path, m_recording, FramePlan()));
    SerRecording ser(path);
    // Each region ends one past the frame: 60+5 > 64 wide, 40+9 > 48 high, and 65 > 64.
    for (const FrameRegion &region :
         {FrameRegion {60, 0, 5, 5}, FrameRegion {0, 40, 8, 9}, FrameRegion {0, 0, 65, 48}})
        QVERIFY_THROWS_EXCEPTION(RecordingError, (void)ser.readCurve({region}, TimingControl()));
    // The last pixel alone, 63,47 with size 1x1, lies inside the frame and is read.
    QCOMPARE(ser.readCurve({FrameRegion {63, 47, 1, 1}}, TimingControl()).curve.rows(),
             m_recording.curve.rows());
}

void SerRecordingTest::progressAndCancel()
{
    const QString path = m_folder.filePath(QStringLiteral("watched.ser"));
    QVERIFY(WriteSyntheticSer(path, m_recording, FramePlan()));
    SerRecording ser(path);
    std::vector<int> seen;
    TimingControl control;
    // The callback gets percentages; the last one must be 100.
    control.progress = [&seen](int percent) { seen.push_back(percent); };
    QCOMPARE(ser.readCurve({FrameRegion()}, control).curve.rows(), m_recording.curve.rows());
    QVERIFY(!seen.empty());
    QCOMPARE(seen.back(), 100);
    // The flag is already set, so the read must throw TimingCancelled rather than return a curve.
    const std::atomic<bool> cancel {true};
    control.cancel = &cancel;
    QVERIFY_THROWS_EXCEPTION(TimingCancelled, (void)ser.readCurve({FrameRegion()}, control));
}

// Each row gives the frame width and the column where the region starts. 5003 wide covers many
// blocks; starting at 7 leaves the region out of line with them; 5 wide from column 1 leaves 4
// samples.
void SerRecordingTest::longRowsSumExactly_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::newRow("white, many words") << 5003 << 0;
    QTest::newRow("white, from an odd column") << 5003 << 7;
    QTest::newRow("a block and fifteen over") << 31 << 0;
    QTest::newRow("shorter than a word") << 5 << 1;
}

// Rows of 8-bit samples are summed in blocks of bytes: the sum must be exact however long the
// row and wherever the region starts.
void SerRecordingTest::longRowsSumExactly()
{
    QFETCH(int, width);
    QFETCH(int, x);
    // Two rows: the first is all 255, and the second holds (index % 251) at each byte index, so
    // column c holds (width + c) % 251.
    std::vector<uchar> frame(std::size_t(width) * 2);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = i < std::size_t(width) ? 255 : uchar(i % 251);
    const PixelLayout layout {width, 2, 1, 1, false, false, 0};
    const int columns = width - x;
    // A row of 255s must average exactly 255.
    QCOMPARE(RegionMean(frame.data(), layout, {x, 0, columns, 1}), 255.0);
    double sum = 0;
    for (int i = x; i < width; ++i)
        sum += double((width + i) % 251);
    QCOMPARE(RegionMean(frame.data(), layout, {x, 1, columns, 1}), sum / columns);
}

// The copy holds the frames unchanged and the new times as its trailer; the recording itself
// is never written, not even when named as the copy.
void SerRecordingTest::timesWrittenBackAreReadAgain()
{
    // The original is written without a trailer, as 16-bit samples flagged 0.
    FramePlan plan;
    plan.trailer = false;
    plan.pixelDepth = 16;
    plan.littleEndianFlag = 0;
    const QString path = m_folder.filePath(QStringLiteral("original.ser"));
    QVERIFY(WriteSyntheticSer(path, m_recording, plan));
    const QByteArray before = digest(path);
    SerRecording ser(path);
    QVERIFY(ser.cameraTimes().empty());

    std::vector<UtcTime> times;
    // One time per frame, 0.04 s apart from the first frame's time.
    for (int row = 0; row < m_recording.curve.rows(); ++row)
        times.push_back(UtcTime::at(m_recording.firstFrameUtc.seconds,
                                    m_recording.firstFrameUtc.fraction + row * 0.04));
    const QString copy = m_folder.filePath(QStringLiteral("copy.ser"));
    ser.writeWithTimes(copy, times);
    // Writing to the recording's own path must throw.
    QVERIFY_THROWS_EXCEPTION(RecordingError, ser.writeWithTimes(path, times));
    // Three times, not one per frame, must also throw.
    QVERIFY_THROWS_EXCEPTION(RecordingError,
                             ser.writeWithTimes(m_folder.filePath(QStringLiteral("short.ser")),
                                                std::vector<UtcTime>(3)));
    // The original's bytes are unchanged after all three calls.
    QCOMPARE(digest(path), before);

    SerRecording again(copy);
    // The copy's flag tells the order its samples are in.
    QVERIFY(again.notes().isEmpty());
    QCOMPARE(again.cameraTimes().size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        QCOMPARE(again.cameraTimes()[i].seconds, times[i].seconds);
        QVERIFY(std::abs(again.cameraTimes()[i].fraction - times[i].fraction) < 1e-7);
    }
    // The first and last frames of the copy match the original's byte for byte.
    for (qint64 frame : {qint64(0), again.frames() - 1})
        QCOMPARE(again.frameBytes(frame), ser.frameBytes(frame));
}

QTEST_GUILESS_MAIN(SerRecordingTest)
#include "tst_ser_recording.moc"
