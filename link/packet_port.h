#pragma once

#include "core/base/errors.h"
#include "core/protocol/line_settings.h"
#include "core/protocol/packet_framer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QQueue>
#include <QString>
#include <chrono>
#include <functional>

class SerialBackend;

// Raised when the port cannot be opened or the packet is asked for on a closed port.
class SerialError : public LuxoraError
{
public:
    using LuxoraError::LuxoraError;
};

// A write the port did not take whole.
class SerialWriteError : public SerialError
{
public:
    SerialWriteError(const QString &message, int taken)
        : SerialError(message)
        , m_taken(taken)
    {
    }
    // How many of the bytes the port took before it failed.
    int taken() const { return m_taken; }

private:
    int m_taken;
};

// The serial port component: opens the port named by Device, writes texts, and cuts what it
// receives into packets between StartString and StopString, raising OnPacket once per packet
// on the user-interface thread, in order, never re-entrantly.
class TSdpoSerial : public QObject
{
    Q_OBJECT
public:
    enum BaudRateSetting { br_56000 = kLineBitsPerSecond };
    enum DataBitsSetting { db8bits = kLineDataBits };
    enum ParitySetting { pNone };
    enum StopBitsSetting { sbOne };
    enum FlowControlSetting { fcNone };

    using Clock = std::function<std::chrono::microseconds()>;

    // Takes ownership of the backend.
    explicit TSdpoSerial(SerialBackend *backend, QObject *parent = nullptr);
    // Where packets are stamped with the moment their bytes were read; none stamps 0.
    void setClock(Clock clock) { m_clock = std::move(clock); }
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

    // Writes the bytes unchanged and gives how many the port took; throws SerialError with the
    // system's reason when the port is closed or takes fewer.
    int SendText(const QByteArray &text);
    // The body of the packet being delivered; throws SerialError on a closed port.
    QByteArray CurrentPacket() const;
    // When the bytes that ended the packet being delivered were read from the port.
    std::chrono::microseconds CurrentPacketArrival() const { return m_currentArrival; }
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
    struct Packet
    {
        QByteArray body;
        std::chrono::microseconds arrival;
    };

    PacketFramer m_framer;
    Clock m_clock;
    QQueue<Packet> m_pending;
    QByteArray m_currentPacket;
    std::chrono::microseconds m_currentArrival {};
    bool m_delivering = false;
};
