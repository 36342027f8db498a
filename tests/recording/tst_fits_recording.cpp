// FITS recordings: cubes and folders of images read into the curve the camera filmed, the
// folder's order and camera times from DATE-OBS, the exposure from EXPTIME, hostile files
// refused, the times written into copies.
#include "core/recording/fits_file.h"
#include "core/recording/fits_recording.h"
#include "core/recording/recording_error.h"
#include "core/recording/recording_reader.h"
#include "found_region.h"
#include "synthetic_frames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

// Each slot writes synthetic FITS recordings under m_folder from m_recording, reads them back
// through FitsRecording or ReadRecording, and compares the result with the curve they were
// rendered from.
class FitsRecordingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void spotMeanFollowsTheSignal_data();
    void spotMeanFollowsTheSignal();
    void imagesAreOrderedByDateObs();
    void fieldsAreSplitInTheirOrder_data();
    void fieldsAreSplitInTheirOrder();
    void regionFoundWhereTheLightVaries_data();
    void regionFoundWhereTheLightVaries();
    void hostileRecordings_data();
    void hostileRecordings();
    void timesWrittenIntoCopies();

private:
    // Every cube, folder and copy of the run lives in the one temporary folder, so each data row
    // builds a distinct name, mostly from its data tag.
    QString folder(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    // Set once in initTestCase and only read afterwards, so every slot renders the same curve.
    SyntheticRecording m_recording;
};

void FitsRecordingTest::initTestCase()
{
    // A failing initTestCase makes QtTest skip every other slot, so none runs without a usable
    // folder.
    QVERIFY(m_folder.isValid());
    m_recording = ShortRecording();
}

// Rows cover cube against folder of images, 8 against 16 bits, and a colour id; only the RGB row
// uses colour 100.
void FitsRecordingTest::spotMeanFollowsTheSignal_data()
{
    QTest::addColumn<bool>("cube");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("colour");
    QTest::newRow("8-bit cube") << true << 8 << 0;
    QTest::newRow("16-bit cube") << true << 16 << 0;
    QTest::newRow("8-bit images") << false << 8 << 0;
    QTest::newRow("16-bit RGB images") << false << 16 << 100;
}

void FitsRecordingTest::spotMeanFollowsTheSignal()
{
    QFETCH(bool, cube);
    QFETCH(int, depth);
    QFETCH(int, colour);
    FramePlan plan;
    plan.pixelDepth = depth;
    plan.colorId = colour;
    plan.exposure = 0.02;
    // The data tag names the output, so rows never overwrite each other; a cube gets ".fits"
    // appended, a folder of images does not.
    const QString path = folder(QString::fromLatin1(QTest::currentDataTag()));
    if (cube)
        WriteSyntheticFitsCube(path + QStringLiteral(".fits"), m_recording, plan);
    else
        WriteSyntheticFitsImages(path, m_recording, plan);
    // The same choice as the write: the cube file itself, or the folder holding the images.
    const FitsRecording fits(cube ? path + QStringLiteral(".fits") : path);
    QCOMPARE(fits.cube(), cube);
    QCOMPARE(fits.frames(), qint64(m_recording.curve.rows()));
    const RecordingCurve read = fits.readCurve({plan.spot}, TimingControl());
    QCOMPARE(read.exposureSeconds, std::optional<double>(0.02));
    // Saturation is the largest value the depth holds: (1 << 8) - 1 = 255, (1 << 16) - 1 = 65535.
    QCOMPARE(read.saturation, std::optional<double>((1 << depth) - 1));
    // A cube's one DATE-OBS cannot date its frames; images each have their own.
    QCOMPARE(read.curve.cameraTime.size(),
             cube ? std::size_t(0) : m_recording.curve.cameraTime.size());
    QCOMPARE(read.notes.size(), cube ? 1 : 0);
    // Each row's mean over the spot must lie within half a level of SpotLevel for that row and
    // plan, so rounding to whole pixel values still passes.
    for (int row = 0; row < read.curve.rows(); ++row) {
        const double expected = SpotLevel(m_recording, plan, row);
        QVERIFY2(std::abs(read.curve.signal[std::size_t(row)] - expected) < 0.5,
                 qPrintable(QStringLiteral("row %1: %2, expected %3")
                                .arg(row)
                                .arg(read.curve.signal[std::size_t(row)])
                                .arg(expected)));
    }
}

