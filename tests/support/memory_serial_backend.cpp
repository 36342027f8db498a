/*
 * An in-memory SerialBackend: a set of named ports, each with its own flags for failing, its
 * trouble, CTS off and unplugged, and at most one port open at a time. Tests push incoming bytes
 * with inject, and the link takes them with readAll. Writes go into a per-port buffer, are logged
 * as events and are announced by wrote. m_open and m_openPort change together in open and close,
 * and both calls clear m_incoming so that bytes never carry over from one opening to the next.
 */
#include "memory_serial_backend.h"

#include <utility>

void MemorySerialBackend::setPorts(const QStringList &names)
{
    m_ports = names;
}

QStringList MemorySerialBackend::availablePorts() const
{
    QStringList present;
    for (const QString &name : m_ports) {
        if (isPresent(name))
            present << name;
    }
    return present;
}

bool MemorySerialBackend::isPresent(const QString &name) const
{
    // Presence depends only on unplugging, not on setPorts, so an unlisted name counts as present.
    return !m_unplugged.contains(name);
}

void MemorySerialBackend::setOpenFails(const QString &name, bool fails)
{
    if (fails)
        m_failing.insert(name);
    else
        m_failing.remove(name);
    // Dropping the stored reason makes openTrouble give a default PortTrouble for this name again.
    m_troubles.remove(name);
}

void MemorySerialBackend::setOpenFails(const QString &name, const PortTrouble &why)
{
    m_failing.insert(name);
    m_troubles.insert(name, why);
}

PortTrouble MemorySerialBackend::openTrouble(const QString &name) const
{
    // Names with no stored reason get a default-constructed PortTrouble.
    return m_troubles.value(name);
}

void MemorySerialBackend::setClearToSend(const QString &name, bool on)
{
    if (on)
        m_ctsOff.remove(name);
    else
        m_ctsOff.insert(name);
}

bool MemorySerialBackend::open(const QString &name)
{
    // A second open fails even for the port already open, and it is logged like any other failure.
    if (m_open || m_failing.contains(name) || !isPresent(name)) {
        m_events.append(QStringLiteral("open-failed ") + name);
        return false;
    }
    m_open = true;
    m_openPort = name;
    m_incoming.clear();
    m_events.append(QStringLiteral("open ") + name);
    return true;
}

void MemorySerialBackend::close()
{
    if (!m_open)
        return;
    m_events.append(QStringLiteral("close ") + m_openPort);
    m_open = false;
    m_openPort.clear();
    // Bytes injected but not yet read are discarded here.
    m_incoming.clear();
}

bool MemorySerialBackend::isOpen() const
{
    return m_open;
}

qint64 MemorySerialBackend::write(const QByteArray &bytes)
{
    // A failed write leaves no event, no buffered bytes and no wrote signal.
    if (!m_open || m_writeFails)
        return -1;
    m_written[m_openPort].append(bytes);
    m_events.append(QStringLiteral("write ") + m_openPort + u' ' + QString::fromLatin1(bytes));
    emit wrote(m_openPort, bytes);
    return bytes.size();
}

QByteArray MemorySerialBackend::readAll()
{
    // Hands over and empties the buffer: two injects with no read in between come back joined in
    // one call, and a second readAll gives nothing.
    return std::exchange(m_incoming, {});
}

bool MemorySerialBackend::clearToSend() const
{
    return m_open && !m_ctsOff.contains(m_openPort);
}

QString MemorySerialBackend::openPort() const
{
    return m_openPort;
}

QByteArray MemorySerialBackend::written(const QString &name) const
{
    return m_written.value(name);
}

QByteArray MemorySerialBackend::takeWritten(const QString &name)
{
    // Removes the entry, so written(name) starts empty again afterwards.
    return m_written.take(name);
}

QStringList MemorySerialBackend::events() const
{
    return m_events;
}

void MemorySerialBackend::clearEvents()
{
    m_events.clear();
}

void MemorySerialBackend::inject(const QByteArray &bytes)
{
    // With no port open, the bytes are lost rather than queued.
    if (!m_open)
        return;
    m_incoming.append(bytes);
    emit readyRead();
}

void MemorySerialBackend::unplug(const QString &name)
{
    m_unplugged.insert(name);
    // The port stays open; writes to it still succeed unless setWriteFails was set.
    if (m_open && name == m_openPort)
        emit portLost();
}

void MemorySerialBackend::plugIn(const QString &name)
{
    // Only makes the port listable and openable again; it neither reopens it nor emits anything.
    m_unplugged.remove(name);
}

QString MemorySerialBackend::writeErrorText() const
{
    return m_writeFails ? QStringLiteral("Input/output error") : QString();
}
