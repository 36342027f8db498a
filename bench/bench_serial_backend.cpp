/*
 * Passes each write on to the Qt serial backend, then gives the same bytes to the listener,
 * whatever the write returned.
 */
#include "bench_serial_backend.h"

BenchSerialBackend::BenchSerialBackend(WriteListener listener, QObject *parent)
    : QtSerialBackend(parent)
    , m_listener(std::move(listener))
{
    setSystemPortsListed(false);
}

qint64 BenchSerialBackend::write(const QByteArray &bytes)
{
    const qint64 written = QtSerialBackend::write(bytes);
    m_listener(bytes);
    return written;
}
