// Curves in and out and the preview's clock, widget-free: the CSV written and read back, what a
// CSV may hold and how its problems are named, a drawn stroke on the draft, and where a preview
// stands at each moment.
#include "core/files/curve_csv.h"
#include "core/files/file_access.h"
#include "core/files/text_checks.h"
#include "core/pulse/preview_schedule.h"
#include "core/pulse/pulse_draft.h"
#include "core/pulse/pulse_text.h"
#include "core/pulse/pulse_thumbnail.h"
#include "random_pulse_texts.h"
#include "worked_examples.h"

#include <QTemporaryDir>
#include <QTest>

using namespace random_pulses;

namespace {
// Takes a colour's level by applying Luminance to its channels. Orange (255, 128, 0) gives 146,
// the value the worked CSV shows.
int levelOf(ColorValue colour)
{
    return Luminance(Red(colour), Green(colour), Blue(colour));
}

// Returns the lines of the <type> block, where 8 skips the opening tag and its CR LF. Splitting on
// LF leaves each CR on its line and an empty last item, so an empty block reads as a single empty
// item.
QList<QByteArray> typeLines(const QByteArray &text)
{
    const qsizetype from = text.indexOf("<type>\r\n") + 8;
    return text.mid(from, text.indexOf("</type>") - from).split('\n');
}
} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows of its
// twin.
class PulseCurvesTest : public QObject
{
    Q_OBJECT
private slots:
    void csvOfTheWorkedExample();
    void csvRoundTripGivesTheSamplesBack();
    void csvLayoutsAreRead_data();
    void csvLayoutsAreRead();
    void csvProblemsAreNamedWithTheirLine_data();
    void csvProblemsAreNamedWithTheirLine();
    void csvFileGoesThroughTheFileGate();
    void hueAtLevelKeepsTheHue_data();
    void hueAtLevelKeepsTheHue();
    void strokeSetsTheBarsAlongItsLine();
    void strokeKeepsAnOwnTypeWordAndDropsAGeneratorsWord();
    void strokeStartsFromBlackWithoutCurveAndStopsOnceTheLampIsDark();
    void differsFromTellsEditsThatChangeWhatIsSent();
    void thumbnailBarsShowTheBrightestSampleOfEachColumn();
    void previewScheduleFollowsTheClock_data();
    void previewScheduleFollowsTheClock();
};

void PulseCurvesTest::csvOfTheWorkedExample()
{
    // The worked example's three orange samples are exported with ms counting from 0 and the
    // luminance 146 after each colour.
    QCOMPARE(CurveCsvText(PulseDraft::fromText(kWorkedPulseText).samples()),
             QByteArray("ms,red,green,blue,luminance\n0,255,128,0,146\n1,255,128,0,146\n"
                        "2,255,128,0,146\n"));
}

void PulseCurvesTest::csvRoundTripGivesTheSamplesBack()
{
    // Fixed seeds draw the same samples on every run, and a failure prints its seed.
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        QRandomGenerator random(seed);
        const std::vector<ColorValue> samples = AnySamples(random, Between(random, 1, 200));
        const ImportedCurve curve = ParseCurveCsv(CurveCsvText(samples));
        // Exported with colour columns, the curve must come back as colours, not as levels.
        QVERIFY2(!curve.levelsOnly, qPrintable(QString::number(seed)));
        QVERIFY2(curve.colours == samples, qPrintable(QString::number(seed)));
        // Imported into a draft, the samples are sent as they were exported.
        PulseDraft draft = PulseDraft::fromText(kWorkedPulseText);
        draft.setDrawnSamples(curve.colours);
        QVERIFY(draft.samples() == samples);
        // The draft's level is taken from the brightest imported sample.
        QCOMPARE(draft.maxLevel(), BrightestLevel(samples));
    }
}

