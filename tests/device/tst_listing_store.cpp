/*
 * Checks ListingStore, which keeps the device's listing as numbered lines, against the layout it
 * must hold: event lines first, then pulse lines, with untagged text dropped. Stores are built
 * from listed texts by ListedStore, then read back through the 1-based ReceivedLines array,
 * FirstPulseLine and the 0-based pulse entries. Edits by entry (add, set, remove, event) must keep
 * entry k on line FirstPulseLine + k and empty every line they give up. Edits that name no entry
 * must throw and leave the lines as they were. The store holds at most kCount lines, and appends
 * past that are counted as dropped.
 */
#include "core/protocol/text_kind.h"
#include "core/store/listing_store.h"
#include "listing_texts.h"

#include <QTest>
#include <algorithm>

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
    void changesByEntryKeepTheDevicesLayout_data();
    void changesByEntryKeepTheDevicesLayout();
    void changesToNoEntryAreRefused();
    void eventTextAtReadsOnlyEventLines_data();
    void eventTextAtReadsOnlyEventLines();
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
    // Lines in neither the event nor the pulse form are dropped, so the five listed lines shrink
    // to two and the event still comes first.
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
    // clear empties the lines and also resets the drop count.
    store.clear();
    QCOMPARE(store.LineCount(), 0);
    QCOMPARE(store.droppedLines(), 0);
}

// Entries count pulses only, from 0; the listing puts a pulse before the event, yet after
// compaction entry 0 is still pulse A. An empty expected name means no text should come back.
void ListingStoreTest::pulseTextIsTheEntrysOwn_data()
{
    QTest::addColumn<QList<QByteArray>>("listed");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("name");
    const QList<QByteArray> both {PulseText("A"), EventText("A"), PulseText("B")};
    QTest::newRow("first pulse after the event") << both << 0 << QByteArray("A");
    QTest::newRow("second pulse") << both << 1 << QByteArray("B");
    // Entries past the last pulse or below 0 give no value rather than a throw.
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

// Each row lists edit steps as words: add NAME, set ENTRY NAME, remove ENTRY, or any other word to
// set the event text; kept and firstPulseLine describe the store after all the steps.
void ListingStoreTest::changesByEntryKeepTheDevicesLayout_data()
{
    const QByteArray event = EventText("A");
    const QByteArray a = PulseText("A");
    const QByteArray b = PulseText("B");
    const QByteArray c = PulseText("C");
    // The set step builds its text with the same extra arguments, so the expected line matches
    // byte for byte.
    const QByteArray renamed = PulseText("B2", 0, 0, 255);
    QTest::addColumn<QList<QByteArray>>("listing");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<QByteArray>>("kept");
    QTest::addColumn<int>("firstPulseLine");
    QTest::newRow("added after the event") << QList<QByteArray> {event} << QStringList {"add NEW"}
                                           << QList<QByteArray> {event, PulseText("NEW")} << 2;
    QTest::newRow("added after the last pulse")
        << QList<QByteArray> {event, a} << QStringList {"add NEW"}
        << QList<QByteArray> {event, a, PulseText("NEW")} << 2;
    QTest::newRow("added to an empty store") << QList<QByteArray> {} << QStringList {"add NEW"}
                                             << QList<QByteArray> {PulseText("NEW")} << 1;
    QTest::newRow("renamed in its place")
        << QList<QByteArray> {event, a, b, c} << QStringList {"set 1 B2"}
        << QList<QByteArray> {event, a, renamed, c} << 2;
    QTest::newRow("first entry without an event")
        << QList<QByteArray> {b, a} << QStringList {"set 0 B2"} << QList<QByteArray> {renamed, a}
        << 1;
    QTest::newRow("removed, the later ones move up")
        << QList<QByteArray> {event, a, b, c} << QStringList {"remove 1"}
        << QList<QByteArray> {event, a, c} << 2;
    QTest::newRow("last pulse removed") << QList<QByteArray> {event, a} << QStringList {"remove 0"}
                                        << QList<QByteArray> {event} << 0;
    QTest::newRow("only text removed")
        << QList<QByteArray> {a} << QStringList {"remove 0"} << QList<QByteArray> {} << 0;
    QTest::newRow("added once the last pulse is gone")
        << QList<QByteArray> {event, a} << QStringList {"remove 0", "add NEW"}
        << QList<QByteArray> {event, PulseText("NEW")} << 2;
    QTest::newRow("sequence joined after a pulse was added")
        << QList<QByteArray> {a} << QStringList {"add NEW", "event"}
        << QList<QByteArray> {EventText("B", "5"), a, PulseText("NEW")} << 2;
}

void ListingStoreTest::changesByEntryKeepTheDevicesLayout()
{
    QFETCH(QList<QByteArray>, listing);
    QFETCH(QStringList, steps);
    QFETCH(QList<QByteArray>, kept);
    QFETCH(int, firstPulseLine);
    ListingStore store = ListedStore(listing);
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        if (words[0] == "add") {
            // addPulse returns the new entry, which equals the pulse count before the call because
            // additions go after the last pulse.
            const int before = store.pulseCount();
            QCOMPARE(store.addPulse(PulseText(words[1].toLatin1())), before);
        } else if (words[0] == "set") {
            store.setPulseText(words[1].toInt(), PulseText(words[2].toLatin1(), 0, 0, 255));
        } else if (words[0] == "remove") {
            store.removePulse(words[1].toInt());
        } else {
            store.setEventText(EventText("B", "5"));
        }
    }
    QCOMPARE(lines(store), kept);
    QCOMPARE(store.FirstPulseLine(), firstPulseLine);
    // Entry k is line FirstPulseLine + k, and the entries are the pulses in order.
    QStringList pulses;
    // Each entry's text must match its line, and pulseEntry must map the entry's name back to the
    // same index.
    for (int entry = 0; entry < store.pulseCount(); ++entry) {
        QCOMPARE(store.pulseText(entry).value_or(QByteArray()),
                 store.ReceivedLines()[firstPulseLine + entry]);
        pulses << QString::fromLatin1(PulseNameFromText(*store.pulseText(entry)));
        QCOMPARE(store.pulseEntry(pulses.last()), entry);
    }
    QCOMPARE(store.pulseNames(), pulses);
    // The pulse count must equal the pulse lines among the kept ones, so no event line is counted
    // as an entry.
    QCOMPARE(store.pulseCount(), int(std::count_if(kept.cbegin(), kept.cend(), IsPulseLine)));
    // A line given up is emptied.
    for (int line = int(kept.size()) + 1; line <= ListingStore::kCount; ++line)
        QCOMPARE(store.ReceivedLines()[line], QByteArray());
}

