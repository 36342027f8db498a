#include "line_settings.h"
#include "link/SdpoSerial.h"
#include "link/device_link.h"
#include "link/qt_serial_backend.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// The master side of a pseudo-terminal, standing in for the device on the slave side.
class PseudoTerminal
{
public:
    PseudoTerminal()
        : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        termios raw {};
        if (tcgetattr(m_master, &raw) != 0)
            return;
        cfmakeraw(&raw);
        if (tcsetattr(m_master, TCSANOW, &raw) != 0)
            return;
        m_slaveName = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~PseudoTerminal() { closeMaster(); }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    QString slaveName() const { return m_slaveName; }
    int master() const { return m_master; }

    bool send(const QByteArray &bytes)
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Everything the slave side has written so far.
    QByteArray received()
    {
        char chunk[256];
        ssize_t count;
        while ((count = ::read(m_master, chunk, sizeof chunk)) > 0)
            m_received.append(chunk, count);
        return m_received;
    }

    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master;
    QString m_slaveName;
    QByteArray m_received;
};

class SerialPtyTest : public QObject
{
    Q_OBJECT
private slots:
    void exchangesPacketsWithADeviceOnAPseudoTerminal();
    void portIsOpenedWithTheDeviceLineSettings();
    void hungUpDeviceClosesThePortOnce();
    void portThatDoesNotExistFailsToOpen();
};

void SerialPtyTest::exchangesPacketsWithADeviceOnAPseudoTerminal()
{
    PseudoTerminal device;
    QVERIFY(!device.slaveName().isEmpty());

    TSdpoSerial serial(new QtSerialBackend);
    serial.setDevice(device.slaveName());
    serial.setStartString("#");
    serial.setStopString("%");
    QList<QByteArray> packets;
    connect(&serial, &TSdpoSerial::OnPacket, &serial,
            [&] { packets.append(serial.CurrentPacket()); });

    serial.setActive(true);
    QVERIFY(serial.Active());
    QVERIFY(serial.ClearToSend());

    QVERIFY(device.send("xx#AB%"));
    QTRY_COMPARE(packets, QList<QByteArray> {"AB"});

    QCOMPARE(serial.SendText("$D%"), 3);
    QTRY_COMPARE(device.received(), QByteArray("$D%"));

    QVERIFY(device.send(QByteArray("#\x01\xff\0z", 5)));
    QVERIFY(device.send("%"));
    QTRY_COMPARE(packets, (QList<QByteArray> {"AB", QByteArray("\x01\xff\0z", 4)}));

    serial.setActive(false);
    QVERIFY(!serial.Active());
    QVERIFY(!serial.ClearToSend());
}

void SerialPtyTest::portIsOpenedWithTheDeviceLineSettings()
{
    PseudoTerminal device;
    QVERIFY(!device.slaveName().isEmpty());
    // Opened as the search opens it, to probe it.
    auto *backend = new QtSerialBackend;
    backend->setSystemPortsListed(false);
    DeviceLink link(backend, {device.slaveName()});
    link.start();
    link.Timer_ConnexionTimer();
    QVERIFY(link.SdpoSerial()->Active());
    QTRY_COMPARE(device.received(), QByteArray("$#%"));

    const std::optional<LineSettings> line = ReadLineSettings(device.master());
    QVERIFY(line);
    QCOMPARE(line->outputSpeed, 56000u);
    QCOMPARE(line->inputSpeed, 56000u);
    QCOMPARE(line->dataBits, 8);
    QVERIFY(!line->parity);
    QCOMPARE(line->stopBits, 1);
    QVERIFY(!line->hardwareFlowControl);
    QVERIFY(!line->softwareFlowControl);
}

void SerialPtyTest::hungUpDeviceClosesThePortOnce()
{
    PseudoTerminal device;
    QVERIFY(!device.slaveName().isEmpty());
    TSdpoSerial serial(new QtSerialBackend);
    serial.setDevice(device.slaveName());
    serial.setActive(true);
    QSignalSpy lost(&serial, &TSdpoSerial::PortLost);

    device.closeMaster();
    QVERIFY(lost.wait());
    QVERIFY(!serial.Active());
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
}

void SerialPtyTest::portThatDoesNotExistFailsToOpen()
{
    TSdpoSerial serial(new QtSerialBackend);
    serial.setDevice("/dev/luxora-no-such-port");
    try {
        serial.setActive(true);
        QFAIL("opened a port that does not exist");
    } catch (const SerialError &error) {
        QCOMPARE(error.message(), QStringLiteral("Could not open device /dev/luxora-no-such-port"));
    }
    QVERIFY(!serial.Active());
}

QTEST_GUILESS_MAIN(SerialPtyTest)
#include "tst_serial_pty.moc"
