#pragma once

#include <QByteArray>
#include <QList>

// Cuts a byte stream into packets between a start and a stop marker (or of a fixed size).
class PacketFramer
{
public:
    void setStartString(const QByteArray &marker) { m_start = marker; }
    QByteArray startString() const { return m_start; }
    void setStopString(const QByteArray &marker) { m_stop = marker; }
    QByteArray stopString() const { return m_stop; }
    void setPacketSize(int size) { m_packetSize = size; }
    int packetSize() const { return m_packetSize; }

    // Empty buffer, outside a packet.
    void reset();
    // Appends the bytes and gives every packet body that is now complete, in order.
    QList<QByteArray> feed(const QByteArray &bytes);

private:
    QByteArray m_start;
    QByteArray m_stop;
    int m_packetSize = 0;
    QByteArray m_buffer;
    bool m_inPacket = false;
};