// Levels come from a single value column, from one after an ms column, or under a level or
// luminance header. Colours come from red, green and blue headers in any order, or from four
// columns without a header, read as ms and then the channels. Separators, CR LF, quotes, a byte
// order mark, # comments and blank lines are all tolerated.
void PulseCurvesTest::csvLayoutsAreRead_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("levelsOnly");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("levels alone") << QByteArray("10\n20\n30\n") << true << QList<int> {10, 20, 30};
    QTest::newRow("ms and level, CR LF, no end of line")
        << QByteArray("0,5\r\n1,255") << true << QList<int> {5, 255};
    QTest::newRow("header level, semicolons, comment and blank lines")
        << QByteArray("# from a spreadsheet\nms;level\n\n0;1\n1;2\n") << true << QList<int> {1, 2};
    QTest::newRow("luminance column alone, quoted header, tabs")
        << QByteArray("\"ms\"\t\"luminance\"\n0\t7\n") << true << QList<int> {7};
    QTest::newRow("colours, byte order mark")
        << QByteArray("\xEF\xBB\xBFred,green,blue\n255,128,0\n") << false
        << QList<int> {int(RGBToColor(255, 128, 0))};
    QTest::newRow("colours in other order, spaces")
        << QByteArray("blue, red, green\n 3, 1, 2\n") << false
        << QList<int> {int(RGBToColor(1, 2, 3))};
    QTest::newRow("four columns without header")
        << QByteArray("0,1,2,3\n1,4,5,6\n") << false
        << QList<int> {int(RGBToColor(1, 2, 3)), int(RGBToColor(4, 5, 6))};
}

void PulseCurvesTest::csvLayoutsAreRead()
{
    QFETCH(QByteArray, csv);
    QFETCH(bool, levelsOnly);
    QFETCH(QList<int>, values);
    const ImportedCurve curve = ParseCurveCsv(csv);
    QCOMPARE(curve.levelsOnly, levelsOnly);
    QList<int> read;
    // Levels are compared as numbers and colours as the integer value of each ColorValue.
    if (levelsOnly)
        read = QList<int>(curve.levels.begin(), curve.levels.end());
    else
        for (const ColorValue colour : curve.colours)
            read << int(colour);
    QCOMPARE(read, values);
}

void PulseCurvesTest::csvProblemsAreNamedWithTheirLine_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("problem");

    QByteArray tooLong;
    for (int i = 0; i <= 200; ++i)
        tooLong += "9\n";
    // Only the start of each message is compared, and the line numbers count the header line. A
    // file holding nothing but a comment counts as empty.
    QTest::newRow("empty") << QByteArray("# nothing\n") << "the file holds no row of a curve";
    QTest::newRow("a level over 255")
        << QByteArray("1\n2\n256\n") << "line 3: the level 256 is not 0 to 255";
    QTest::newRow("a negative level")
        << QByteArray("ms,level\n0,-1\n") << "line 2: the level -1 is not 0 to 255";
    QTest::newRow("a word for a number")
        << QByteArray("0,1,2\n1,x,2\n") << "line 2: the green \"x\"";
    QTest::newRow("a decimal colour")
        << QByteArray("red,green,blue\n1.5,2,3\n") << "line 2: the red \"1.5\"";
    // Times must run 0, 1, 2 ms, so a second row at 2 is reported against the expected 1.
    QTest::newRow("a millisecond missed")
        << QByteArray("0,5\n2,5\n") << "line 2: the time 2 ms where 1 ms";
    // The first row fixes the width that every later row must have.
    QTest::newRow("a row of another width")
        << QByteArray("1,2,3\n4,5\n") << "line 2: 2 columns where the curve has 3";
    QTest::newRow("six columns") << QByteArray("1,2,3,4,5,6\n") << "line 1: 6 columns";
    QTest::newRow("an unknown column")
        << QByteArray("ms,alpha\n") << "line 1: the column \"alpha\"";
    QTest::newRow("a colour without blue") << QByteArray("red,green\n") << "line 1: a colour needs";
    QTest::newRow("longer than a pulse") << tooLong << "line 201: more than 200 rows";
}

