/*
 * Checks TSdpoSerial, a serial port component that opens a device through a backend, cuts incoming
 * bytes into packets between start and stop markers and reports each one through OnPacket. The
 * tests run it on MemorySerialBackend, whose inject, unplug and plugIn feed bytes and port changes
 * and whose events and written logs show what the port did. Packets are read with CurrentPacket
 * inside the OnPacket handler. The tests cover opening and closing, errors carried by SerialError,
 * writes with SendText, handlers that throw, close the port or run an event loop, and the comma
 * text of port names.
 */
#include "link/packet_port.h"
#include "memory_serial_backend.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using Packets = QList<QByteArray>;

// A component on the in-memory backend, opened on COM3 with the program's markers, that
// records every packet it hands over.
struct OpenPort
{
    // backend is declared before serial, so it is constructed first and serial receives a live
    // pointer; swapping the two members would hand serial an uninitialized pointer.
    OpenPort()
        : backend(new MemorySerialBackend)
        , serial(backend)
    {
        backend->setPorts({"COM3"});
        serial.setDevice("COM3");
        serial.setStartString("#");
        serial.setStopString("%");
        serial.setActive(true);
        // The slot's context is serial itself, so the connection ends with the port; the sender
        // argument must be the port that raised the packet.
        QObject::connect(&serial, &TSdpoSerial::OnPacket, &serial, [this](QObject *sender) {
            QCOMPARE(sender, &serial);
            received.append(serial.CurrentPacket());
            if (onPacket)
                onPacket(serial.CurrentPacket());
        });
    }

    MemorySerialBackend *backend;
    TSdpoSerial serial;
    Packets received;
    std::function<void(const QByteArray &)> onPacket;
};

// Returns the message of a SerialError thrown by action, or no error when nothing is thrown; any
// other exception passes through to the test.
static QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const SerialError &error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

class SdpoSerialTest : public QObject
{
    Q_OBJECT
private slots:
    void startsClosedWithTheDeviceSettings();
    void failedOpenNamesTheDeviceAndStaysClosed();
    void settingTheSameActiveStateDoesNothing();
    void currentPacketOnAClosedPortIsAnError();
    void deliversEveryPacketInOrder();
    void closingAndReopeningLosesAHalfPacket();
    void markersChangeWhileOpen();
    void sendTextWritesBytesUnchangedOrFails();
    void clearToSendFollowsTheOpenPort();
    void handlerRunningAnEventLoopIsNeverEnteredAgain();
    void throwingHandlerDoesNotStopDelivery();
    void handlerClosingThePortDropsTheRestOfItsPackets();
    void lostPortIsClosedAndReported();
    void listsPortsAsCommaText_data();
    void listsPortsAsCommaText();
};

void SdpoSerialTest::startsClosedWithTheDeviceSettings()
{
    TSdpoSerial serial(new MemorySerialBackend);
    // A fresh port names COM1 at 56000 baud with 8 data bits, no parity, one stop bit and no flow
    // control, and has no markers or packet size.
    QCOMPARE(serial.Device(), QStringLiteral("COM1"));
    QCOMPARE(serial.BaudRate(), TSdpoSerial::br_56000);
    // The baud enum's value is the rate itself, so it compares equal to 56000.
    QCOMPARE(int(serial.BaudRate()), 56000);
    QCOMPARE(serial.DataBits(), TSdpoSerial::db8bits);
    QCOMPARE(serial.Parity(), TSdpoSerial::pNone);
    QCOMPARE(serial.StopBits(), TSdpoSerial::sbOne);
    QCOMPARE(serial.FlowControl(), TSdpoSerial::fcNone);
    QCOMPARE(serial.PacketSize(), 0);
    QCOMPARE(serial.StartString(), QByteArray());
    QCOMPARE(serial.StopString(), QByteArray());
    QVERIFY(!serial.Active());
}

void SdpoSerialTest::failedOpenNamesTheDeviceAndStaysClosed()
{
    auto *backend = new MemorySerialBackend;
    backend->setOpenFails("/dev/ttyUSB7");
    TSdpoSerial serial(backend);
    serial.setDevice("/dev/ttyUSB7");
    // The failed open throws with the device name and leaves the port inactive; the backend logs
    // only the failed attempt.
    QCOMPARE(errorOf([&] { serial.setActive(true); }),
             QStringLiteral("Could not open device /dev/ttyUSB7"));
    QVERIFY(!serial.Active());
    QCOMPARE(backend->events(), QStringList {"open-failed /dev/ttyUSB7"});
}

