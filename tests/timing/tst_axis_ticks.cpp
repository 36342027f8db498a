// Round ticks for the timing chart: 1, 2 or 5 times a power of ten, whole frame numbers, and a
// sensible empty chart.
#include "windows/timing/axis_ticks.h"
#include "windows/timing/timing_chart.h"

#include <QTest>
#include <QValueAxis>
#include <cmath>

// Checks RoundTicks on a table of spans, and checks the frame axis of a TimingChart that holds no
// data.
class AxisTicksTest : public QObject
{
    Q_OBJECT
private slots:
    void ticksAreRound_data();
    void ticksAreRound();
    void theEmptyChartCountsWholeFrames();
};

void AxisTicksTest::ticksAreRound_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    // Each expected step is the smallest 1, 2 or 5 times a power of ten at or above span/8:
    // 5641.9/8 ≈ 705 gives 1000, 2474/8 ≈ 309 gives 500, and 0.37/8 ≈ 0.046 gives 0.05.
    QTest::newRow("a signal of 5641.9") << 5641.9 << false << 1000.0 << 0;
    QTest::newRow("2474 frames") << 2474.0 << true << 500.0 << 0;
    QTest::newRow("a small signal") << 0.37 << false << 0.05 << 2;
    // Whole frames: 1/8 would round to 0.2, but the step stays at 1.
    QTest::newRow("one frame: no tick between frames") << 1.0 << true << 1.0 << 0;
    QTest::newRow("three frames") << 3.0 << true << 1.0 << 0;
    QTest::newRow("span 1 of a signal") << 1.0 << false << 0.2 << 1;
    // 80/8 is exactly 10, and the step stays 10 rather than going up to 20.
    QTest::newRow("80 exactly") << 80.0 << false << 10.0 << 0;
    // An empty span still gets a nonzero step.
    QTest::newRow("nothing to span") << 0.0 << false << 0.2 << 1;
    QTest::newRow("not a number") << std::nan("") << true << 1.0 << 0;
}

void AxisTicksTest::ticksAreRound()
{
    QFETCH(double, span);
    QFETCH(bool, whole);
    QFETCH(double, step);
    QFETCH(int, decimals);
    // Every row asks with 8, so the table is about the span and whole flags alone.
    const AxisTicks ticks = RoundTicks(span, 8, whole);
    QCOMPARE(ticks.step, step);
    QCOMPARE(ticks.decimals, decimals);
}

void AxisTicksTest::theEmptyChartCountsWholeFrames()
{
    TimingChart chart;
    chart.resize(400, 300);
    // Drawn, with its ticks: an axis without a step would never finish.
    QVERIFY(!chart.grab().isNull());
    const auto axes = chart.chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    const auto *frames = qobject_cast<QValueAxis *>(axes.first());
    QCOMPARE(frames->tickType(), QValueAxis::TicksDynamic);
    // The interval is a whole number of frames, at least one, labelled without decimals, and the
    // range holds at least two of them.
    QCOMPARE(frames->tickInterval(), std::round(frames->tickInterval()));
    QVERIFY(frames->tickInterval() >= 1);
    QCOMPARE(frames->labelFormat(), QStringLiteral("%.0f"));
    QVERIFY(frames->max() - frames->min() >= 2 * frames->tickInterval());
}

QTEST_MAIN(AxisTicksTest)
#include "tst_axis_ticks.moc"
