#pragma once

#include "device/serial_backend.h"

class QSerialPort;

// The real port, over QSerialPort.
class QtSerialBackend : public SerialBackend
{
    Q_OBJECT
public:
    explicit QtSerialBackend(QObject *parent = nullptr);

    QStringList availablePorts() const override;
    bool open(const QString &name) override;
    void close() override;
    bool isOpen() const override;
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    bool clearToSend() const override;

private:
    void errorOccurred(int error);

    QSerialPort *m_port;
    // Tells a late report of a lost port from the port opened after it.
    quint64 m_openCount = 0;
};