void SdpoSerialTest::settingTheSameActiveStateDoesNothing()
{
    auto *backend = new MemorySerialBackend;
    TSdpoSerial serial(backend);
    // Closing an already closed port logs nothing, and opening an open port does not reopen it, so
    // the log holds one open and one close.
    serial.setActive(false);
    serial.setDevice("COM2");
    serial.setActive(true);
    serial.setActive(true);
    QVERIFY(serial.Active());
    serial.setActive(false);
    serial.setActive(false);
    QVERIFY(!serial.Active());
    QCOMPARE(backend->events(), (QStringList {"open COM2", "close COM2"}));
}

void SdpoSerialTest::currentPacketOnAClosedPortIsAnError()
{
    TSdpoSerial serial(new MemorySerialBackend);
    // CurrentPacket on a closed port throws rather than returning an empty body.
    QCOMPARE(errorOf([&] { serial.CurrentPacket(); }),
             QStringLiteral("ComPort error: can not read from a closed port."));
}

void SdpoSerialTest::deliversEveryPacketInOrder()
{
    OpenPort port;
    // Text before # is dropped and the unfinished AB waits; the second inject completes ABC, gives
    // an empty body for #%, then D, while E stays open.
    port.backend->inject("xx#AB");
    QCOMPARE(port.received, Packets {});
    port.backend->inject("C%#%#D%#E");
    QCOMPARE(port.received, (Packets {"ABC", QByteArray(), "D"}));
}

void SdpoSerialTest::closingAndReopeningLosesAHalfPacket()
{
    OpenPort port;
    port.backend->inject("#AB");
    // Closing discards the buffered AB, so after reopening, C% is a stray stop.
    port.serial.setActive(false);
    port.serial.setActive(true);
    port.backend->inject("C%");
    QCOMPARE(port.received, Packets {});
    port.backend->inject("#D%");
    QCOMPARE(port.received, Packets {"D"});
}

void SdpoSerialTest::markersChangeWhileOpen()
{
    OpenPort port;
    // AB is delivered by the first inject; changing both markers then turns % into body text, so
    // x%y runs from < to !.
    port.backend->inject("#AB%CD");
    port.serial.setStopString("!");
    port.serial.setStartString("<");
    port.backend->inject("<x%y!");
    QCOMPARE(port.received, (Packets {"AB", "x%y"}));
}

void SdpoSerialTest::sendTextWritesBytesUnchangedOrFails()
{
    auto *backend = new MemorySerialBackend;
    TSdpoSerial serial(backend);
    serial.setDevice("COM4");
    // Writing to a closed port throws SerialWriteError instead of returning 0.
    QVERIFY_THROWS_EXCEPTION(SerialWriteError, serial.SendText("$#%"));
    serial.setActive(true);
    // The 7 bytes, including a NUL, CR, LF and non-ASCII bytes, must reach the device unchanged,
    // and SendText returns the count written.
    const QByteArray bytes("$\xc3\xa9\0\r\n%", 7);
    QCOMPARE(serial.SendText(bytes), 7);
    QCOMPARE(backend->written("COM4"), bytes);
    // A failed backend write throws, and the later takeWritten shows it added nothing to what was
    // written.
    backend->setWriteFails(true);
    QVERIFY_THROWS_EXCEPTION(SerialWriteError, serial.SendText("$G%"));
    backend->setWriteFails(false);
    serial.setActive(false);
    QVERIFY_THROWS_EXCEPTION(SerialWriteError, serial.SendText("$G%"));
    // takeWritten returns the bytes and clears them, so written is empty afterwards.
    QCOMPARE(backend->takeWritten("COM4"), bytes);
    QCOMPARE(backend->written("COM4"), QByteArray());
}

void SdpoSerialTest::clearToSendFollowsTheOpenPort()
{
    auto *backend = new MemorySerialBackend;
    backend->setClearToSend("COM2", false);
    TSdpoSerial serial(backend);
    // ClearToSend is false while closed and then follows the port that is open: the default device
    // is expected to report true, and COM2 was set to report false.
    QVERIFY(!serial.ClearToSend());
    serial.setActive(true);
    QVERIFY(serial.ClearToSend());
    serial.setActive(false);
    serial.setDevice("COM2");
    serial.setActive(true);
    QVERIFY(!serial.ClearToSend());
}

