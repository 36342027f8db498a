#include "core/store/listing_store.h"
#include "listing_texts.h"

#include <QTest>

namespace {

QList<QByteArray> lines(const ListingStore &store)
{
    QList<QByteArray> inUse;
    for (int line = 1; line <= store.LineCount(); ++line)
        inUse << store.ReceivedLines()[line];
    return inUse;
}
} // namespace

class ListingStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void compactPutsEventsFirstAndDropsOtherLines_data();
    void compactPutsEventsFirstAndDropsOtherLines();
    void appendDropsWhatTheStoreCannotHold();
    void pulseTextIsTheEntrysOwn_data();
    void pulseTextIsTheEntrysOwn();
    void reservedLineIsTakenBackWhole();
    void removeMovesTheLaterLinesDown();
    void eventTextReplacesOrJoinsTheListedOne_data();
    void eventTextReplacesOrJoinsTheListedOne();
};

void ListingStoreTest::compactPutsEventsFirstAndDropsOtherLines_data()
{
    const QByteArray event = EventText("A");
    const QByteArray a = PulseText("A");
    const QByteArray b = PulseText("B");
    QTest::addColumn<QList<QByteArray>>("listing");
    QTest::addColumn<QList<QByteArray>>("kept");
    QTest::addColumn<int>("firstPulseLine");
    QTest::newRow("event, then pulses")
        << QList<QByteArray> {event, a, b} << QList<QByteArray> {event, a, b} << 2;
    QTest::newRow("event between pulses")
        << QList<QByteArray> {a, event, b} << QList<QByteArray> {event, a, b} << 2;
    QTest::newRow("untagged lines left out")
        << QList<QByteArray> {"junk", event, "0123456789<impulse>", a, "END "}
        << QList<QByteArray> {event, a} << 2;
    QTest::newRow("pulses only") << QList<QByteArray> {a, b} << QList<QByteArray> {a, b} << 1;
    QTest::newRow("event only") << QList<QByteArray> {event} << QList<QByteArray> {event} << 0;
    QTest::newRow("nothing") << QList<QByteArray> {} << QList<QByteArray> {} << 0;
}

void ListingStoreTest::compactPutsEventsFirstAndDropsOtherLines()
{
    QFETCH(QList<QByteArray>, listing);
    QFETCH(QList<QByteArray>, kept);
    QFETCH(int, firstPulseLine);
    const ListingStore store = ListedStore(listing);
    QCOMPARE(lines(store), kept);
    QCOMPARE(store.FirstPulseLine(), firstPulseLine);
    // Lines past the kept ones are emptied.
    for (int line = int(kept.size()) + 1; line <= int(listing.size()); ++line)
        QCOMPARE(store.ReceivedLines()[line], QByteArray());
}

void ListingStoreTest::appendDropsWhatTheStoreCannotHold()
{
    ListingStore store;
    for (int i = 0; i < ListingStore::kCount + 3; ++i)
        QCOMPARE(store.append(PulseText("P" + QByteArray::number(i))), i < ListingStore::kCount);
    QCOMPARE(store.LineCount(), ListingStore::kCount);
    QCOMPARE(store.droppedLines(), 3);
    QCOMPARE(PulseNameFromText(store.ReceivedLines()[20]), QByteArray("P19"));
    store.clear();
    QCOMPARE(store.LineCount(), 0);
    QCOMPARE(store.droppedLines(), 0);
}

void ListingStoreTest::pulseTextIsTheEntrysOwn_data()
{
    QTest::addColumn<QList<QByteArray>>("listed");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("name");
    const QList<QByteArray> both {PulseText("A"), EventText("A"), PulseText("B")};
    QTest::newRow("first pulse after the event") << both << 0 << QByteArray("A");
    QTest::newRow("second pulse") << both << 1 << QByteArray("B");
    QTest::newRow("past the last") << both << 2 << QByteArray();
    QTest::newRow("negative") << both << -1 << QByteArray();
    QTest::newRow("no pulse, only the event")
        << QList<QByteArray> {EventText("A")} << 0 << QByteArray();
}

void ListingStoreTest::pulseTextIsTheEntrysOwn()
{
    QFETCH(QList<QByteArray>, listed);
    QFETCH(int, entry);
    QFETCH(QByteArray, name);
    const ListingStore store = ListedStore(listed);
    const std::optional<QByteArray> text = store.pulseText(entry);
    QCOMPARE(text.has_value(), !name.isEmpty());
    if (text)
        QCOMPARE(*text, PulseText(name));
}

void ListingStoreTest::reservedLineIsTakenBackWhole()
{
    // With no pulse listed the reserved line becomes the first pulse line.
    ListingStore store = ListedStore({EventText("A")});
    QCOMPARE(store.reserveLine(), 2);
    QCOMPARE(store.FirstPulseLine(), 2);
    QCOMPARE(store.pulseLine(0), 2);
    store.takeBackLine();
    QCOMPARE(store.LineCount(), 1);
    QCOMPARE(store.FirstPulseLine(), 0);
    QCOMPARE(store.pulseLine(0), 0);

    store = ListedStore({EventText("A"), PulseText("A")});
    QCOMPARE(store.reserveLine(), 3);
    store.replace(3, PulseText("NEW"));
    QCOMPARE(store.pulseNames(), (QStringList {"A", "NEW"}));
    QCOMPARE(store.FirstPulseLine(), 2);
}

void ListingStoreTest::removeMovesTheLaterLinesDown()
{
    ListingStore store =
        ListedStore({EventText("B"), PulseText("A"), PulseText("B"), PulseText("C")});
    store.remove(3);
    QCOMPARE(store.pulseNames(), (QStringList {"A", "C"}));
    QCOMPARE(store.LineCount(), 3);
    QCOMPARE(store.ReceivedLines()[4], QByteArray());
    QVERIFY_THROWS_EXCEPTION(std::exception, store.remove(4));
    QVERIFY_THROWS_EXCEPTION(std::exception, store.replace(0, "x"));
}

void ListingStoreTest::eventTextReplacesOrJoinsTheListedOne_data()
{
    QTest::addColumn<QList<QByteArray>>("listing");
    QTest::addColumn<QStringList>("pulses");
    QTest::newRow("listed event replaced")
        << QList<QByteArray> {EventText("A"), PulseText("A")} << QStringList {"A"};
    QTest::newRow("no event listed")
        << QList<QByteArray> {PulseText("A"), PulseText("B")} << QStringList {"A", "B"};
    QTest::newRow("empty device") << QList<QByteArray> {} << QStringList {};
}

void ListingStoreTest::eventTextReplacesOrJoinsTheListedOne()
{
    QFETCH(QList<QByteArray>, listing);
    QFETCH(QStringList, pulses);
    ListingStore store = ListedStore(listing);
    const QByteArray sent = EventText("B", "5");
    store.setEventText(sent);
    QCOMPARE(store.eventText(), sent);
    QCOMPARE(store.eventNames(), QStringList {"SEQ1"});
    // The pulse entries still name their own lines.
    QCOMPARE(store.pulseNames(), pulses);
    QCOMPARE(store.LineCount(), int(pulses.size()) + 1);
}

QTEST_MAIN(ListingStoreTest)
#include "tst_listing_store.moc"
