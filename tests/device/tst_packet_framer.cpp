/*
 * Checks PacketFramer, which cuts a byte stream into packet bodies found between a start marker
 * and a stop marker, or of a fixed size after the start marker. Bytes are given to feed in pieces,
 * and each call returns the bodies that piece completes, so one body may span several calls. Bytes
 * outside a packet are discarded. framerWith sets markers and size before feeding, while changing
 * them or calling reset mid-stream acts on bytes still buffered.
 */
#include "core/protocol/packet_framer.h"

#include <QRandomGenerator>
#include <QTest>

using Pieces = QList<QByteArray>;
using Packets = QList<QByteArray>;

struct Markers
{
    QByteArray start;
    QByteArray stop;
    // 0 means bodies end at the stop marker instead of after a fixed number of bytes.
    int packetSize = 0;
};
// Registered so rows can carry a Markers value through QTest columns and QFETCH.
Q_DECLARE_METATYPE(Markers)

static PacketFramer framerWith(const Markers &markers)
{
    PacketFramer framer;
    framer.setStartString(markers.start);
    framer.setStopString(markers.stop);
    framer.setPacketSize(markers.packetSize);
    return framer;
}

// Concatenates the packets each piece gives, in feed order.
static Packets feedAll(PacketFramer &framer, const Pieces &pieces)
{
    Packets packets;
    for (const QByteArray &piece : pieces)
        packets.append(framer.feed(piece));
    return packets;
}

class PacketFramerTest : public QObject
{
    Q_OBJECT
private slots:
    void cutsPackets_data();
    void cutsPackets();
    void givesEachPacketAsSoonAsItsStopArrives();
    void anySplitOfAStreamGivesTheSamePackets_data();
    void anySplitOfAStreamGivesTheSamePackets();
    void resetLosesAHalfPacket();
    void newStopMarkerAppliesToTheNextSearch();
    void megabyteBodyFedByteByByteComesOutWhole();
};

void PacketFramerTest::cutsPackets_data()
{
    QTest::addColumn<Markers>("markers");
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<Packets>("packets");

    const Markers hashPercent {"#", "%"};
    QTest::newRow("leading text dropped") << hashPercent << Pieces {"xx#AB%"} << Packets {"AB"};
    QTest::newRow("body over two reads") << hashPercent << Pieces {"#AB", "C%"} << Packets {"ABC"};
    QTest::newRow("two packets in one read")
        << hashPercent << Pieces {"#A%#B%"} << Packets {"A", "B"};
    QTest::newRow("start of the next packet at the end of a read")
        << hashPercent << Pieces {"#A%#", "B%"} << Packets {"A", "B"};
    // Once a body has started only the stop marker is searched for, so a second start byte becomes
    // body text.
    QTest::newRow("start marker inside a body") << hashPercent << Pieces {"##%"} << Packets {"#"};
    QTest::newRow("empty body") << hashPercent << Pieces {"#%"} << Packets {QByteArray()};
    QTest::newRow("stray stop marker") << hashPercent << Pieces {"%"} << Packets {};
    QTest::newRow("text without start marker")
        << hashPercent << Pieces {"hello%", "world"} << Packets {};
    QTest::newRow("text between packets dropped")
        << hashPercent << Pieces {"#A%junk%", "more#B%"} << Packets {"A", "B"};
    QTest::newRow("NUL and high bytes in a body")
        << hashPercent << Pieces {QByteArray("#a\0b\xff\x80\xe9%", 8)}
        << Packets {QByteArray("a\0b\xff\x80\xe9", 6)};
    QTest::newRow("CR LF in a body")
        << hashPercent << Pieces {"#<N>\r\nX\r\n</N>%"} << Packets {"<N>\r\nX\r\n</N>"};
    QTest::newRow("stop marker split over reads")
        << Markers {"<<", ">>"} << Pieces {"<<AB>", ">CD<<E>>"} << Packets {"AB", "E"};
    QTest::newRow("start marker split over reads")
        << Markers {"<<", ">>"} << Pieces {"xx<", "<AB>>"} << Packets {"AB"};
    QTest::newRow("half a multi-byte stop marker is body")
        << Markers {"<<", ">>"} << Pieces {"<<A>B>>"} << Packets {"A>B"};
    // With an empty start marker a body begins right after each stop, so the trailing %% yields an
    // empty third packet.
    QTest::newRow("empty start marker")
        << Markers {"", "%"} << Pieces {"AB%C", "D%%"} << Packets {"AB", "CD", QByteArray()};
    // With a size of 3 the stop marker is not looked for: the three bytes after # are AB%, then DE
    // before the next # is discarded, and F plus GH fill the second packet.
    QTest::newRow("fixed size") << Markers {"#", "%", 3} << Pieces {"x#AB", "%DE#F", "GH"}
                                << Packets {"AB%", "FGH"};
    // Without a start marker, fixed-size bodies are cut back to back; the leftover E waits for a
    // second byte.
    QTest::newRow("fixed size without start marker")
        << Markers {"", "", 2} << Pieces {"ABC", "DE"} << Packets {"AB", "CD"};
    // Without any marker or size nothing is ever cut.
    QTest::newRow("no markers at all") << Markers {} << Pieces {"#A%", "B"} << Packets {};
}

