/*
 * Renders PulseChart and FlashLamp into images and checks them pixel by pixel: where bars are
 * placed, where they are cut off, and how their colours differ from the plot behind them, plus how
 * the lamp shows its colour and reports clicks. render grabs a widget, find reduces an image to
 * the columns holding one colour and that colour's highest row, and distance measures how far a
 * pixel changed between two renders. The chart tests assert on these results rather than on whole
 * pictures. Each test builds its own chart with bar series parented to it. Several tests size the
 * chart to 841 by 387 and require more than 700 covered columns, so the plot must span nearly the
 * whole width.
 */
#include "ui/flash_lamp.h"
#include "ui/pulse_chart.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace {
// ColorValue keeps red in the low byte and blue in the high byte, as the lamp test shows when
// 0xA00000 reads back as blue 160. So kRedBar paints Qt::red and kBlueBar paints Qt::blue, the
// exact colours find looks for.
constexpr ColorValue kRedBar = 0x0000FF;
constexpr ColorValue kBlueBar = 0xFF0000;

QImage render(QWidget &widget)
{
    // Converting to RGB32 lets pixelColor be compared exactly against plain QColor values,
    // whatever format the grab returns.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Columns of the image that hold at least one pixel of the colour, and its highest row.
struct Found
{
    int columns = 0;
    int topRow = -1;
};

Found find(const QImage &image, const QColor &color)
{
    Found found;
    // Each column is scanned top down, and the break after the first match counts a column once,
    // so columns counts columns, not pixels.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != color)
                continue;
            ++found.columns;
            // topRow keeps the smallest y across all columns; it stays -1 and columns stays 0 when
            // the colour is absent.
            if (found.topRow < 0 || y < found.topRow)
                found.topRow = y;
            break;
        }
    }
    return found;
}
// The largest difference of one component.
int distance(const QColor &a, const QColor &b)
{
    // For example, (140, 140, 140) against (200, 100, 50) gives max(60, 40, 90) = 90.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}
} // namespace

class PulseChartTest : public QObject
{
    Q_OBJECT
private slots:
    void seriesKeepsItsPointsInOrder();
    void clearingDestroysEverySeries();
    void chartDestroysItsSeries();
    void barsTouchAndFillTheTimeAxis();
    void barsBeyondTheUpperBoundAreNotDrawn();
    void levelsAboveTheTopAreCutAtTheTop();
    void fullLevelSquareShowsAsBarsUnderThePlot();
    void barsOfEveryColourStandOutFromThePlot_data();
    void barsOfEveryColourStandOutFromThePlot();
    void lampShowsItsColourAndReportsEveryRelease_data();
    void lampShowsItsColourAndReportsEveryRelease();
};

// Single appends and a list append add in call order, each point keeping its own colour apart from
// the series colour.
void PulseChartTest::seriesKeepsItsPointsInOrder()
{
    PulseChart chart;
    auto *series = new BarSeries(&chart);
    chart.addSeries(series);
    series->append(0, 10, kRedBar);
    series->append({{1, 20, kBlueBar}, {2, 30, 0x00FF00}});
    QCOMPARE(series->count(), 3);
    QCOMPARE(series->colorOf(0), kRedBar);
    QCOMPARE(series->colorOf(1), kBlueBar);
    QCOMPARE(series->colorOf(2), ColorValue(0x00FF00));
    QCOMPARE(series->points()[2].x, 2.0);
    QCOMPARE(series->points()[2].y, 30.0);
    series->setSeriesColor(kBlueBar);
    QCOMPARE(series->seriesColor(), kBlueBar);
}

void PulseChartTest::clearingDestroysEverySeries()
{
    PulseChart chart;
    // A QPointer turns null when its object is deleted, so these checks prove clearSeries deletes
    // the series rather than only detaching them.
    QPointer<BarSeries> first = new BarSeries(&chart);
    QPointer<BarSeries> second = new BarSeries(&chart);
    chart.addSeries(first);
    chart.addSeries(second);
    QCOMPARE(chart.series().size(), 2);
    chart.clearSeries();
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
    QVERIFY(chart.series().isEmpty());
}

