/*
 * Checks TSdpoSerial and DeviceLink on QtSerialBackend against PtyDevice, a pseudo-terminal whose
 * slave side is opened as the serial port while the test writes and reads the master side as the
 * device. Bytes cross the terminal asynchronously, so results are awaited with QTRY_COMPARE or
 * signal waits while events run. The tests cover packet exchange both ways, the line settings the
 * link opens with, a hung-up device and a port that does not exist.
 */
#include "core/protocol/device_commands.h"
#include "line_settings.h"
#include "link/device_link.h"
#include "link/packet_port.h"
#include "link/qt_serial_backend.h"
#include "pty_device.h"
#include "worked_examples.h"

#include <QSignalSpy>
#include <QTest>

class SerialPtyTest : public QObject
{
    Q_OBJECT
private slots:
    void exchangesPacketsWithADeviceOnAPseudoTerminal();
    void portIsOpenedWithTheDeviceLineSettings();
    void hungUpDeviceClosesThePortOnce();
    void commandToAHungUpDeviceFailsNamingTheWrite_data();
    void commandToAHungUpDeviceFailsNamingTheWrite();
    void portThatDoesNotExistFailsToOpen();
};

void SerialPtyTest::exchangesPacketsWithADeviceOnAPseudoTerminal()
{
    PtyDevice device;
    QVERIFY(!device.slaveName().isEmpty());

    TSdpoSerial serial(new QtSerialBackend);
    serial.setDevice(device.slaveName());
    serial.setStartString("#");
    serial.setStopString("%");
    QList<QByteArray> packets;
    // Bodies are collected as OnPacket reports them, read through CurrentPacket inside the slot.
    connect(&serial, &TSdpoSerial::OnPacket, &serial,
            [&] { packets.append(serial.CurrentPacket()); });

    serial.setActive(true);
    QVERIFY(serial.Active());
    QVERIFY(serial.ClearToSend());

    QVERIFY(device.send("xx#AB%"));
    QTRY_COMPARE(packets, QList<QByteArray> {"AB"});

    QCOMPARE(serial.SendText("$D%"), 3);
    QTRY_COMPARE(device.received(), QByteArray("$D%"));

    // A body with NUL and high bytes is sent in two writes, so its stop arrives separately.
    QVERIFY(device.send(QByteArray("#\x01\xff\0z", 5)));
    QVERIFY(device.send("%"));
    QTRY_COMPARE(packets, (QList<QByteArray> {"AB", QByteArray("\x01\xff\0z", 4)}));

    serial.setActive(false);
    QVERIFY(!serial.Active());
    QVERIFY(!serial.ClearToSend());
}

void SerialPtyTest::portIsOpenedWithTheDeviceLineSettings()
{
    PtyDevice device;
    QVERIFY(!device.slaveName().isEmpty());
    // Opened as the search opens it, to probe it.
    auto *backend = new QtSerialBackend;
    // Only the given pseudo-terminal is searched, not the system's ports.
    backend->setSystemPortsListed(false);
    DeviceLink link(backend, {device.slaveName()});
    link.start();
    // The connection timer's slot is called directly, so the search opens the port and writes its
    // probe at once instead of waiting for the timer.
    link.Timer_ConnexionTimer();
    QVERIFY(link.SdpoSerial()->Active());
    QTRY_COMPARE(device.received(), QByteArray("$#%"));

    // The settings are read back from the master side: 56000 baud both ways, 8 data bits, no
    // parity, one stop bit and no flow control of either kind.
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
    PtyDevice device;
    QVERIFY(!device.slaveName().isEmpty());
    TSdpoSerial serial(new QtSerialBackend);
    serial.setDevice(device.slaveName());
    serial.setActive(true);
    QSignalSpy lost(&serial, &TSdpoSerial::PortLost);

    device.hangUp();
    QVERIFY(lost.wait());
    QVERIFY(!serial.Active());
    // Events run once more, so a second loss report, if one were queued, would be counted.
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
}

void SerialPtyTest::commandToAHungUpDeviceFailsNamingTheWrite_data()
{
    QTest::addColumn<bool>("erase");
    QTest::newRow("fire") << false;
    QTest::newRow("erase") << true;
}

// Unplugged after its listing, before the link has heard of it: the command is not written,
// and the refusal gives the system's reason.
void SerialPtyTest::commandToAHungUpDeviceFailsNamingTheWrite()
{
    QFETCH(bool, erase);
    PtyDevice device;
    QVERIFY(!device.slaveName().isEmpty());
    auto *backend = new QtSerialBackend;
    backend->setSystemPortsListed(false);
    DeviceLink link(backend, {device.slaveName()});
    QSignalSpy written(&link, &DeviceLink::commandWritten);
    link.start();
    link.Timer_ConnexionTimer();
    QTRY_COMPARE(device.received(), QByteArray("$#%"));
    // The probe answer moves the link to receiving the listing, and one pulse text plus the
    // listing end bring it to ShowingGps.
    QVERIFY(device.send(ReplyFrame(kProbeAnswer)));
    QTRY_COMPARE(link.state(), LinkState::ReceivingListing);
    QVERIFY(device.send(ReplyFrame(kWorkedPulseText) + ReplyFrame(kListingEnd)));
    QTRY_COMPARE(link.state(), LinkState::ShowingGps);
    const qsizetype writtenBefore = written.count();

    device.hangUp();
    // Both commands name the entry TOP, and the outcome tests false when refused.
    const LinkOutcome outcome = erase ? link.erasePulse("TOP") : link.testPulse("TOP");
    QVERIFY(!outcome);
    // The refusal must start with the device's name in the write message and carry more text after
    // that prefix.
    QVERIFY2(
        outcome.refusal.startsWith(QStringLiteral("writing to %1 failed: ").arg(device.slaveName()))
            && outcome.refusal.size() > 30,
        qPrintable(outcome.refusal));
    // commandWritten is not raised for the failed write.
    QCOMPARE(written.count(), writtenBefore);
    // The loss is then told as such.
    QTRY_COMPARE(link.state(), LinkState::Searching);
}

void SerialPtyTest::portThatDoesNotExistFailsToOpen()
{
    TSdpoSerial serial(new QtSerialBackend);
    // setActive must throw SerialError naming the device, so reaching QFAIL means the open
    // succeeded.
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