void PulseCurvesTest::csvProblemsAreNamedWithTheirLine()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, problem);
    // Refusal is a thrown LuxoraError, so a parse that returns normally fails the row.
    try {
        ParseCurveCsv(csv);
        QFAIL("the CSV should be refused");
    } catch (const LuxoraError &error) {
        QVERIFY2(error.message().startsWith(problem), qPrintable(error.message()));
    }
}

void PulseCurvesTest::csvFileGoesThroughTheFileGate()
{
    QTemporaryDir folder;
    // A folder is refused as such, and the file's problems name the file and the line.
    QVERIFY_THROWS_EXCEPTION(FileError, ReadCurveCsvFile(folder.path()));
    const QString path = folder.filePath(QStringLiteral("curve.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ms,level\n0,1\n1,300\n");
    file.close();
    try {
        ReadCurveCsvFile(path);
        QFAIL("the file should be refused");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), path + QStringLiteral(": line 3: the level 300 is not 0 to 255"));
    }
    // Opening WriteOnly again truncates the file, so it now holds one byte more than
    // kMaxTextFileBytes, which is also refused with FileError.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kMaxTextFileBytes + 1, '1'));
    file.close();
    QVERIFY_THROWS_EXCEPTION(FileError, ReadCurveCsvFile(path));
}

// HueAtLevel scales a hue until its luminance reaches the level. (200, 100, 50) sits at 118, so
// asking for 59 halves every channel. Asked for 250, scaling stops once red reaches 255, and the
// factor 1.275 gives (255, 128, 64). Black stays black at any level.
void PulseCurvesTest::hueAtLevelKeepsTheHue_data()
{
    QTest::addColumn<uint>("hue");
    QTest::addColumn<int>("level");
    QTest::addColumn<uint>("colour");
    QTest::newRow("the hue's own level")
        << uint(RGBToColor(200, 100, 50)) << 118 << uint(RGBToColor(200, 100, 50));
    QTest::newRow("half as bright")
        << uint(RGBToColor(200, 100, 50)) << 59 << uint(RGBToColor(100, 50, 25));
    QTest::newRow("brighter, as far as 255 lets")
        << uint(RGBToColor(200, 100, 50)) << 250 << uint(RGBToColor(255, 128, 64));
    QTest::newRow("white at full")
        << uint(RGBToColor(255, 255, 255)) << 255 << uint(RGBToColor(255, 255, 255));
    QTest::newRow("level 0") << uint(RGBToColor(255, 255, 255)) << 0 << 0u;
    QTest::newRow("a black hue") << 0u << 100 << 0u;
}

void PulseCurvesTest::hueAtLevelKeepsTheHue()
{
    QFETCH(uint, hue);
    QFETCH(int, level);
    QFETCH(uint, colour);
    QCOMPARE(uint(HueAtLevel(hue, level)), colour);
}

// A white square of 10 samples puts every bar at 255 before the stroke.
void PulseCurvesTest::strokeSetsTheBarsAlongItsLine()
{
    PulseDraft draft;
    draft.setColour(RGBToColor(255, 255, 255));
    draft.setWaveform(kSquare, "10");
    // From bar 2 at 200 down to bar 6 at 40, drawn right to left: 200, 160, 120, 80, 40.
    draft.drawLevels(6, 40, 2, 200);
    const std::vector<ColorValue> samples = draft.samples();
    QCOMPARE(int(samples.size()), 10);
    // Bars 2 to 6 follow the line, and the rest keep 255.
    const QList<int> expected = {255, 255, 200, 160, 120, 80, 40, 255, 255, 255};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(levelOf(samples[std::size_t(i)]), expected[i]);
    // After a stroke the draft holds drawn samples and no generator.
    QCOMPARE(draft.kind(), int(kNoWave));
    QCOMPARE(draft.curve(), PulseDraft::Curve::Samples);
    // The level follows the brightest sample; bars outside the pulse are left out.
    QCOMPARE(draft.maxLevelText(), QByteArray("255"));
    // A stroke from bar -5 to bar 20 at level 0 darkens the 10 bars that exist, and the level text
    // is written as three digits.
    draft.drawLevels(-5, 0, 20, 0);
    QCOMPARE(draft.maxLevelText(), QByteArray("000"));
    QCOMPARE(int(draft.samples().size()), 10);
}

