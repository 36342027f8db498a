#pragma once

#include "core/base/errors.h"
#include "core/protocol/packet_framer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QQueue>
#include <QString>

class SerialBackend;

// Raised when the port cannot be opened or the packet is asked for on a closed port.
class SerialError : public LuxoraError
{
public:
    using LuxoraError::LuxoraError;
};

// The serial port component: opens the port named by Device, writes texts, and cuts what it
// receives into packets between StartString and StopString, raising OnPacket once per packet
// on the user-interface thread, in order, never re-entrantly.
class TSdpoSerial : public QObject
{
    Q_OBJECT
public:
    enum BaudRateSetting { br_56000 = 56000 };
    enum DataBitsSetting { db8bits = 8 };
    enum ParitySetting { pNone };
    enum StopBitsSetting { sbOne };
    enum FlowControlSetting { fcNone };

    // Takes ownership of the backend.
    explicit TSdpoSerial(SerialBackend *backend, QObject *parent = nullptr);
    ~TSdpoSerial() override;

    QString Device() const { return m_device; }
    void setDevice(const QString &name) { m_device = name; }
    BaudRateSetting BaudRate() const { return br_56000; }
    DataBitsSetting DataBits() const { return db8bits; }
    ParitySetting Parity() const { return pNone; }
    StopBitsSetting StopBits() const { return sbOne; }
    FlowControlSetting FlowControl() const { return fcNone; }

    bool Active() const;
    // Opening a port that cannot be opened throws SerialError("Could not open device " + name).
    void setActive(bool active);

    // Writes the bytes unchanged; lost on a closed port or a failed write. Gives the length.
    int SendText(const QByteArray &text);
    // The body of the packet being delivered; throws SerialError on a closed port.
    QByteArray CurrentPacket() const;
    bool ClearToSend() const;

    QByteArray StartString() const;
    void setStartString(QByteArrayView marker);
    QByteArray StopString() const;
    void setStopString(QByteArrayView marker);
    int PacketSize() const;
    void setPacketSize(int size);

    // Port names as comma text; a name holding a space, comma or double quote is quoted.
    QString ListSerialPorts() const;

    SerialBackend *backend() const { return m_backend; }

signals:
    void OnPacket(QObject *sender);
    // The open port went away; the component has closed it.
    void PortLost();

private:
    void readArrived();
    void deliverPending();
    void closePort();
    void portWentAway();

    SerialBackend *m_backend;
    QString m_device = QStringLiteral("COM1");
    PacketFramer m_framer;
    QQueue<QByteArray> m_pending;
    QByteArray m_currentPacket;
    bool m_delivering = false;
};