void PacketFramerTest::cutsPackets()
{
    QFETCH(Markers, markers);
    QFETCH(Pieces, pieces);
    QFETCH(Packets, packets);
    PacketFramer framer = framerWith(markers);
    QCOMPARE(feedAll(framer, pieces), packets);
}

// A packet comes back from the very call that delivers its stop, and a start marker at the end of
// a piece is kept for the next call.
void PacketFramerTest::givesEachPacketAsSoonAsItsStopArrives()
{
    PacketFramer framer = framerWith({"#", "%"});
    QCOMPARE(framer.feed("#A"), Packets {});
    QCOMPARE(framer.feed("%#B%#"), (Packets {"A", "B"}));
    QCOMPARE(framer.feed("C"), Packets {});
    QCOMPARE(framer.feed("%"), Packets {"C"});
}

void PacketFramerTest::anySplitOfAStreamGivesTheSamePackets_data()
{
    QTest::addColumn<Markers>("markers");
    QTest::newRow("one-byte markers") << Markers {"#", "%"};
    QTest::newRow("multi-byte markers") << Markers {"<<", ">>"};
}

void PacketFramerTest::anySplitOfAStreamGivesTheSamePackets()
{
    QFETCH(Markers, markers);
    // The fixed seed makes the stream and the split points the same on every run, so a failure can
    // be repeated.
    QRandomGenerator random(20240607);
    Packets sent;
    QByteArray stream;
    for (int i = 0; i < 200; ++i) {
        QByteArray body;
        // Bodies are 0 to 11 printable bytes; every marker byte in them becomes _ so no body can
        // end or restart a packet early, and the noise before every third packet must be
        // discarded.
        const int length = random.bounded(12);
        for (int j = 0; j < length; ++j)
            body.append(char(random.bounded(32, 127)));
        for (char markerByte : markers.start + markers.stop)
            body.replace(markerByte, '_');
        if (i % 3 == 0)
            stream.append("noise");
        stream.append(markers.start + body + markers.stop);
        sent.append(body);
    }

    PacketFramer whole = framerWith(markers);
    QCOMPARE(whole.feed(stream), sent);

    for (int round = 0; round < 20; ++round) {
        PacketFramer split = framerWith(markers);
        Pieces pieces;
        for (qsizetype at = 0; at < stream.size();) {
            // Pieces are 1 to 8 bytes, so the two-byte markers are often split across calls.
            const qsizetype size = random.bounded(1, 9);
            pieces.append(stream.mid(at, size));
            at += size;
        }
        QCOMPARE(feedAll(split, pieces), sent);
    }
}

void PacketFramerTest::resetLosesAHalfPacket()
{
    PacketFramer framer = framerWith({"#", "%"});
    QCOMPARE(framer.feed("#AB"), Packets {});
    // reset discards the half body AB, so the C% that follows is a stray stop and gives nothing.
    framer.reset();
    QCOMPARE(framer.feed("C%"), Packets {});
    QCOMPARE(framer.feed("#D%"), Packets {"D"});
}

void PacketFramerTest::newStopMarkerAppliesToTheNextSearch()
{
    PacketFramer framer = framerWith({"#", "!"});
    // With stop ! the % is body text; once the stop marker changes, the next feed searches the
    // buffered bytes again and ends AB at the % it already held, and CDE is discarded.
    QCOMPARE(framer.feed("#AB%CD"), Packets {});
    framer.setStopString("%");
    QCOMPARE(framer.feed("E"), Packets {"AB"});
    // After the start becomes <, a # is ordinary body text.
    framer.setStartString("<");
    QCOMPARE(framer.feed("%<F#%"), Packets {"F#"});
}

void PacketFramerTest::megabyteBodyFedByteByByteComesOutWhole()
{
    PacketFramer framer = framerWith({"#", "%"});
    // A body of 1 << 20 = 1048576 bytes fed one byte per call must come out whole and unchanged,
    // with no packet given early.
    const QByteArray body(1 << 20, 'x');
    QCOMPARE(framer.feed("#"), Packets {});
    for (char byte : body)
        QVERIFY(framer.feed(QByteArray(1, byte)).isEmpty());
    QCOMPARE(framer.feed("%#y%"), (Packets {body, "y"}));
}

// No application object is created, since the framer needs no event loop.
QTEST_APPLESS_MAIN(PacketFramerTest)
#include "tst_packet_framer.moc"