void PulseChartTest::chartDestroysItsSeries()
{
    // Declared outside the block so it outlives the chart that owns the series.
    QPointer<BarSeries> series;
    {
        PulseChart chart;
        series = new BarSeries(&chart);
        chart.addSeries(series);
        series->append(0, 100, kRedBar);
        // The chart paints once with the series before it is destroyed.
        render(chart);
    }
    QVERIFY(series.isNull());
}

void PulseChartTest::barsTouchAndFillTheTimeAxis()
{
    PulseChart chart;
    chart.resize(841, 387);
    auto *series = new BarSeries(&chart);
    chart.addSeries(series);
    for (int i = 0; i < 10; ++i)
        series->append(i, 100, i % 2 == 0 ? kRedBar : kBlueBar);
    const QImage image = render(chart);
    const Found red = find(image, Qt::red);
    const Found blue = find(image, Qt::blue);
    // Ten bars over the whole plot width, no gap between them, equal heights.
    QVERIFY(red.columns > 0);
    // Five red and five blue bars may split the width unevenly by a pixel per bar, so up to five
    // columns of difference are allowed.
    QVERIFY(qAbs(red.columns - blue.columns) <= 5);
    QCOMPARE(red.topRow, blue.topRow);
    int left = -1;
    int right = -1;
    // Two rows below the top, inside both bars rather than on their top edge.
    const int row = red.topRow + 2;
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, row);
        if (pixel != Qt::red && pixel != Qt::blue)
            continue;
        if (left < 0)
            left = x;
        right = x;
    }
    // If the span from the first to the last bar pixel equals the number of coloured columns, no
    // column in between is uncovered, so the bars touch.
    QCOMPARE(right - left + 1, red.columns + blue.columns);
    QVERIFY(red.columns + blue.columns > 700);
}

void PulseChartTest::barsBeyondTheUpperBoundAreNotDrawn()
{
    PulseChart chart;
    chart.resize(400, 300);
    auto *series = new BarSeries(&chart);
    chart.addSeries(series);
    series->append(0, 100, kRedBar);
    series->append(1, 100, kBlueBar);
    // With the upper bound at 1, only the bar at 0 is in range and it fills the width: more than
    // 300 of 400 columns.
    chart.setUpperX(1);
    const QImage image = render(chart);
    QVERIFY(find(image, Qt::red).columns > 300);
    QCOMPARE(find(image, Qt::blue).columns, 0);
}

void PulseChartTest::levelsAboveTheTopAreCutAtTheTop()
{
    PulseChart chart;
    chart.resize(400, 300);
    auto *series = new BarSeries(&chart);
    chart.addSeries(series);
    // Levels 255, 300 and -40, over an axis up to 3.
    series->append(0, 255, kRedBar);
    series->append(1, 300, kBlueBar);
    series->append(2, -40, 0x00FF00);
    chart.setUpperX(3);
    const QImage image = render(chart);
    const Found red = find(image, Qt::red);
    const Found blue = find(image, Qt::blue);
    // The bar beyond the top is still drawn, cut at the top.
    QVERIFY(blue.columns > 0);
    // The highest level leaves room above it; beyond the room a bar is cut at the top.
    QVERIFY(blue.topRow > 0);
    // A larger y is lower on screen, so the 255 bar ends below the cut top of the 300 bar.
    QVERIFY(red.topRow > blue.topRow);
    // A negative level draws nothing.
    QCOMPARE(find(image, Qt::green).columns, 0);
}

