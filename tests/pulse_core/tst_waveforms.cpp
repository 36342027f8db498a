/*
 * These tests cover the waveform functions: Luminance of a colour, GenerateWave's chart points for
 * each kind, and DrawWavePoints, which turns sent samples back into bars and picks a lamp colour.
 * The worked example is checked point by point, with exact levels for short pulses of each kind.
 * The levels and colours produced by rounding doubles are pinned down. Zero divisors are refused
 * with DivisionByZeroError, and kinds or lengths that cannot be drawn with another LuxoraError.
 * Empty or negative durations give no points.
 */
#include "core/base/errors.h"
#include "core/pulse/waveforms.h"
#include "worked_examples.h"

#include <QTest>

namespace {

// Chart heights truncated to int, for comparing with expected levels.
std::vector<int> levelsOf(const std::vector<ChartPoint> &points)
{
    std::vector<int> levels;
    for (const ChartPoint &point : points)
        levels.push_back(int(point.y));
    return levels;
}

std::vector<double> xsOf(const std::vector<ChartPoint> &points)
{
    std::vector<double> xs;
    for (const ChartPoint &point : points)
        xs.push_back(point.x);
    return xs;
}

SampleArray samples(const std::vector<int> &values)
{
    // Zero-filled, so any slot past the given values reads as 0.
    SampleArray array {};
    std::copy(values.begin(), values.end(), array.begin());
    return array;
}

} // namespace

// Lets data rows carry whole expected level lists.
Q_DECLARE_METATYPE(std::vector<int>)

class WaveformsTest : public QObject
{
    Q_OBJECT
private slots:
    void luminanceWeighsTheComponents_data();
    void luminanceWeighsTheComponents();
    void workedExampleGivesEveryPoint_data();
    void workedExampleGivesEveryPoint();
    void levelsFollowTheCurve_data();
    void levelsFollowTheCurve();
    void lastPointsSitWhereTheCurveEnds_data();
    void lastPointsSitWhereTheCurveEnds();
    void levelsAboveTheMaximumSaturateTheColour_data();
    void levelsAboveTheMaximumSaturateTheColour();
    void scaleFactorsAreHeldAsDoubles();
    void squareOfLevelZeroDrawsFlatBars();
    void zeroDivisorsAndOverlongPulsesAreRefused_data();
    void zeroDivisorsAndOverlongPulsesAreRefused();
    void emptyOrNegativeDurationsGiveNoPoints_data();
    void emptyOrNegativeDurationsGiveNoPoints();
    void drawWaveRedrawsTheSentSinus();
    void drawWaveTakesTheLaterOfEquallyBrightSamples_data();
    void drawWaveTakesTheLaterOfEquallyBrightSamples();
    void drawWaveRefusesOverlongPulses();
};

void WaveformsTest::luminanceWeighsTheComponents_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("luminance");
    QTest::newRow("white") << 255 << 255 << 255 << 255;
    // The three primaries' luminances, 54 + 182 + 18, sum to 254 because each is rounded on its
    // own.
    QTest::newRow("red") << 255 << 0 << 0 << 54;
    QTest::newRow("green") << 0 << 255 << 0 << 182;
    QTest::newRow("blue") << 0 << 0 << 255 << 18;
    QTest::newRow("orange") << 255 << 128 << 0 << 146;
    QTest::newRow("brown") << 200 << 100 << 50 << 118;
    QTest::newRow("dark blue") << 0 << 0 << 160 << 12;
    // Exactly 15.5 and 49.5 in decimal; the extended weights' last bits round them up.
    QTest::newRow("halfway 15.5") << 0 << 14 << 76 << 16;
    QTest::newRow("halfway 49.5") << 0 << 68 << 12 << 50;
}

void WaveformsTest::luminanceWeighsTheComponents()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, luminance);
    QCOMPARE(Luminance(red, green, blue), luminance);
}

void WaveformsTest::workedExampleGivesEveryPoint_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    const char *const names[] = {"", "square", "sinus", "triangle", "rampup", "rampdown"};
    for (int kind = kSquare; kind <= kRampDown; ++kind) {
        const std::vector<WorkedPoint> &points = WorkedWave(kind);
        // x runs one past kWorkedDuration. Rows past the generated points expect no point, so the
        // point count is checked as well.
        for (int x = 0; x <= kWorkedDuration; ++x) {
            const bool present = x < int(points.size());
            // Absent rows carry a default WorkedPoint, which the test never reads.
            const WorkedPoint expected = present ? points[std::size_t(x)] : WorkedPoint {};
            QTest::addRow("%s x=%d", names[kind], x)
                << kind << x << present << expected.level << expected.red << expected.green
                << expected.blue;
        }
    }
}

