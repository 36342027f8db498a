/*
 * Wraps a serial backend as a packet port. Bytes read from the backend are cut into framed
 * packets, each stamped with its read time, queued, and handed over one at a time through
 * OnPacket, whose handler reads the body with CurrentPacket. Writes go straight to the backend and
 * throw unless every byte is taken. Closing, asked for or caused by the backend losing the port,
 * drops partial frames and queued packets.
 */
#include "link/packet_port.h"

#include "link/serial_backend.h"

#include <QtDebug>

#include <algorithm>

TSdpoSerial::TSdpoSerial(SerialBackend *backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{
    // The backend becomes this object's child, so it is destroyed with the port.
    m_backend->setParent(this);
    connect(m_backend, &SerialBackend::readyRead, this, &TSdpoSerial::readArrived);
    connect(m_backend, &SerialBackend::portLost, this, &TSdpoSerial::portWentAway);
}

TSdpoSerial::~TSdpoSerial()
{
    closePort();
}

bool TSdpoSerial::Active() const
{
    return m_backend->isOpen();
}

void TSdpoSerial::setActive(bool active)
{
    if (active == Active())
        return;
    if (!active) {
        closePort();
        return;
    }
    // Reset before opening, so bytes half-framed earlier cannot join the first packet read on this
    // port.
    m_framer.reset();
    if (!m_backend->open(m_device))
        throw SerialError(tr("Could not open device ") + m_device);
}

void TSdpoSerial::closePort()
{
    m_backend->close();
    m_framer.reset();
    // Packets cut but not yet handed over belong to the port that is gone.
    m_pending.clear();
    m_currentPacket.clear();
}

int TSdpoSerial::SendText(const QByteArray &text)
{
    if (!Active())
        throw SerialWriteError(tr("the port %1 is closed").arg(m_device), 0);
    const qint64 taken = m_backend->write(text);
    // Only a whole write returns. A short or failed one throws with the count taken, clamped at
    // zero when the backend reports -1.
    if (taken == text.size())
        return int(taken);
    const QString reason = m_backend->writeErrorText();
    throw SerialWriteError(tr("writing to %1 failed: %2")
                               .arg(m_device,
                                    !reason.isEmpty() ? reason
                                                      : tr("the port took %1 of %2 bytes")
                                                            .arg(std::max<qint64>(taken, 0))
                                                            .arg(text.size())),
                           int(std::max<qint64>(taken, 0)));
}

QByteArray TSdpoSerial::CurrentPacket() const
{
    if (!Active())
        throw SerialError(tr("ComPort error: can not read from a closed port."));
    return m_currentPacket;
}

bool TSdpoSerial::ClearToSend() const
{
    return Active() && m_backend->clearToSend();
}

QByteArray TSdpoSerial::StartString() const
{
    return m_framer.startString();
}

void TSdpoSerial::setStartString(QByteArrayView marker)
{
    m_framer.setStartString(marker);
}

QByteArray TSdpoSerial::StopString() const
{
    return m_framer.stopString();
}

void TSdpoSerial::setStopString(QByteArrayView marker)
{
    m_framer.setStopString(marker);
}

int TSdpoSerial::PacketSize() const
{
    return m_framer.packetSize();
}

void TSdpoSerial::setPacketSize(int size)
{
    m_framer.setPacketSize(size);
}

static QString commaTextItem(const QString &name)
{
    const bool needsQuotes = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        // A name holding a space or control character, a comma or a quote is quoted with its
        // quotes doubled: my"port becomes "my""port".
        return c.unicode() <= u' ' || c == u',' || c == u'"';
    });
    if (!needsQuotes)
        return name;
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TSdpoSerial::ListSerialPorts() const
{
    QStringList items;
    for (const QString &name : m_backend->availablePorts())
        items.append(commaTextItem(name));
    return items.join(u',');
}

void TSdpoSerial::readArrived()
{
    if (!Active())
        return;
    // Stamped as read, not as handled: a packet may wait while an earlier one is handled.
    const std::chrono::microseconds arrival = m_clock ? m_clock() : std::chrono::microseconds {};
    for (const QByteArray &body : m_framer.feed(m_backend->readAll()))
        m_pending.append(Packet {body, arrival});
    deliverPending();
}

void TSdpoSerial::deliverPending()
{
    // A handler that pumps the event loop (a modal dialog) may bring more bytes; their packets
    // wait in the queue and are handed over here once that handler has returned.
    if (m_delivering)
        return;
    m_delivering = true;
    // The queue is checked on each turn, so packets queued by a nested readArrived during a
    // handler are delivered by this same loop.
    while (!m_pending.isEmpty()) {
        Packet packet = m_pending.dequeue();
        m_currentPacket = std::move(packet.body);
        m_currentArrival = packet.arrival;
        // A throwing handler is only logged. Without the catch, m_delivering would stay true and
        // no later packet would ever be delivered.
        try {
            emit OnPacket(this);
        } catch (const std::exception &error) {
            qWarning("Packet handler failed: %s", error.what());
        } catch (...) {
            qWarning("Packet handler failed");
        }
    }
    m_delivering = false;
}

void TSdpoSerial::portWentAway()
{
    // Closed before the signal, so PortLost handlers see the port inactive and no queued packet
    // left.
    closePort();
    emit PortLost();
}