// store is copied from listed first, so comparing the two afterwards shows that the refused calls
// changed no line.
void ListingStoreTest::changesToNoEntryAreRefused()
{
    const ListingStore listed = ListedStore({EventText("A"), PulseText("A"), PulseText("B")});
    ListingStore store = listed;
    // Entry 2 is one past the last of the two pulses.
    QVERIFY_THROWS_EXCEPTION(std::exception, store.setPulseText(2, PulseText("C")));
    QVERIFY_THROWS_EXCEPTION(std::exception, store.setPulseText(-1, PulseText("C")));
    QVERIFY_THROWS_EXCEPTION(std::exception, store.removePulse(2));
    QCOMPARE(lines(store), lines(listed));
    // pulseEntry reports an empty or unknown name as -1 instead of throwing.
    QCOMPARE(store.pulseEntry(QString()), -1);
    QCOMPARE(store.pulseEntry(QStringLiteral("C")), -1);

    // A store already holding kCount pulses refuses another add with a throw and keeps its lines,
    // where append at capacity returns false instead.
    QList<QByteArray> full;
    for (int i = 0; i < ListingStore::kCount; ++i)
        full << PulseText("P" + QByteArray::number(i));
    store = ListedStore(full);
    QVERIFY_THROWS_EXCEPTION(std::exception, store.addPulse(PulseText("NEW")));
    QCOMPARE(lines(store), full);
}

// Event entries are counted from 0 over the event lines; an entry that reaches past the events, or
// one below 0, gives no value.
void ListingStoreTest::eventTextAtReadsOnlyEventLines_data()
{
    QTest::addColumn<QList<QByteArray>>("listed");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("text");
    const QList<QByteArray> both {EventText("A"), PulseText("A"), EventText("B")};
    QTest::newRow("first event") << both << 0 << EventText("A");
    QTest::newRow("second event") << both << 1 << EventText("B");
    QTest::newRow("a pulse line is no event") << both << 2 << QByteArray();
    QTest::newRow("negative") << both << -1 << QByteArray();
    QTest::newRow("pulses only") << QList<QByteArray> {PulseText("A")} << 0 << QByteArray();
}

void ListingStoreTest::eventTextAtReadsOnlyEventLines()
{
    QFETCH(QList<QByteArray>, listed);
    QFETCH(int, entry);
    QFETCH(QByteArray, text);
    const std::optional<QByteArray> read = ListedStore(listed).eventTextAt(entry);
    QCOMPARE(read.has_value(), !text.isEmpty());
    QCOMPARE(read.value_or(QByteArray()), text);
}

// Each row gives a listing and the pulse names that must survive setting a new event text; an
// empty device gets the event as its only line.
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
    // Whatever event was listed, the sent one is read back and is the only event, named SEQ1.
    QCOMPARE(store.eventText(), sent);
    QCOMPARE(store.eventNames(), QStringList {"SEQ1"});
    // The pulse entries still name their own lines.
    QCOMPARE(store.pulseNames(), pulses);
    // Exactly one line exists beyond the pulses: the sent event takes the place of a listed one
    // instead of adding a second, and joins as a new line when none was listed.
    QCOMPARE(store.LineCount(), int(pulses.size()) + 1);
}

QTEST_MAIN(ListingStoreTest)
#include "tst_listing_store.moc"