void WaveformsTest::workedExampleGivesEveryPoint()
{
    QFETCH(int, kind);
    QFETCH(int, x);
    QFETCH(bool, present);
    QFETCH(int, level);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const std::vector<ChartPoint> points =
        GenerateWave(kind, kWorkedDuration, kWorkedLevel, kWorkedRed, kWorkedGreen, kWorkedBlue,
                     RGBToColor(kWorkedRed, kWorkedGreen, kWorkedBlue));
    QCOMPARE(int(points.size()) > x, present);
    if (!present)
        return;
    const ChartPoint point = points[std::size_t(x)];
    // Points sit at consecutive integer x from 0.
    QCOMPARE(point.x, double(x));
    QCOMPARE(point.y, double(level));
    QCOMPARE(point.color, RGBToColor(red, green, blue));
}

void WaveformsTest::levelsFollowTheCurve_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("maxLevel");
    QTest::addColumn<std::vector<int>>("levels");
    // In each 1 ms row, sine and triangle give duration + 1 points. Square and ramps give duration
    // points.
    QTest::newRow("square 1 ms") << int(kSquare) << 1 << 118 << std::vector<int> {118};
    QTest::newRow("sinus 1 ms") << int(kSinus) << 1 << 118 << std::vector<int> {0, 0};
    QTest::newRow("triangle 1 ms") << int(kTriangle) << 1 << 118 << std::vector<int> {118, -236};
    QTest::newRow("rampup 1 ms") << int(kRampUp) << 1 << 118 << std::vector<int> {1};
    QTest::newRow("rampdown 1 ms") << int(kRampDown) << 1 << 118 << std::vector<int> {119};
    QTest::newRow("triangle 5 ms")
        << int(kTriangle) << 5 << 118 << std::vector<int> {0, 47, 118, 47, 0, -47};
    QTest::newRow("sinus 5 ms") << int(kSinus) << 5 << 118
                                << std::vector<int> {0, 69, 112, 112, 69, 0};
    QTest::newRow("rampup 10 ms at 255")
        << int(kRampUp) << 10 << 255
        << std::vector<int> {1, 27, 52, 77, 103, 129, 154, 179, 205, 231};
    QTest::newRow("triangle 4 ms at 255")
        << int(kTriangle) << 4 << 255 << std::vector<int> {0, 128, 255, 128, 0};
    QTest::newRow("sinus 4 ms at 255")
        << int(kSinus) << 4 << 255 << std::vector<int> {0, 180, 255, 180, 0};
    // Step 1/10 held as a double is just above 0.1, so 5 x Step passes 0.5.
    QTest::newRow("rampup 10 ms at 1")
        << int(kRampUp) << 10 << 1 << std::vector<int> {1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
}

void WaveformsTest::levelsFollowTheCurve()
{
    QFETCH(int, kind);
    QFETCH(int, duration);
    QFETCH(int, maxLevel);
    QFETCH(std::vector<int>, levels);
    const std::vector<ChartPoint> points =
        GenerateWave(kind, duration, maxLevel, 200, 100, 50, 0x123456);
    QCOMPARE(levelsOf(points), levels);
    // The last x is the point count minus one, so x has no gaps.
    QCOMPARE(xsOf(points).back(), double(levels.size() - 1));
}

void WaveformsTest::lastPointsSitWhereTheCurveEnds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("middle");
    QTest::addColumn<int>("lastSent");
    // 200 ms at M = 118: Step is 236/200 for the triangle and 118/200 for the ramps.
    QTest::newRow("square") << int(kSquare) << 200 << 118 << 118 << 118;
    // Sine and triangle reach their peak 118 at index 100, the middle of 200 ms.
    QTest::newRow("sinus") << int(kSinus) << 201 << 0 << 118 << 2;
    QTest::newRow("triangle") << int(kTriangle) << 201 << 0 << 118 << 1;
    QTest::newRow("rampup") << int(kRampUp) << 200 << 1 << 60 << 118;
    // The ramp-down starts at 119, one above M, and falls to 2 at index 199.
    QTest::newRow("rampdown") << int(kRampDown) << 200 << 119 << 60 << 2;
}

void WaveformsTest::lastPointsSitWhereTheCurveEnds()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, middle);
    QFETCH(int, lastSent);
    const std::vector<ChartPoint> points = GenerateWave(kind, 200, 118, 200, 100, 50, 0);
    // Every kind is drawn for 200 ms at M = 118 with the same colour.
    QCOMPARE(int(points.size()), count);
    QCOMPARE(points.back().x, double(count - 1));
    QCOMPARE(points[0].y, double(first));
    QCOMPARE(points[100].y, double(middle));
    QCOMPARE(points[199].y, double(lastSent));
}