// A custom type word survives a stroke, while square, a generator's word, is removed. The hue
// stays orange and the stroked bar 1 reads 20.
void PulseCurvesTest::strokeKeepsAnOwnTypeWordAndDropsAGeneratorsWord()
{
    QByteArray custom = kWorkedPulseText;
    custom.replace("square", "custom");
    PulseDraft fromCustom = PulseDraft::fromText(custom);
    fromCustom.drawLevels(1, 20, 1, 20);
    QCOMPARE(typeLines(fromCustom.text("TOP")), QList<QByteArray>({"custom\r", ""}));
    PulseDraft fromSquare = PulseDraft::fromText(kWorkedPulseText);
    fromSquare.drawLevels(1, 20, 1, 20);
    QCOMPARE(typeLines(fromSquare.text("TOP")), QList<QByteArray>({""}));
    QCOMPARE(levelOf(fromSquare.samples()[1]), 20);
    QCOMPARE(fromSquare.colour(), RGBToColor(255, 128, 0));
}

void PulseCurvesTest::strokeStartsFromBlackWithoutCurveAndStopsOnceTheLampIsDark()
{
    PulseDraft draft;
    QVERIFY(draft.samples().empty());
    // A draft without samples gets 10 black bars before the stroke sets bar 3 to 12.
    draft.drawLevels(3, 12, 3, 12);
    const std::vector<ColorValue> samples = draft.samples();
    QCOMPARE(int(samples.size()), 10);
    QCOMPARE(levelOf(samples[0]), 0);
    QCOMPARE(levelOf(samples[3]), 12);
    // Drawn dark throughout, the lamp is black: no colour shown to draw in, so nothing drawn.
    draft.drawLevels(0, 0, 9, 0);
    QCOMPARE(draft.colour(), ColorValue(0));
    // Copies taken before each refused stroke show through operator== that nothing changed.
    const PulseDraft dark = draft;
    QVERIFY_THROWS_EXCEPTION(PulseEditRefused, draft.drawLevels(5, 12, 5, 12));
    QVERIFY(draft == dark);
    // Without any colour yet, a stroke is refused and changes nothing.
    PulseDraft empty = PulseDraft::empty();
    const PulseDraft before = empty;
    QVERIFY_THROWS_EXCEPTION(PulseEditRefused, empty.drawLevels(0, 10, 0, 10));
    QVERIFY(empty == before);
}

// differsFrom compares what the draft would send, not the edits made, so restoring the colour and
// a three-sample square counts as unchanged.
void PulseCurvesTest::differsFromTellsEditsThatChangeWhatIsSent()
{
    PulseDraft draft = PulseDraft::fromText(kWorkedPulseText);
    QVERIFY(!draft.differsFrom(kWorkedPulseText));
    draft.setColour(RGBToColor(0, 0, 255));
    QVERIFY(draft.differsFrom(kWorkedPulseText));
    // Back to the same pulse by other edits: the device holds what would be sent.
    draft.setColour(RGBToColor(255, 128, 0));
    draft.setWaveform(kSquare, "3");
    QVERIFY(!draft.differsFrom(kWorkedPulseText));
    // An empty draft differs from the worked pulse.
    QVERIFY(PulseDraft::empty().differsFrom(kWorkedPulseText));
}