void PulseChartTest::fullLevelSquareShowsAsBarsUnderThePlot()
{
    // The demo's FLASH: white at the full level over the whole time axis.
    PulseChart chart;
    chart.resize(841, 387);
    auto *series = new BarSeries(&chart);
    chart.addSeries(series);
    for (int i = 0; i < 10; ++i)
        series->append(i, 255, 0xFFFFFF);
    const QImage image = render(chart);
    const Found white = find(image, Qt::white);
    QVERIFY(white.columns > 700);
    // Above the bars, across the plot, its grey: the bars are seen as bars.
    const QColor plotGrey(0x8C, 0x8C, 0x8C);
    // Four rows above the top of the white bars, where the plot's grey must show.
    const int above = white.topRow - 4;
    int greyColumns = 0;
    for (int x = 0; x < image.width(); ++x)
        greyColumns += image.pixelColor(x, above) == plotGrey ? 1 : 0;
    // The count goes into the failure message.
    QVERIFY2(greyColumns > 700, qPrintable(QString::number(greyColumns)));
}

void PulseChartTest::barsOfEveryColourStandOutFromThePlot_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("fillStandsOut");
    QTest::newRow("white") << QColor(Qt::white) << true;
    QTest::newRow("yellow") << QColor(Qt::yellow) << true;
    QTest::newRow("light yellow") << QColor(255, 255, 160) << true;
    QTest::newRow("black") << QColor(Qt::black) << true;
    // A bar of the plot's own grey is told apart by its outline alone.
    QTest::newRow("the plot's grey") << QColor(0x8C, 0x8C, 0x8C) << false;
}

void PulseChartTest::barsOfEveryColourStandOutFromThePlot()
{
    QFETCH(QColor, color);
    QFETCH(bool, fillStandsOut);
    PulseChart chart;
    chart.resize(841, 387);
    auto *series = new BarSeries(&chart);
    chart.addSeries(series);
    // The empty plot, rendered before any bar, is the baseline each pixel is measured against.
    const QImage plot = render(chart);
    for (int i = 0; i < 10; ++i)
        series->append(i, 64 + 16 * i, RGBToColor(color.red(), color.green(), color.blue()));
    const QImage bars = render(chart);

    // In every column the bars cover, what they changed must be plain to see: their fill, or
    // at least their outline.
    int columns = 0;
    for (int x = 0; x < bars.width(); ++x) {
        int strongest = 0;
        for (int y = 0; y < bars.height(); ++y) {
            const int change = distance(bars.pixelColor(x, y), plot.pixelColor(x, y));
            strongest = std::max(strongest, change);
            // A pixel painted exactly in the bar colour must differ by at least 80 from the plot
            // beneath it. This check is skipped for the grey row, whose fill equals the plot.
            if (fillStandsOut && change > 0 && bars.pixelColor(x, y) == color)
                QVERIFY2(change >= 80, qPrintable(QStringLiteral("fill at %1,%2").arg(x).arg(y)));
        }
        // Columns the bars left untouched are not counted.
        if (strongest == 0)
            continue;
        ++columns;
        QVERIFY2(strongest >= 80, qPrintable(QStringLiteral("column %1").arg(x)));
    }
    QVERIFY(columns > 700);
}

void PulseChartTest::lampShowsItsColourAndReportsEveryRelease_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void PulseChartTest::lampShowsItsColourAndReportsEveryRelease()
{
    QFETCH(Qt::MouseButton, button);
    FlashLamp lamp;
    lamp.resize(36, 36);
    // 0xA00000 reads back as QColor(0, 0, 160), so the high byte is blue.
    lamp.setColorValue(0xA00000);
    QCOMPARE(lamp.color(), QColor(0, 0, 160));
    lamp.setColor(QColor(200, 100, 50));
    QCOMPARE(lamp.colorValue(), RGBToColor(200, 100, 50));
    // The middle of the lamp shows its colour, a little brighter for the light.
    const QColor middle = render(lamp).pixelColor(18, 20);
    QVERIFY(middle.red() > middle.green() && middle.green() > middle.blue());

    // The lamp is shown so the simulated click is delivered to it.
    lamp.show();
    QSignalSpy released(&lamp, &FlashLamp::mouseReleased);
    QTest::mouseClick(&lamp, button);
    // Exactly one signal for each button, whichever button it is.
    QCOMPARE(released.count(), 1);
}

QTEST_MAIN(PulseChartTest)
#include "tst_pulse_chart.moc"