void WaveformsTest::levelsAboveTheMaximumSaturateTheColour_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("level");
    // M is set to the colour's own luminance. A ramp-down's first level is one above it, 255 → 256
    // and 54 → 55, while the colour stays the full colour.
    QTest::newRow("white") << 255 << 255 << 255 << 256;
    QTest::newRow("red") << 255 << 0 << 0 << 55;
}

void WaveformsTest::levelsAboveTheMaximumSaturateTheColour()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, level);
    const std::vector<ChartPoint> points =
        GenerateWave(kRampDown, 10, Luminance(red, green, blue), red, green, blue, 0);
    QCOMPARE(points[0].y, double(level));
    QCOMPARE(points[0].color, RGBToColor(red, green, blue));
}

void WaveformsTest::scaleFactorsAreHeldAsDoubles()
{
    // At level 5 of M = 10: 5 x 0.1 and 5 x 0.3 as doubles fall just above 0.5 and just below
    // 1.5, where extended factors would give 0 and 2; 5 x 0.5 is a true tie.
    const std::vector<ChartPoint> points = GenerateWave(kRampUp, 10, 10, 1, 3, 5, 0);
    // Index 4 of a 10 ms ramp-up to 10 is level 5, so each component is scaled by 5/10.
    QCOMPARE(points[4].y, 5.0);
    // Components 1, 3 and 5 scaled to 1, 1 and 2 show the rounding described above.
    QCOMPARE(points[4].color, RGBToColor(1, 1, 2));
}

void WaveformsTest::squareOfLevelZeroDrawsFlatBars()
{
    // A square divides by nothing, so level 0 is allowed and gives flat bars in the indicator
    // colour.
    const std::vector<ChartPoint> points = GenerateWave(kSquare, 3, 0, 0, 0, 0, 0x010203);
    const std::vector<ChartPoint> expected {{0, 0, 0x010203}, {1, 0, 0x010203}, {2, 0, 0x010203}};
    QCOMPARE(points, expected);
}

void WaveformsTest::zeroDivisorsAndOverlongPulsesAreRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("maxLevel");
    QTest::addColumn<bool>("divisionByZero");
    const char *const names[] = {"", "square", "sinus", "triangle", "rampup", "rampdown"};
    // For kinds other than the square, a zero duration or zero level divides by zero. This is
    // reported before the 201 ms limit is checked.
    for (int kind = kSinus; kind <= kRampDown; ++kind) {
        QTest::addRow("%s duration 0", names[kind]) << kind << 0 << 118 << true;
        QTest::addRow("%s level 0", names[kind]) << kind << 10 << 0 << true;
        QTest::addRow("%s level 0 over 201 ms", names[kind]) << kind << 201 << 0 << true;
    }
    for (int kind = kSquare; kind <= kRampDown; ++kind)
        QTest::addRow("%s 201 ms", names[kind]) << kind << 201 << 118 << false;
    // Kinds outside the known range are refused with a LuxoraError carrying a message.
    QTest::newRow("no kind") << int(kNoWave) << 10 << 118 << false;
    QTest::newRow("unknown kind") << 6 << 10 << 118 << false;
}

void WaveformsTest::zeroDivisorsAndOverlongPulsesAreRefused()
{
    QFETCH(int, kind);
    QFETCH(int, duration);
    QFETCH(int, maxLevel);
    QFETCH(bool, divisionByZero);
    try {
        GenerateWave(kind, duration, maxLevel, 200, 100, 50, 0);
        QFAIL("no error");
    } catch (const DivisionByZeroError &) {
        QVERIFY(divisionByZero);
    } catch (const LuxoraError &error) {
        QVERIFY(!divisionByZero);
        QVERIFY(!error.message().isEmpty());
    }
}

void WaveformsTest::emptyOrNegativeDurationsGiveNoPoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("duration");
    // A square of 0 ms is empty, while other kinds at 0 ms divide by zero. Only the square is
    // tried at zero.
    QTest::newRow("square 0 ms") << int(kSquare) << 0;
    const char *const names[] = {"", "square", "sinus", "triangle", "rampup", "rampdown"};
    for (int kind = kSquare; kind <= kRampDown; ++kind)
        QTest::addRow("%s -3 ms", names[kind]) << kind << -3;
}

void WaveformsTest::emptyOrNegativeDurationsGiveNoPoints()
{
    QFETCH(int, kind);
    QFETCH(int, duration);
    QVERIFY(GenerateWave(kind, duration, 118, 200, 100, 50, 0).empty());
    SampleArray full;
    full.fill(255);
    // DrawWavePoints follows the same rule over full-brightness samples.
    QVERIFY(DrawWavePoints(kind, duration, 118, full, full, full).points.empty());
}