// Names in another order than the times: DATE-OBS decides, and gives the camera times.
void FitsRecordingTest::imagesAreOrderedByDateObs()
{
    const QString path = folder(QStringLiteral("shuffled"));
    WriteSyntheticFitsImages(path, m_recording, FramePlan());
    const QDir dir(path);
    const int rows = m_recording.curve.rows();
    // The files are renamed to the reverse of their order: with 100 rows, frame00000.fits becomes
    // 00100.fits and frame00099.fits becomes 00001.fits, so sorting by name alone would read the
    // recording backwards.
    for (int row = 0; row < rows; ++row)
        QVERIFY(QFile::rename(
            dir.filePath(QStringLiteral("frame%1.fits").arg(row, 5, 10, QLatin1Char('0'))),
            dir.filePath(QStringLiteral("%1.fits").arg(rows - row, 5, 10, QLatin1Char('0')))));
    const RecordingCurve read = FitsRecording(path).readCurve({FrameRegion()}, TimingControl());
    QCOMPARE(read.curve.cameraTime.size(), std::size_t(rows));
    // Strictly rising camera times show that the images were put back in shooting order.
    for (int row = 1; row < rows; ++row)
        QVERIFY(read.curve.cameraTime[std::size_t(row)].since(0)
                > read.curve.cameraTime[std::size_t(row - 1)].since(0));
    // The brightest row of the read curve must fall on the same index as in the rendered curve,
    // which name order would have mirrored.
    const auto brightest =
        std::max_element(m_recording.curve.signal.begin(), m_recording.curve.signal.end())
        - m_recording.curve.signal.begin();
    const auto readBrightest = std::max_element(read.curve.signal.begin(), read.curve.signal.end())
        - read.curve.signal.begin();
    QCOMPARE(readBrightest, brightest);

    // An image without a date: the names' order, and no camera times.
    FitsFile undated(dir.filePath(QStringLiteral("00007.fits")), FitsFile::Mode::Write);
    undated.setText("DATE-OBS", QStringLiteral("yesterday"), "");
    // Closing puts the changed card on disk before the folder is opened again.
    undated.close();
    // One undated image is enough for the whole folder to lose its camera times, leaving a note.
    const FitsRecording names(path);
    QVERIFY(names.cameraTimes().empty());
    QCOMPARE(names.notes().size(), 1);
}

// woven is the field order the frames were rendered in, read is the order asked of the reader, and
// inOrder says whether the two agree.
void FitsRecordingTest::fieldsAreSplitInTheirOrder_data()
{
    QTest::addColumn<bool>("cube");
    QTest::addColumn<FieldOrder>("woven");
    QTest::addColumn<FieldOrder>("read");
    QTest::addColumn<bool>("inOrder");
    QTest::newRow("cube, top first")
        << true << FieldOrder::TopFirst << FieldOrder::TopFirst << true;
    QTest::newRow("images, bottom first")
        << false << FieldOrder::BottomFirst << FieldOrder::BottomFirst << true;
    QTest::newRow("cube, bottom first read as top first")
        << true << FieldOrder::BottomFirst << FieldOrder::TopFirst << false;
}

