#include "core/protocol/packet_framer.h"

#include <algorithm>
#include <cstring>

namespace {
// First occurrence of marker in buffer from index from, or -1. A one-byte marker, the
// program's case, is looked for directly: the framer runs once per read, often over a few new
// bytes, where memchr's setup costs more than the search.
qsizetype find(const std::string &buffer, const QByteArray &marker, qsizetype from)
{
    const qsizetype size = qsizetype(buffer.size());
    if (from >= size)
        return -1;
    if (marker.size() != 1) {
        const std::size_t found =
            buffer.find(marker.constData(), std::size_t(from), std::size_t(marker.size()));
        return found == std::string::npos ? -1 : qsizetype(found);
    }
    const char *begin = buffer.data();
    const char wanted = marker.front();
    constexpr qsizetype kShortSearch = 16;
    if (size - from < kShortSearch) {
        for (qsizetype i = from; i < size; ++i) {
            if (begin[i] == wanted)
                return i;
        }
        return -1;
    }
    const void *found = std::memchr(begin + from, wanted, std::size_t(size - from));
    return found ? static_cast<const char *>(found) - begin : -1;
}

QByteArray slice(const std::string &buffer, qsizetype from, qsizetype length)
{
    return QByteArray(buffer.data() + from, length);
}
} // namespace

void PacketFramer::setStopString(QByteArrayView marker)
{
    m_stop = marker.toByteArray();
    m_searchFrom = m_offset;
}

void PacketFramer::reset()
{
    m_buffer.clear();
    m_offset = 0;
    m_searchFrom = 0;
    m_inPacket = false;
}

QList<QByteArray> PacketFramer::feed(const QByteArray &bytes)
{
    m_buffer.append(bytes.constData(), std::size_t(bytes.size()));
    QList<QByteArray> packets;
    while ((m_inPacket || enterPacket()) && cutPacket(packets)) { }
    compact();
    return packets;
}

bool PacketFramer::enterPacket()
{
    if (m_start.isEmpty()) {
        // Without a start marker the stream itself is the packet, given something ends it.
        if (m_stop.isEmpty() && m_packetSize <= 0) {
            m_offset = qsizetype(m_buffer.size());
            return false;
        }
        m_inPacket = true;
        m_searchFrom = m_offset;
        return true;
    }
    const qsizetype found = find(m_buffer, m_start, m_offset);
    if (found < 0) {
        // Bytes outside a packet are dropped, except a tail that may begin a marker split
        // across two reads.
        m_offset = std::max(m_offset, qsizetype(m_buffer.size()) - (m_start.size() - 1));
        return false;
    }
    m_offset = found + m_start.size();
    m_searchFrom = m_offset;
    m_inPacket = true;
    return true;
}

bool PacketFramer::cutPacket(QList<QByteArray> &packets)
{
    if (pending() == 0)
        return false;
    if (m_packetSize > 0) {
        if (pending() < m_packetSize)
            return false;
        packets.append(slice(m_buffer, m_offset, m_packetSize));
        m_offset += m_packetSize;
        m_inPacket = false;
        return true;
    }
    if (m_stop.isEmpty())
        return false;
    const qsizetype found = find(m_buffer, m_stop, std::max(m_offset, m_searchFrom));
    if (found < 0) {
        m_searchFrom = std::max(m_offset, qsizetype(m_buffer.size()) - (m_stop.size() - 1));
        return false;
    }
    packets.append(slice(m_buffer, m_offset, found - m_offset));
    m_offset = found + m_stop.size();
    m_inPacket = false;
    return true;
}

void PacketFramer::compact()
{
    // Moving the rest only once it is no longer than what was consumed keeps the cost linear.
    if (m_offset == 0 || pending() > m_offset)
        return;
    m_buffer.erase(0, std::size_t(m_offset));
    m_searchFrom = std::max<qsizetype>(0, m_searchFrom - m_offset);
    m_offset = 0;
}
