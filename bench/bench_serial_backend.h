#pragma once

#include "link/qt_serial_backend.h"

#include <functional>

// The real port backend, minus the system's ports (only the ports given by name are tried),
// telling a listener about every text written.
class BenchSerialBackend : public QtSerialBackend
{
public:
    using WriteListener = std::function<void(const QByteArray &bytes)>;

    explicit BenchSerialBackend(WriteListener listener, QObject *parent = nullptr);

    qint64 write(const QByteArray &bytes) override;

private:
    WriteListener m_listener;
};