// Bars rise from the base of the thumbnail in proportion to their level. 146 of 255 over 10 pixels
// rounds to 6, so the orange bar starts at y 4. Here grey gives 2 pixels, white the full 10, and
// black a bar of zero height at y 10.
void PulseCurvesTest::thumbnailBarsShowTheBrightestSampleOfEachColumn()
{
    // The worked example's square, three samples over six columns: one bar at 146 of 255.
    const ColorValue orange = RGBToColor(255, 128, 0);
    QCOMPARE(ThumbnailBars({orange, orange, orange}, QSize(6, 10)),
             (std::vector<ThumbnailBar> {{QRect(0, 4, 6, 6), orange}}));
    // Eight samples over four columns: each column shows the brighter of its two.
    const ColorValue white = RGBToColor(255, 255, 255);
    const ColorValue grey = RGBToColor(51, 51, 51);
    QCOMPARE(ThumbnailBars({0, white, grey, 0, 0, 0, grey, grey}, QSize(4, 10)),
             (std::vector<ThumbnailBar> {{QRect(0, 0, 1, 10), white},
                                         {QRect(1, 8, 1, 2), grey},
                                         {QRect(2, 10, 1, 0), 0},
                                         {QRect(3, 8, 1, 2), grey}}));
    // A black pulse keeps its place at the base; nothing to draw gives nothing.
    QCOMPARE(ThumbnailBars({0, 0}, QSize(5, 10)),
             (std::vector<ThumbnailBar> {{QRect(0, 10, 5, 0), 0}}));
    QVERIFY(ThumbnailBars({}, QSize(5, 10)).empty());
}

// The clock is divided by the slowdown to give pulse time, and the whole millisecond names the
// sample: 25000 µs at x10 is 2.5 ms, which is sample 2. Play ends at duration times slowdown and
// keeps the last sample.
void PulseCurvesTest::previewScheduleFollowsTheClock_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("slowdown");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<qint64>("elapsedUs");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("sample");
    QTest::addColumn<double>("pulseMs");

    const int playing = int(PreviewSchedule::Phase::Playing);
    const int pause = int(PreviewSchedule::Phase::Pause);
    const int finished = int(PreviewSchedule::Phase::Finished);
    QTest::newRow("real speed, start") << 20 << 1 << false << qint64(0) << playing << 0 << 0.0;
    QTest::newRow("real speed, 5.5 ms") << 20 << 1 << false << qint64(5500) << playing << 5 << 5.5;
    QTest::newRow("real speed, last sample")
        << 20 << 1 << false << qint64(19999) << playing << 19 << 19.999;
    QTest::newRow("real speed, over")
        << 20 << 1 << false << qint64(20000) << finished << 19 << 20.0;
    QTest::newRow("x10, 25 ms in") << 20 << 10 << false << qint64(25000) << playing << 2 << 2.5;
    QTest::newRow("x10, 199.999 ms in")
        << 20 << 10 << false << qint64(199999) << playing << 19 << 19.9999;
    QTest::newRow("x10, over") << 20 << 10 << false << qint64(200000) << finished << 19 << 20.0;
    QTest::newRow("x100, 1.5 s in")
        << 20 << 100 << false << qint64(1500000) << playing << 15 << 15.0;
    // When looping, the pause here runs from 200000 to 699999 µs. Play then restarts, so 710000 µs
    // at x10 is 1 ms into the second play.
    QTest::newRow("loop, in the pause")
        << 20 << 10 << true << qint64(200000) << pause << 19 << 20.0;
    QTest::newRow("loop, end of the pause")
        << 20 << 10 << true << qint64(699999) << pause << 19 << 20.0;
    QTest::newRow("loop, second play") << 20 << 10 << true << qint64(710000) << playing << 1 << 1.0;
    QTest::newRow("nothing to play") << 0 << 10 << true << qint64(0) << finished << 0 << 0.0;
}

void PulseCurvesTest::previewScheduleFollowsTheClock()
{
    QFETCH(int, duration);
    QFETCH(int, slowdown);
    QFETCH(bool, loop);
    QFETCH(qint64, elapsedUs);
    QFETCH(int, phase);
    QFETCH(int, sample);
    QFETCH(double, pulseMs);
    const PreviewSchedule::Position position =
        PreviewSchedule(duration, slowdown, loop).at(elapsedUs);
    QCOMPARE(int(position.phase), phase);
    // With nothing to play, the sample and the time are not compared once the schedule has
    // finished.
    if (position.phase != PreviewSchedule::Phase::Finished || duration > 0) {
        QCOMPARE(position.sample, sample);
        QCOMPARE(position.pulseMs, pulseMs);
    }
}

QTEST_GUILESS_MAIN(PulseCurvesTest)
#include "tst_pulse_curves.moc"
