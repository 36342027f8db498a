#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <string>

// Cuts a byte stream into packets between a start and a stop marker (or of a fixed size).
class PacketFramer
{
public:
    void setStartString(QByteArrayView marker) { m_start = marker.toByteArray(); }
    QByteArray startString() const { return m_start; }
    void setStopString(QByteArrayView marker);
    QByteArray stopString() const { return m_stop; }
    void setPacketSize(int size) { m_packetSize = size; }
    int packetSize() const { return m_packetSize; }

    // Empty buffer, outside a packet.
    void reset();
    // Appends the bytes and gives every packet body that is now complete, in order.
    QList<QByteArray> feed(const QByteArray &bytes);

private:
    bool enterPacket();
    bool cutPacket(QList<QByteArray> &packets);
    qsizetype pending() const { return qsizetype(m_buffer.size()) - m_offset; }
    void compact();

    QByteArray m_start;
    QByteArray m_stop;
    int m_packetSize = 0;
    // Bytes before m_offset are consumed; they are dropped in bulk to keep feeding linear.
    std::string m_buffer;
    qsizetype m_offset = 0;
    // The stop marker cannot begin before this index: earlier bytes were already searched.
    qsizetype m_searchFrom = 0;
    bool m_inPacket = false;
};
