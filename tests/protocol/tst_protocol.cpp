// The protocol module against the device's own bytes: what the program sends, and what the
// simulator and the test devices read back from it with the same module.
#include "core/protocol/device_commands.h"
#include "core/protocol/gps_status.h"
#include "core/protocol/pulse_names.h"
#include "core/protocol/text_kind.h"
#include "worked_examples.h"

#include <QTest>

using OptionalName = std::optional<QByteArray>;
// Declared so that std::optional values can be QTest data columns and can be fetched with QFETCH.
Q_DECLARE_METATYPE(OptionalName)
Q_DECLARE_METATYPE(std::optional<GpsState>)

class ProtocolTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row compares one builder's output with the literal bytes the device exchanges.
    void commandsAreTheDevicesBytes_data();
    void commandsAreTheDevicesBytes();
    void eraseAndTestBodiesNameTheirPulse_data();
    void eraseAndTestBodiesNameTheirPulse();
    void textsAreToldApartByTheirLeadingTag_data();
    void textsAreToldApartByTheirLeadingTag();
    void gpsRepliesAreReadByTheirFirstCharacter_data();
    void gpsRepliesAreReadByTheirFirstCharacter();
    void namesAreCheckedAsTheDeviceReceivesThem_data();
    void namesAreCheckedAsTheDeviceReceivesThem();
};

// Command bodies are framed as $ body % and replies as # body %. Erase addresses the pulse under
// impuls/, while test names only NAME.imp, and a dot inside a name is kept as written.
void ProtocolTest::commandsAreTheDevicesBytes_data()
{
    QTest::addColumn<QByteArray>("made");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("probe") << CommandFrame(kProbeBody) << QByteArray("$#%");
    QTest::newRow("probe answer") << ReplyFrame(kProbeAnswer) << QByteArray("##%");
    QTest::newRow("listing request") << CommandFrame(kListingRequestBody) << QByteArray("$D%");
    QTest::newRow("listing end") << ReplyFrame(kListingEnd) << QByteArray("#END%");
    QTest::newRow("GPS request") << CommandFrame(kGpsRequestBody) << QByteArray("$G%");
    QTest::newRow("erase") << EraseCommand("TOP") << QByteArray("$E<impuls/TOP.imp>%");
    QTest::newRow("erase, dotted") << EraseCommand("A.B") << QByteArray("$E<impuls/A.B.imp>%");
    QTest::newRow("test") << TestCommand("TOP") << QByteArray("$T<TOP.imp>%");
    // An upload frames the whole pulse text without changing any of its bytes.
    QTest::newRow("pulse upload") << CommandFrame(kWorkedPulseText) << "$" + kWorkedPulseText + "%";
    QTest::newRow("backup path") << PulseDevicePath("FLASH") << QByteArray("impuls/FLASH.imp");
    QTest::newRow("event file") << kEventFile.toByteArray() << QByteArray("event.eve");
}

void ProtocolTest::commandsAreTheDevicesBytes()
{
    QFETCH(QByteArray, made);
    QFETCH(QByteArray, bytes);
    QCOMPARE(made, bytes);
}

// The readers undo the builders. ErasedPulseName accepts only E<impuls/NAME.imp> and
// TestedPulseName only T<NAME.imp>. Each gives nothing for the other's body, for a missing closing
// bracket or for a missing .imp.
void ProtocolTest::eraseAndTestBodiesNameTheirPulse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<OptionalName>("erased");
    QTest::addColumn<OptionalName>("tested");
    const OptionalName none;
    QTest::newRow("erase") << QByteArray("E<impuls/TOP.imp>") << OptionalName("TOP") << none;
    QTest::newRow("erase, dotted")
        << QByteArray("E<impuls/A.B.imp>") << OptionalName("A.B") << none;
    // An empty name is still read out; refusing it is left to the name check.
    QTest::newRow("erase, empty name") << QByteArray("E<impuls/.imp>") << OptionalName("") << none;
    // The name rule, not the layout, refuses what this name would reach.
    QTest::newRow("erase, climbing")
        << QByteArray("E<impuls/../x.imp>") << OptionalName("../x") << none;
    QTest::newRow("erase without the folder") << QByteArray("E<TOP.imp>") << none << none;
    // A path that leaves impuls/ for a file not ending in .imp gives no name.
    QTest::newRow("erase of the event") << QByteArray("E<impuls/../event.eve>") << none << none;
    QTest::newRow("erase, not closed") << QByteArray("E<impuls/TOP.imp") << none << none;
    QTest::newRow("erase, cut short") << QByteArray("E<>") << none << none;
    QTest::newRow("test") << QByteArray("T<TOP.imp>") << none << OptionalName("TOP");
    QTest::newRow("test, dotted") << QByteArray("T<A.B.imp>") << none << OptionalName("A.B");
    QTest::newRow("test without extension") << QByteArray("T<TOP>") << none << none;
    QTest::newRow("test, not closed") << QByteArray("T<TOP.imp") << none << none;
    QTest::newRow("listing request") << QByteArray("D") << none << none;
}

