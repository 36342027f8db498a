#pragma once

#include "link/port_trouble.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

// The port under the serial component: the real one over QSerialPort, an in-memory one for
// tests. Settings are the device's line settings (core/protocol/line_settings.h).
class SerialBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QStringList availablePorts() const = 0;
    // Whether a port of that name exists now, listed by the system or not; looked at without
    // opening it.
    virtual bool isPresent(const QString &name) const = 0;
    // Opens the named port; on failure returns false and leaves the backend closed.
    virtual bool open(const QString &name) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Bytes the port took, or -1.
    virtual qint64 write(const QByteArray &bytes) = 0;
    // Why the last write failed, in the system's words; empty when it cannot tell.
    virtual QString writeErrorText() const { return QString(); }
    // Everything that has arrived since the last call, without waiting.
    virtual QByteArray readAll() = 0;
    // CTS on, or a port that cannot report its modem lines.
    virtual bool clearToSend() const = 0;
    // Why the named port could not be opened the last time it was tried.
    [[nodiscard]] virtual PortTrouble openTrouble(const QString &name) const
    {
        Q_UNUSED(name)
        return {};
    }

signals:
    void readyRead();
    // The open port went away (device unplugged).
    void portLost();
};
