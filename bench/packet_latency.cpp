/*
 * Measures how long a frame written to a pseudo-terminal takes to reach the serial component's
 * OnPacket signal. A writer thread sends the frame again and again, each time waiting until the
 * previous one was handled. Meanwhile the main thread's event loop receives the bytes and stamps
 * each packet. The two lists of stamps are then paired by position.
 */
#include "packet_latency.h"

#include "bench_fixtures.h"
#include "bench_stats.h"

#include "core/protocol/device_commands.h"
#include "core/protocol/gps_status.h"
#include "core/pulse/waveforms.h"
#include "link/packet_port.h"
#include "link/qt_serial_backend.h"
#include "pty_device.h"

#include <QEventLoop>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Latencies
{
    std::vector<double> ms;
    int lost = 0;
};

// Writes the reply `packets` times from a thread of its own, 1 to 5 ms apart, each after the
// previous one was handled, and times each from its write to its OnPacket.
Latencies measure(const QByteArray &reply, int packets)
{
    Latencies result;
    PtyDevice device;
    TSdpoSerial serial(new QtSerialBackend);
    serial.setDevice(device.slaveName());
    try {
        // If the port cannot open, every packet counts as lost and the row fails.
        serial.setActive(true);
    } catch (const SerialError &error) {
        std::fprintf(stderr, "latency: %s\n", qPrintable(error.message()));
        result.lost = packets;
        return result;
    }
    serial.setStartString(kReplyStart);
    serial.setStopString(kFrameStop);

    // written is sized up front because the writer thread fills it by index, while handled grows
    // only on the main thread.
    std::vector<Clock::time_point> written(static_cast<std::size_t>(packets));
    std::vector<Clock::time_point> handled;
    handled.reserve(std::size_t(packets));
    std::atomic<int> handledCount {0};
    // This runs on the main thread inside the event loop; handledCount is atomic because the
    // writer thread polls it.
    QObject::connect(&serial, &TSdpoSerial::OnPacket, &serial, [&] {
        handled.push_back(Clock::now());
        ++handledCount;
    });

    QEventLoop loop;
    std::thread writer([&] {
        // A fixed seed gives the same pauses on every run.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> pauseUs(1000, 5000);
        for (int i = 0; i < packets; ++i) {
            // Stamped before the write: the figure is an upper bound, never below zero.
            written[std::size_t(i)] = Clock::now();
            if (!device.send(reply))
                break;
            // Waits up to 1 s for this packet to be handled, then moves on either way.
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
            while (handledCount.load() <= i && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
        }
        // The quit is queued to the loop's thread, because the loop runs on the main thread, not
        // on this one.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    writer.join();

    // The i-th handled packet is timed against the i-th write; each write left without a handled
    // stamp counts as lost.
    const std::size_t count = std::min(handled.size(), written.size());
    for (std::size_t i = 0; i < count; ++i)
        result.ms.push_back(
            std::chrono::duration<double, std::milli>(handled[i] - written[i]).count());
    result.lost = packets - int(count);
    return result;
}

void report(const QString &what, const Latencies &latencies)
{
    const double median = Median(latencies.ms);
    const double worst = Worst(latencies.ms);
    std::fprintf(stderr, "latency %s: %zu packets, %d lost, median %.3f ms, worst %.3f ms\n",
                 qPrintable(what), latencies.ms.size(), latencies.lost, median, worst);
    // The row passes only with no packet lost, a median under 2 ms and a worst under 20 ms.
    PrintRow(QStringLiteral("5 packet latency, %1").arg(what),
             QStringLiteral("%1 ms (worst %2 ms)").arg(median, 0, 'f', 3).arg(worst, 0, 'f', 2),
             QStringLiteral("< 2 ms, worst < 20 ms"),
             latencies.lost == 0 && median < 2 && worst < 20);
}

} // namespace

void MeasurePacketLatency(int packets)
{
    // Times a short GPS status reply and a full pulse-text frame in the same way.
    const QByteArray gps = ReplyFrame(GpsStatusReply(GpsState::Received));
    report(QStringLiteral("GPS status \"%1\"").arg(QString::fromLatin1(gps)),
           measure(gps, packets));
    report(QStringLiteral("200 ms pulse text"),
           measure(ReplyFrame(BenchPulseText("P01", kSinus, kMaxPulseDuration)), packets));
}
