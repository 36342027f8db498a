#include "bench_fixtures.h"

#include "core/protocol/device_commands.h"
#include "core/pulse/waveforms.h"
#include "link/traffic/traffic_log.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// What recording a packet costs the user-interface thread: the bytes stamped and queued. The
// queue goes to the writer's thread at most every 50 ms, once for all its records; here once,
// after the timed loop, with the lines made and written there.
void BM_TrafficLogRecord(benchmark::State &state)
{
    const QByteArray bytes = state.range(0) == 0
        ? CommandFrame(kGpsRequestBody)
        : ReplyFrame(BenchPulseText("P01", kSinus, kMaxPulseDuration));
    QTemporaryDir folder;
    TrafficLog log(folder.path());
    for (auto _ : state)
        log.record(TrafficDirection::Received, bytes);
    log.flush();
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
// Bounded: every record is kept until the flush and then reaches the disk.
BENCHMARK(BM_TrafficLogRecord)->ArgName("pulse")->Arg(0)->Arg(1)->Iterations(20000);

} // namespace
