#include "bench_fixtures.h"

#include "core/protocol/device_commands.h"
#include "core/protocol/packet_framer.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

PacketFramer programFramer()
{
    PacketFramer framer;
    framer.setStartString(kReplyStart);
    framer.setStopString(kFrameStop);
    return framer;
}

// Feeds the bytes in pieces of pieceSize (all at once for 0); gives the packets cut.
qsizetype feedInPieces(PacketFramer &framer, const QByteArray &bytes, qsizetype pieceSize)
{
    const qsizetype step = pieceSize > 0 ? pieceSize : bytes.size();
    qsizetype packets = 0;
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        // Raw views keep the caller's allocations out of the figure: only the framer is timed.
        const QByteArray piece =
            QByteArray::fromRawData(bytes.constData() + at, std::min(step, bytes.size() - at));
        packets += framer.feed(piece).size();
    }
    return packets;
}

// A 20-pulse listing (~55 kB), as the device sends it after "$D%".
void BM_FramingListing(benchmark::State &state)
{
    static const QByteArray stream = BenchListingStream(20);
    const qsizetype pieceSize = state.range(0);
    for (auto _ : state) {
        PacketFramer framer = programFramer();
        const qsizetype packets = feedInPieces(framer, stream, pieceSize);
        if (packets != 21) {
            state.SkipWithError("the listing did not come out as 21 packets");
            break;
        }
        benchmark::DoNotOptimize(packets);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_FramingListing)->ArgName("piece")->Arg(0)->Arg(64)->Arg(1);

// A body that never ends, one byte at a time: the cost per byte must not grow with its length.
void BM_FramingOpenBody(benchmark::State &state)
{
    const QByteArray stream = kReplyStart.toByteArray() + QByteArray(state.range(0), 'x');
    for (auto _ : state) {
        PacketFramer framer = programFramer();
        benchmark::DoNotOptimize(feedInPieces(framer, stream, 1));
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_FramingOpenBody)->ArgName("bytes")->Arg(256 << 10)->Arg(1 << 20);

} // namespace
