// The framer fed in random pieces with random markers must give the same packets as the
// whole stream fed at once, each a slice of the input.
#include "core/protocol/packet_framer.h"

#include <cstdint>
#include <cstdlib>

namespace {
QList<QByteArray> framed(const QByteArray &start, const QByteArray &stop, int size,
                         const QByteArray &stream, const QList<int> &cuts)
{
    PacketFramer framer;
    framer.setStartString(start);
    framer.setStopString(stop);
    framer.setPacketSize(size);
    QList<QByteArray> packets;
    int from = 0;
    for (int cut : cuts) {
        packets += framer.feed(stream.mid(from, cut - from));
        from = cut;
    }
    packets += framer.feed(stream.mid(from));
    return packets;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes 0 to 3 choose the settings, 4 to 7 hold the markers' characters.
    if (size < 8)
        return 0;
    const char *markers = reinterpret_cast<const char *>(data + 4);
    const QByteArray start(markers, data[0] % 3);
    const QByteArray stop(markers + 2, data[1] % 3);
    const int packetSize = data[2] % 8 == 0 ? data[3] % 5 : 0;
    const QByteArray stream = QByteArray(reinterpret_cast<const char *>(data), int(size));

    QList<int> cuts;
    for (size_t i = 8; i < size; i += 1 + data[i] % 17)
        cuts << int(i);
    const QList<QByteArray> whole = framed(start, stop, packetSize, stream, {});
    const QList<QByteArray> pieces = framed(start, stop, packetSize, stream, cuts);
    if (whole != pieces)
        abort();
    for (const QByteArray &packet : whole) {
        if (!stream.contains(packet))
            abort();
        if (packetSize == 0 && !stop.isEmpty() && packet.contains(stop))
            abort();
    }
    return 0;
}