// Both readers are asked about every body, so each row also shows that the other reader refuses
// it.
void ProtocolTest::eraseAndTestBodiesNameTheirPulse()
{
    QFETCH(QByteArray, body);
    QFETCH(OptionalName, erased);
    QFETCH(OptionalName, tested);
    QCOMPARE(ErasedPulseName(body), erased);
    QCOMPARE(TestedPulseName(body), tested);
}

// A pulse text is recognised by its tag near the start. An event text needs its pulse part as
// well, so an <event> block on its own counts as neither.
void ProtocolTest::textsAreToldApartByTheirLeadingTag_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("pulse");
    QTest::addColumn<bool>("event");
    QTest::newRow("pulse") << kWorkedPulseText << true << false;
    QTest::newRow("event") << kWorkedEventText << false << true;
    // Eight bytes before the pulse tag are still accepted and nine are not, because the tag is
    // searched for only near the start of the text.
    QTest::newRow("pulse tag at 9") << "12345678" + kWorkedPulseText << true << false;
    QTest::newRow("pulse tag at 10") << "123456789" + kWorkedPulseText << false << false;
    QTest::newRow("event without its pulse")
        << QByteArray("<event>\r\nSEQ1.eve\r\n</event>") << false << false;
    QTest::newRow("no tag") << QByteArray("THIS LINE HAS NO TAGS") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void ProtocolTest::textsAreToldApartByTheirLeadingTag()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, pulse);
    QFETCH(bool, event);
    QCOMPARE(IsPulseLine(text), pulse);
    QCOMPARE(IsEventLine(text), event);
}

// Only the first byte is read, so +12 counts as received, while END and an empty body give no
// state.
void ProtocolTest::gpsRepliesAreReadByTheirFirstCharacter_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<GpsState>>("state");
    QTest::newRow("received") << QByteArray("+") << std::optional(GpsState::Received);
    QTest::newRow("awaiting") << QByteArray("-") << std::optional(GpsState::Awaiting);
    QTest::newRow("update") << QByteArray("@") << std::optional(GpsState::Update);
    QTest::newRow("almanach") << QByteArray("*") << std::optional(GpsState::Almanach);
    QTest::newRow("more after it") << QByteArray("+12") << std::optional(GpsState::Received);
    QTest::newRow("END") << QByteArray("END") << std::optional<GpsState>();
    QTest::newRow("empty") << QByteArray() << std::optional<GpsState>();
}

void ProtocolTest::gpsRepliesAreReadByTheirFirstCharacter()
{
    QFETCH(QByteArray, body);
    QFETCH(std::optional<GpsState>, state);
    QCOMPARE(GpsStateFromReply(body), state);
    // The simulator sends each state as the one character the program reads.
    if (state && body.size() == 1)
        QCOMPARE(GpsStatusReply(*state), body);
}

// A name is checked both as bytes and as text decoded from UTF-8, and the two checks must agree on
// every row.
void ProtocolTest::namesAreCheckedAsTheDeviceReceivesThem_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << QByteArray("TOP") << true;
    QTest::newRow("dots") << QByteArray("A..B") << true;
    QTest::newRow("accented") << QByteArray("\xc3\x89T\xc3\x89") << true;
    QTest::newRow("slash") << QByteArray("a/b") << false;
    QTest::newRow("backslash") << QByteArray("a\\b") << false;
    QTest::newRow("frame stop") << QByteArray("A%") << false;
    QTest::newRow("spaces only") << QByteArray("  ") << false;
    // The length argument keeps the NUL inside the array; built from the literal alone, the array
    // would end at it.
    QTest::newRow("NUL") << QByteArray("A\0B", 3) << false;
    // The device's file NAME.imp: not hidden, and a file name of 255 bytes at most.
    QTest::newRow("hidden") << QByteArray(".TOP") << false;
    QTest::newRow("dots alone") << QByteArray("..") << false;
    // 251 bytes plus the four of .imp make 255, the longest allowed file name, so one byte more is
    // refused.
    QTest::newRow("251 bytes") << QByteArray(251, 'N') << true;
    QTest::newRow("252 bytes") << QByteArray(252, 'N') << false;
    // Replacing each pair of lead bytes gives 126 two-byte UTF-8 letters, 252 bytes in all, so the
    // limit counts encoded bytes, not letters.
    QTest::newRow("126 two-byte letters")
        << QByteArray(126 * 2, '\xc3').replace("\xc3\xc3", "\xc3\x89") << false;
}

void ProtocolTest::namesAreCheckedAsTheDeviceReceivesThem()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, accepted);
    QCOMPARE(DevicePulseNameProblem(name).isEmpty(), accepted);
    // Both checks report a problem as a message, and an empty message means the name is accepted.
    QCOMPARE(PulseNameProblem(QString::fromUtf8(name)).isEmpty(), accepted);
}

// No widget is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ProtocolTest)
#include "tst_protocol.moc"