void SdpoSerialTest::handlerRunningAnEventLoopIsNeverEnteredAgain()
{
    OpenPort port;
    int depth = 0;
    int deepest = 0;
    Packets seenInsideFirst;
    // The handler for A runs its own event loop, during which the queued injections bring B and C;
    // these must not be delivered inside it, so the handler is never entered twice and
    // CurrentPacket still reads A.
    port.onPacket = [&](const QByteArray &body) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (body == "A") {
            QEventLoop loop;
            QTimer::singleShot(0, port.backend, [&] { port.backend->inject("#B%#C"); });
            QTimer::singleShot(0, port.backend, [&] { port.backend->inject("%"); });
            // The quit is queued after both injections, so both run before the nested loop ends.
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
            seenInsideFirst = port.received;
            QCOMPARE(port.serial.CurrentPacket(), QByteArray("A"));
        }
        --depth;
    };
    port.backend->inject("#A%");
    // B and C are delivered in order once the A handler returns.
    QCOMPARE(seenInsideFirst, Packets {"A"});
    QCOMPARE(port.received, (Packets {"A", "B", "C"}));
    QCOMPARE(deepest, 1);
}

void SdpoSerialTest::throwingHandlerDoesNotStopDelivery()
{
    OpenPort port;
    // A throwing handler is reported as a warning with its message, which ignoreMessage expects,
    // and the next packet from the same inject is still delivered.
    port.onPacket = [](const QByteArray &body) {
        if (body == "bad")
            throw LuxoraError(QStringLiteral("handler failed"));
    };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("handler failed"));
    port.backend->inject("#bad%#B%");
    QCOMPARE(port.received, (Packets {"bad", "B"}));
    port.backend->inject("#C%");
    QCOMPARE(port.received, (Packets {"bad", "B", "C"}));
}

void SdpoSerialTest::handlerClosingThePortDropsTheRestOfItsPackets()
{
    OpenPort port;
    // Closing the port inside the handler discards B, which arrived in the same inject.
    port.onPacket = [&](const QByteArray &) { port.serial.setActive(false); };
    port.backend->inject("#A%#B%");
    QCOMPARE(port.received, Packets {"A"});
}

void SdpoSerialTest::lostPortIsClosedAndReported()
{
    OpenPort port;
    QSignalSpy lost(&port.serial, &TSdpoSerial::PortLost);
    // The half packet AB is pending when the port goes away; clearEvents leaves only what the loss
    // itself logs.
    port.backend->inject("#AB");
    port.backend->clearEvents();
    // The loss raises PortLost once, closes the port and logs its close.
    port.backend->unplug();
    QCOMPARE(lost.count(), 1);
    QVERIFY(!port.serial.Active());
    QCOMPARE(port.backend->events(), QStringList {"close COM3"});
    // Gone until plugged in again.
    QVERIFY_THROWS_EXCEPTION(SerialError, port.serial.setActive(true));
    // After plugIn the port opens again, but the AB from before the loss is gone, so C% gives no
    // packet.
    port.backend->plugIn(QStringLiteral("COM3"));
    port.serial.setActive(true);
    port.backend->inject("C%");
    QCOMPARE(port.received, Packets {});
}

// Names are joined by commas; a name holding a space, comma or double quote is wrapped in double
// quotes with its inner quotes doubled, and no ports give an empty string.
void SdpoSerialTest::listsPortsAsCommaText_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList {} << QString();
    QTest::newRow("two") << QStringList {"COM1", "COM3"} << QStringLiteral("COM1,COM3");
    QTest::newRow("device paths") << QStringList {"/dev/ttyUSB0", "/dev/ttyACM1"}
                                  << QStringLiteral("/dev/ttyUSB0,/dev/ttyACM1");
    QTest::newRow("space") << QStringList {"USB Port", "COM2"}
                           << QStringLiteral("\"USB Port\",COM2");
    QTest::newRow("comma") << QStringList {"A,B"} << QStringLiteral("\"A,B\"");
    QTest::newRow("double quote") << QStringList {"say \"hi\"", "x\"y"}
                                  << QStringLiteral("\"say \"\"hi\"\"\",\"x\"\"y\"");
}

void SdpoSerialTest::listsPortsAsCommaText()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, text);
    auto *backend = new MemorySerialBackend;
    backend->setPorts(ports);
    TSdpoSerial serial(backend);
    QCOMPARE(serial.ListSerialPorts(), text);
}

// A core application is created so the nested event loop and zero-time timers can run without a
// GUI.
QTEST_GUILESS_MAIN(SdpoSerialTest)
#include "tst_sdpo_serial.moc"