// Each field is its own exposure, the rows counted from the file's first; read in the wrong
// order, every pair comes out swapped. DATE-OBS dates the frames, so no camera times then.
void FitsRecordingTest::fieldsAreSplitInTheirOrder()
{
    QFETCH(bool, cube);
    QFETCH(FieldOrder, woven);
    QFETCH(FieldOrder, read);
    QFETCH(bool, inOrder);
    FramePlan plan;
    // An odd first row: the parity is the frame's, not the region's.
    plan.spot = FrameRegion {40, 7, 16, 12};
    const QString path = folder(QStringLiteral("fields %1").arg(QTest::currentDataTag()))
        + (cube ? QStringLiteral(".fits") : QString());
    if (cube)
        WriteSyntheticFitsCube(path, m_recording, plan, woven);
    else
        WriteSyntheticFitsImages(path, m_recording, plan, woven);
    // The region carries the spot, false where regionFoundWhereTheLightVaries passes true, and the
    // field order; TimingControl is left default.
    const RecordingCurve curve = FitsRecording(path).readCurve({plan.spot, false, read}, {});
    const int rows = m_recording.curve.rows();
    QCOMPARE(curve.curve.rows(), rows);
    for (int row = 0; row < rows; ++row) {
        // Read in the wrong order, each pair is swapped: row ^ 1 maps 0↔1, 2↔3, so row 5 expects
        // the level rendered for row 4.
        const int rendered = inOrder ? row : row ^ 1;
        const double expected = SpotLevel(m_recording, plan, rendered);
        QVERIFY2(std::abs(curve.curve.signal[std::size_t(row)] - expected) < 0.5,
                 qPrintable(QStringLiteral("row %1: %2, expected %3")
                                .arg(row)
                                .arg(curve.curve.signal[std::size_t(row)])
                                .arg(expected)));
        // Frame numbers stay 0, 1, 2… in the file's order even when the signals of a pair are
        // swapped.
        QCOMPARE(curve.curve.frame[std::size_t(row)], qint64(row));
    }
    QVERIFY(curve.curve.cameraTime.empty());
    // Only the folder of images gives the "not fields" note; the cube rows are not checked for it.
    if (!cube)
        QVERIFY(curve.notes.join(QLatin1Char(' ')).contains(QStringLiteral("not fields")));
    // A region one row high cannot hold both fields, so reading with a field order must throw.
    QVERIFY_THROWS_EXCEPTION(
        RecordingError,
        (void)FitsRecording(path).readCurve({FrameRegion {40, 7, 16, 1}, false, read}, {}));
}

void FitsRecordingTest::regionFoundWhereTheLightVaries_data()
{
    QTest::addColumn<bool>("cube");
    QTest::addColumn<int>("colour");
    QTest::newRow("cube") << true << 0;
    QTest::newRow("RGB images") << false << 100;
}

// The spot, wherever the camera put it, within a cell of the finder's grid; the curve then
// read from there.
void FitsRecordingTest::regionFoundWhereTheLightVaries()
{
    QFETCH(bool, cube);
    QFETCH(int, colour);
    FramePlan plan;
    plan.colorId = colour;
    // A spot off the 16-pixel grid: x 9 to 23, y 27 to 37. RegionMissesSpot accepts a found region
    // that holds it and is at most 30 wide and 26 high.
    plan.spot = FrameRegion {9, 27, 14, 10};
    const QString path = folder(QStringLiteral("found %1").arg(QTest::currentDataTag()))
        + (cube ? QStringLiteral(".fits") : QString());
    if (cube)
        WriteSyntheticFitsCube(path, m_recording, plan);
    else
        WriteSyntheticFitsImages(path, m_recording, plan);
    // An empty region with true and no field order lets ReadRecording search the frames for the
    // spot itself.
    const RecordingCurve read = ReadRecording(path, {FrameRegion(), true, FieldOrder::None});
    const QString missed = RegionMissesSpot(read.region, plan.spot);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
    // The notes report that the region was found rather than given.
    QVERIFY(read.notes.join(QLatin1Char(' ')).contains(QStringLiteral("region found")));
    const auto brightest =
        std::max_element(m_recording.curve.signal.begin(), m_recording.curve.signal.end())
        - m_recording.curve.signal.begin();
    const auto readBrightest = std::max_element(read.curve.signal.begin(), read.curve.signal.end())
        - read.curve.signal.begin();
    QCOMPARE(readBrightest, brightest);
}