void WaveformsTest::drawWaveRedrawsTheSentSinus()
{
    // The ten samples Update sends for the worked example's sinus.
    std::vector<int> red, green, blue;
    for (std::size_t i = 0; i < 10; ++i) {
        red.push_back(kWorkedSinus[i].red);
        green.push_back(kWorkedSinus[i].green);
        blue.push_back(kWorkedSinus[i].blue);
    }
    const DrawnWave wave =
        DrawWavePoints(kSinus, 10, 118, samples(red), samples(green), samples(blue));
    // Each bar is the luminance of the sample sent. The peak 118 is the luminance of (200,100,50),
    // the worked colour.
    QCOMPARE(levelsOf(wave.points), (std::vector<int> {0, 36, 68, 95, 112, 118, 112, 95, 68, 36}));
    // A redrawn sine has one bar per sample, 10 rather than the 11 points GenerateWave gives.
    QCOMPARE(xsOf(wave.points), (std::vector<double> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (std::size_t i = 0; i < 10; ++i)
        QCOMPARE(wave.points[i].color, RGBToColor(red[i], green[i], blue[i]));
    // The lamp colour is taken from samples and comes out as the worked (200,100,50).
    QVERIFY(wave.colorFound);
    QCOMPARE(wave.red, 200);
    QCOMPARE(wave.green, 100);
    QCOMPARE(wave.blue, 50);
}

void WaveformsTest::drawWaveTakesTheLaterOfEquallyBrightSamples_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("maxLevel");
    QTest::addColumn<std::vector<int>>("red");
    QTest::addColumn<std::vector<int>>("green");
    QTest::addColumn<bool>("colorFound");
    QTest::addColumn<int>("foundRed");
    QTest::addColumn<int>("foundGreen");
    // (255, 0, 0) and (0, 75, 0) are both of luminance 54.
    const std::vector<int> redFirst {255, 0}, greenSecond {0, 75};
    const std::vector<int> redSecond {0, 255}, greenFirst {75, 0};
    QTest::newRow("green later") << int(kSinus) << 54 << redFirst << greenSecond << true << 0 << 75;
    QTest::newRow("red later") << int(kRampUp) << 54 << redSecond << greenFirst << true << 255 << 0;
    // For a square, a sample of level M − 1 still counts: 54 at M = 55. At M = 56 it does not, and
    // no colour is found.
    QTest::newRow("square at M - 1 counts")
        << int(kSquare) << 55 << redFirst << greenSecond << true << 0 << 75;
    QTest::newRow("square below M - 1 does not")
        << int(kSquare) << 56 << redFirst << greenSecond << false << 0 << 0;
    QTest::newRow("other kinds ignore M")
        << int(kTriangle) << 56 << redFirst << greenSecond << true << 0 << 75;
    // At M = 0, black samples still yield a colour.
    QTest::newRow("black counts") << int(kRampDown) << 0 << std::vector<int> {0, 0}
                                  << std::vector<int> {0, 0} << true << 0 << 0;
}

void WaveformsTest::drawWaveTakesTheLaterOfEquallyBrightSamples()
{
    QFETCH(int, kind);
    QFETCH(int, maxLevel);
    QFETCH(std::vector<int>, red);
    QFETCH(std::vector<int>, green);
    QFETCH(bool, colorFound);
    QFETCH(int, foundRed);
    QFETCH(int, foundGreen);
    const DrawnWave wave =
        DrawWavePoints(kind, 2, maxLevel, samples(red), samples(green), samples({0, 0}));
    QCOMPARE(int(wave.points.size()), 2);
    // The second bar keeps its sample's colour whether or not that sample is chosen.
    QCOMPARE(wave.points[1].color, RGBToColor(red[1], green[1], 0));
    QCOMPARE(wave.colorFound, colorFound);
    QCOMPARE(wave.red, foundRed);
    QCOMPARE(wave.green, foundGreen);
    QCOMPARE(wave.blue, 0);
}

void WaveformsTest::drawWaveRefusesOverlongPulses()
{
    const SampleArray full {};
    // The limit is 200 samples. At 201 the redraw is refused, and at 200 it draws one bar per
    // sample.
    QVERIFY_THROWS_EXCEPTION(LuxoraError, DrawWavePoints(kSinus, 201, 118, full, full, full));
    QCOMPARE(int(DrawWavePoints(kSinus, 200, 118, full, full, full).points.size()), 200);
}

QTEST_APPLESS_MAIN(WaveformsTest)
#include "tst_waveforms.moc"
