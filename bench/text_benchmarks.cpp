/*
 * Google Benchmark cases that compose and parse the pulse and event texts, each on a fixed input
 * built once before its timed loop. DoNotOptimize keeps each result live, so the compiler cannot
 * drop the timed call.
 */
#include "bench_fixtures.h"

#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <QDate>
#include <QTime>
#include <benchmark/benchmark.h>

namespace {

void BM_ComposePulseText(benchmark::State &state)
{
    // The bars are the colours of a full-length sine wave's points, built outside the loop so that
    // only ComposePulseText is timed.
    const int maxLevel = Luminance(255, 128, 0);
    std::vector<ColorValue> bars;
    for (const ChartPoint &point :
         GenerateWave(kSinus, kMaxPulseDuration, maxLevel, 255, 128, 0, RGBToColor(255, 128, 0)))
        bars.push_back(point.color);
    const QByteArray duration = QByteArray::number(kMaxPulseDuration);
    const QByteArray level = QByteArray::number(maxLevel);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ComposePulseText("P01", duration, level, kSinus, RGBToColor(255, 128, 0), bars));
}
BENCHMARK(BM_ComposePulseText);

void BM_ParsePulseText(benchmark::State &state)
{
    const QByteArray text = BenchPulseText("P01", kSinus, kMaxPulseDuration);
    PulseReading reading;
    for (auto _ : state) {
        ParsePulseText(text, reading);
        benchmark::DoNotOptimize(reading);
    }
    // After timing, checks that the text read back to the duration it was built with; otherwise
    // the run is marked as an error instead of reporting a time.
    if (reading.duration != kMaxPulseDuration)
        state.SkipWithError("the pulse text did not read back");
}
BENCHMARK(BM_ParsePulseText);

void BM_ComposeEventText(benchmark::State &state)
{
    const QDate date(2013, 2, 18);
    const QTime time(16, 38, 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeEventText("SEQ1", date, time, "P01", "10", "0"));
}
BENCHMARK(BM_ComposeEventText);

void BM_ParseEventText(benchmark::State &state)
{
    const QByteArray text = BenchEventText("SEQ1", "P01");
    for (auto _ : state) {
        // A fresh reading each pass, unlike the pulse case which reuses one, so its construction
        // is timed as well.
        EventReading reading;
        ParseEventText(text, reading);
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_ParseEventText);

} // namespace
