/*
 * Google Benchmark cases for the waveform generator and the pulse chart. One case times generation
 * alone for each kind. One repaints a fixed sinus series into an offscreen image. One rebuilds the
 * series and repaints it each time.
 */
#include "core/pulse/waveforms.h"
#include "ui/pulse_chart.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRed = 255;
constexpr int kGreen = 128;
constexpr int kBlue = 0;

std::vector<ChartPoint> generate(int kind)
{
    return GenerateWave(kind, kMaxPulseDuration, Luminance(kRed, kGreen, kBlue), kRed, kGreen,
                        kBlue, RGBToColor(kRed, kGreen, kBlue));
}

// The pulse design window's chart, at its size, holding one series of bars.
struct ChartFixture
{
    // The image and the chart have the same 841 by 387 size, so the render fills the image; the
    // x-axis reaches the longest pulse.
    ChartFixture()
        : image(841, 387, QImage::Format_RGB32)
    {
        chart.resize(841, 387);
        chart.setUpperX(kMaxPulseDuration);
    }
    void show(const std::vector<ChartPoint> &points)
    {
        chart.clearSeries();
        auto *series = new BarSeries(&chart);
        series->append(points);
        chart.addSeries(series);
    }
    void repaint() { chart.render(&image); }

    PulseChart chart;
    QImage image;
};

void BM_Generator(benchmark::State &state)
{
    const int kind = int(state.range(0));
    // DoNotOptimize keeps the returned vector from being discarded as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(generate(kind));
}
// DenseRange runs one case for each kind from kSquare to kRampDown, both included.
BENCHMARK(BM_Generator)->ArgName("kind")->DenseRange(kSquare, kRampDown);

void BM_ChartRepaint(benchmark::State &state)
{
    ChartFixture fixture;
    // The series is built once, outside the loop, so only rendering is timed.
    fixture.show(generate(kSinus));
    for (auto _ : state)
        fixture.repaint();
}
BENCHMARK(BM_ChartRepaint);

// What a waveform button costs: the generator, the series rebuilt, one repaint.
void BM_GeneratorAndRepaint(benchmark::State &state)
{
    const int kind = int(state.range(0));
    ChartFixture fixture;
    for (auto _ : state) {
        fixture.show(generate(kind));
        fixture.repaint();
    }
}
BENCHMARK(BM_GeneratorAndRepaint)->ArgName("kind")->DenseRange(kSquare, kRampDown);

} // namespace