void FitsRecordingTest::hostileRecordings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    // A valid cube is written and read whole, so the damaged files below are cut or edited copies
    // of it.
    const QString cube = folder(QStringLiteral("whole.fits"));
    WriteSyntheticFitsCube(cube, m_recording, FramePlan());
    QFile whole(cube);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Writes one damaged file into the temporary folder and returns its path for the data row.
    const auto write = [this](const QString &name, const QByteArray &content) {
        QFile file(folder(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return folder(name);
    };
    // CFITSIO checks the header against the file as it opens it; a cut data unit fails on
    // reading.
    QTest::newRow("cut in its frames")
        << write(QStringLiteral("cut.fits"), bytes.left(bytes.size() / 2)) << true;
    // 1000 bytes is less than one 2880-byte FITS block, so even the header is incomplete.
    QTest::newRow("cut in its header")
        << write(QStringLiteral("header.fits"), bytes.left(1000)) << false;
    QTest::newRow("not FITS") << write(QStringLiteral("text.fits"), QByteArray(5000, 'x')) << false;
    QTest::newRow("empty") << write(QStringLiteral("empty.fits"), QByteArray()) << false;
    QByteArray lying = bytes;
    // FITS cards are 80 fixed columns: the value field starts 10 characters after the keyword and
    // runs 20 wide, so the right-justified "999999" keeps the card's length and the file's layout.
    const qsizetype naxis3 = lying.indexOf("NAXIS3  =");
    lying.replace(naxis3 + 10, 20, QByteArray("999999").rightJustified(20, ' '));
    // The header now claims far more frames than the bytes hold; opening succeeds and reading must
    // fail.
    QTest::newRow("more frames than it holds")
        << write(QStringLiteral("lying.fits"), lying) << true;
    // CFITSIO reads a bracketed suffix as a filter on the file; such a name must be refused, not
    // used to open a section of the cube.
    QTest::newRow("a name as a CFITSIO filter") << cube + QStringLiteral("[1:2,1:2]") << false;
    const QString mixed = folder(QStringLiteral("mixed"));
    // A cube 32 wide is dropped into a folder of default-sized images, so the folder mixes two
    // frame sizes.
    FramePlan small;
    small.width = 32;
    small.spot = FrameRegion {1, 1, 4, 4};
    WriteSyntheticFitsImages(mixed, m_recording, FramePlan());
    WriteSyntheticFitsCube(QDir(mixed).filePath(QStringLiteral("zz.fits")), m_recording, small);
    QTest::newRow("folder of two sizes") << mixed << false;
    // The folder is created empty, so it exists yet holds no images.
    QDir().mkpath(folder(QStringLiteral("none")));
    QTest::newRow("folder without images") << folder(QStringLiteral("none")) << false;
}

// Refused as it opens, or when its frames are read; never read past its end.
void FitsRecordingTest::hostileRecordings()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    // Rows that must fail on opening are checked on the constructor alone.
    if (!opens) {
        QVERIFY_THROWS_EXCEPTION(RecordingError, FitsRecording {path});
        return;
    }
    const FitsRecording fits(path);
    // The rest open and must then throw on reading the frames, never reading past the file's end.
    QVERIFY_THROWS_EXCEPTION(RecordingError,
                             (void)fits.readCurve({FrameRegion()}, TimingControl()));
}

void FitsRecordingTest::timesWrittenIntoCopies()
{
    const QString source = folder(QStringLiteral("source"));
    WriteSyntheticFitsImages(source, m_recording, FramePlan());
    const FitsRecording fits(source);
    std::vector<UtcTime> times;
    // Times 0.04 s apart from the recording's first frame UTC, one per row.
    for (int row = 0; row < m_recording.curve.rows(); ++row)
        times.push_back(UtcTime::at(m_recording.firstFrameUtc.seconds,
                                    m_recording.firstFrameUtc.fraction + row * 0.04));
    // Writing the copies into the source folder itself must be refused.
    QVERIFY_THROWS_EXCEPTION(RecordingError,
                             fits.writeWithTimes(source, times, 0.04, {QStringLiteral("how")}));
    const QString copies = folder(QStringLiteral("copies"));
    fits.writeWithTimes(copies, times, 0.04, {QStringLiteral("fitted to the flashes")});

    const FitsRecording again(copies);
    QCOMPARE(again.cameraTimes().size(), times.size());
    // Each copy's camera time, measured from the first time's whole second, must match the one
    // written within 1 µs.
    for (std::size_t i = 0; i < times.size(); ++i)
        QVERIFY(std::abs(again.cameraTimes()[i].since(times[0].seconds)
                         - times[i].since(times[0].seconds))
                < 1e-6);
    // The source's own camera times are unchanged by writing the copies.
    QCOMPARE(fits.cameraTimes().front().seconds, m_recording.curve.cameraTime.front().seconds);
    QVERIFY(std::abs(fits.cameraTimes().front().fraction
                     - m_recording.curve.cameraTime.front().fraction)
            < 1e-6);
    QFile copy(QDir(copies).filePath(QStringLiteral("frame00000.fits")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The text passed with the times appears in the copy as a HISTORY card.
    QVERIFY(copy.readAll().contains("HISTORY fitted to the flashes"));
    // No file name containing ".part" may be left in the copies' folder once writing is done.
    QVERIFY(QDir(copies).entryList(QDir::Files).filter(QStringLiteral(".part")).isEmpty());
}

QTEST_GUILESS_MAIN(FitsRecordingTest)
#include "tst_fits_recording.moc"
