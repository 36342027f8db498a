/*
 * Checks the device simulator from outside its process. Each test starts a DevsimProcess with
 * command-line options, sends framed commands (a '$', a body and a '%'), and compares the packets
 * that come back with the files in the simulator's store. init() gives every test a fresh
 * temporary folder, and the store is its "store" subfolder. Snapshot() of the whole outer folder,
 * taken before and after a command, shows whether the command changed anything, even beside the
 * store. Fault options such as --paced, --garbage, --no-end, --silent and the stall options are
 * tried with the same checks, to show which replies each one removes, delays or adds.
 */
#include "devsim_process.h"
#include "worked_examples.h"

#include "core/protocol/pulse_names.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The worked examples: a 3 ms red-orange square TOP, and the event SEQ1 firing FLASH.
const QByteArray &kTopPulse = kWorkedPulseText;
const QByteArray &kSeq1Event = kWorkedEventText;

// Gives the worked pulse under another name. QByteArray::replace changes every occurrence of
// "TOP.imp", so "A.B" turns each one into "A.B.imp".
QByteArray PulseNamed(const QByteArray &name)
{
    // A copy is needed because replace works in place and kTopPulse is a const reference.
    QByteArray text = kTopPulse;
    return text.replace("TOP.imp", name + ".imp");
}

QByteArray Framed(const QByteArray &body)
{
    // Wraps a body in the command frame, as in "$D%": '$' opens the command and '%' closes it.
    return '$' + body + '%';
}

QByteArray FileContents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so a comparison with the expected text
    // fails instead of aborting. An empty file and a missing file compare the same.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry under folder with its bytes, links as their targets, so that any change shows.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    // Hidden and System take in dot-files and links whose targets are gone. NoDotAndDotDot keeps
    // "." and ".." out of the recursion.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The key is the full path, so a new, moved or removed entry anywhere under the folder
        // differs. A folder is recorded as "<dir>", so even a new empty folder shows.
        entries.insert(info.filePath(),
                       info.isSymLink()
                           ? info.symLinkTarget().toUtf8()
                           : (info.isFile() ? FileContents(info.filePath()) : QByteArray("<dir>")));
    }
    return entries;
}

} // namespace

// Each private slot is one QtTest case, and a slot ending in _data supplies that case's rows. The
// outer folder is replaced before every case, so no store carries over from one case to the next.
class DevsimTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void probeIsAnsweredWithABodyBeginningWithHash();
    void listingGivesTheEventThenThePulsesThenEnd_data();
    void listingGivesTheEventThenThePulsesThenEnd();
    void uploadIsStoredByteForByteAndAnsweredOnce_data();
    void uploadIsStoredByteForByteAndAnsweredOnce();
    void eraseRemovesThePulseFile();
    void pulseNamesAreTakenExactlyAsTheProgramTakesThem_data();
    void pulseNamesAreTakenExactlyAsTheProgramTakesThem();
    void eraseOutsideTheStoreIsRefused_data();
    void eraseOutsideTheStoreIsRefused();
    void garbageInputLeavesTheDeviceAnswering();
    void gpsStatusRepliesFollowTheRequest();
    void noEndLeavesTheListingOpen();
    void stalledListingStopsWhileStatusesGoOn_data();
    void stalledListingStopsWhileStatusesGoOn();
    void badLineAddsOneUntaggedLineBeforeEnd();
    void silentDeviceAnswersOnlyTheProbe();
    void uploadAnswerCanComeLateOrNever();
    void numberedAnswersNameTheirUpload();
    void unplugAfterClosesThePortAfterThatManyReplies();
    void linkPointsAtThePortAndGoesAtExit();

private:
    // The folder passed to the simulator with --store. The tests read files back through
    // device.storeFolder().
    QString storeArgument() const { return m_outer->filePath(QStringLiteral("store")); }
    // Held by pointer so that init() can replace it for each test, which removes the previous
    // folder.
    std::unique_ptr<QTemporaryDir> m_outer;
};

void DevsimTest::init()
{
    // The store sits one level down, so that a write beyond it lands where a snapshot sees it.
    m_outer = std::make_unique<QTemporaryDir>();
    QVERIFY(m_outer->isValid());
}

void DevsimTest::probeIsAnsweredWithABodyBeginningWithHash()
{
    DevsimProcess device;
    // Started with no store, so the probe must be answered without one.
    QVERIFY(device.start({}));
    device.send("$#%");
    // Waits up to 10 s for the first packet, which allows time for the process to start.
    QTRY_VERIFY_WITH_TIMEOUT(!device.packets().isEmpty(), 10000);
    QVERIFY(device.packets().constFirst().startsWith('#'));
}

void DevsimTest::listingGivesTheEventThenThePulsesThenEnd_data()
{
    QTest::addColumn<QStringList>("faults");
    // Each row's options are added to the start options. The listing must come out the same on a
    // clean line, with garbage between replies, and when paced.
    QTest::newRow("clean line") << QStringList();
    QTest::newRow("garbage between replies") << QStringList {QStringLiteral("--garbage")};
    QTest::newRow("paced") << QStringList {QStringLiteral("--paced")};
}

void DevsimTest::listingGivesTheEventThenThePulsesThenEnd()
{
    QFETCH(QStringList, faults);
    DevsimProcess device;
    QVERIFY(device.start(QStringList {QStringLiteral("--store"), storeArgument()} + faults));
    const auto listing = device.repliesTo("$D%");
    QVERIFY(listing);
    // Seven lines is the smallest complete listing: the event, five pulses (one for each waveform
    // kind checked below) and "END".
    QVERIFY(listing->size() >= 7);
    QCOMPARE(listing->constLast(), QByteArray("END"));

    const QByteArray event = listing->constFirst();
    QVERIFY(event.startsWith("<event>"));
    // The event text sent must be the bytes of event.eve, unchanged.
    QCOMPARE(FileContents(device.storeFolder() + QStringLiteral("/event.eve")), event);
    EventReading eventReading;
    ParseEventText(event, eventReading);
    QVERIFY(eventReading.date && eventReading.date->isValid());

    QSet<QByteArray> pulseNames;
    QSet<int> kinds;
    // mid(1, size - 2) drops the event at the front and "END" at the back. For 8 lines it keeps
    // indexes 1 to 6.
    for (const QByteArray &pulse : listing->mid(1, listing->size() - 2)) {
        QVERIFY(pulse.startsWith("<impulse>"));
        const QByteArray name = PulseNameFromText(pulse);
        QCOMPARE(FileContents(device.storeFolder() + QStringLiteral("/impuls/") + name + ".imp"),
                 pulse);
        PulseReading reading;
        ParsePulseText(pulse, reading);
        // Every duration must be above zero and at most kMaxPulseDuration.
        QVERIFY(reading.duration > 0 && reading.duration <= kMaxPulseDuration);
        pulseNames << name;
        kinds << reading.waveformKind;
    }
    QVERIFY(pulseNames.size() >= 5);
    // This is an exact set: each of the five kinds appears, and no other kind does.
    QCOMPARE(kinds, (QSet<int> {kSquare, kSinus, kTriangle, kRampUp, kRampDown}));
    // The pulse that the seeded event names must be one of the pulses listed.
    QVERIFY(pulseNames.contains(EventPulseName(event)));
}

void DevsimTest::uploadIsStoredByteForByteAndAnsweredOnce_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    // The second column is where the upload must land, relative to the store.
    QTest::newRow("pulse") << kTopPulse << QStringLiteral("impuls/TOP.imp") << QStringList();
    // Only ".imp" is added to the name, so a name with dots is kept whole and not cut at its first
    // dot.
    QTest::newRow("pulse named with dots")
        << PulseNamed("A.B") << QStringLiteral("impuls/A.B.imp") << QStringList();
    QTest::newRow("event") << kSeq1Event << QStringLiteral("event.eve") << QStringList();
    // Taken in at the line's pace, the command arrives whole all the same.
    QTest::newRow("pulse, paced") << kTopPulse << QStringLiteral("impuls/TOP.imp")
                                  << QStringList {QStringLiteral("--paced")};
}

void DevsimTest::uploadIsStoredByteForByteAndAnsweredOnce()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    DevsimProcess device;
    QVERIFY(device.start(QStringList {QStringLiteral("--store"), storeArgument()} + options));
    // Exactly one "OK" answers the upload: a missing or repeated answer fails.
    QCOMPARE(device.repliesTo(Framed(text)), QList<QByteArray> {"OK"});
    QCOMPARE(FileContents(device.storeFolder() + QLatin1Char('/') + file), text);
}

void DevsimTest::eraseRemovesThePulseFile()
{
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--store"), storeArgument()}));
    const QString flash = device.storeFolder() + QStringLiteral("/impuls/FLASH.imp");
    // The seeded store holds FLASH before the erase.
    QVERIFY(QFile::exists(flash));
    const auto before = Snapshot(m_outer->path());

    // An erase gets no reply, so the comparison is with an empty list.
    QCOMPARE(device.repliesTo("$E<impuls/FLASH.imp>%"), QList<QByteArray> {});

    auto expected = before;
    // The erase must remove exactly this file and leave every other entry under the outer folder
    // as it was.
    expected.remove(flash);
    QCOMPARE(Snapshot(m_outer->path()), expected);
    // A later listing must not contain a pulse named FLASH.
    const auto listing = device.repliesTo("$D%");
    QVERIFY(listing);
    for (const QByteArray &text : *listing)
        QVERIFY(!text.startsWith("<impulse>") || PulseNameFromText(text) != "FLASH");
}

void DevsimTest::pulseNamesAreTakenExactlyAsTheProgramTakesThem_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("taken");
    // Dots inside a name are accepted.
    QTest::newRow("two dots inside") << QByteArray("A..B") << true;
    // A hidden file on the device.
    QTest::newRow("dots alone") << QByteArray("..") << false;
    // Surrounding spaces are accepted and stay part of the stored file name.
    QTest::newRow("spaces around") << QByteArray(" A ") << true;
    QTest::newRow("accented, in UTF-8") << QByteArray("\xc3\x89T\xc3\x89") << true;
    QTest::newRow("parent") << QByteArray("../EVIL") << false;
    QTest::newRow("grandparent") << QByteArray("../../EVIL") << false;
    QTest::newRow("slash") << QByteArray("a/b") << false;
    QTest::newRow("absolute") << QByteArray("/tmp/EVIL") << false;
    QTest::newRow("backslash") << QByteArray("a\\b") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("spaces only") << QByteArray("   ") << false;
    QTest::newRow("control character") << QByteArray("x\x01y") << false;
    // The explicit length keeps the byte after the NUL. Without it, construction would stop at the
    // NUL.
    QTest::newRow("NUL") << QByteArray("x\0y", 3) << false;
    QTest::newRow("command start") << QByteArray("A$B") << false;
    QTest::newRow("tag brackets") << QByteArray("A<B>") << false;
}

// What the program's windows refuse the device refuses, and what they send it stores: an
// upload the program reports as completed is held under its name, inside the store.
void DevsimTest::pulseNamesAreTakenExactlyAsTheProgramTakesThem()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, taken);
    // The program's own name check must give the row's answer: an empty problem string means the
    // name is accepted.
    QCOMPARE(PulseNameProblem(QString::fromUtf8(name)).isEmpty(), taken);

    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--store"), storeArgument()}));
    // For a refused name, the folder must stay exactly as it was before the upload.
    auto expected = Snapshot(m_outer->path());
    const QByteArray text = PulseNamed(name);
    // A single reply, "OK" or "ERR", depending on the row.
    QCOMPARE(device.repliesTo(Framed(text)), QList<QByteArray> {taken ? "OK" : "ERR"});
    if (taken)
        expected.insert(device.storeFolder() + "/impuls/" + QString::fromUtf8(name) + ".imp", text);
    QCOMPARE(Snapshot(m_outer->path()), expected);
}

void DevsimTest::eraseOutsideTheStoreIsRefused_data()
{
    QTest::addColumn<QByteArray>("path");
    // Both of the first two rows lead to victim.imp in the outer folder: store/impuls/../../ and
    // store/../ both end there.
    QTest::newRow("up from the pulses") << QByteArray("impuls/../../victim.imp");
    QTest::newRow("without the pulse folder") << QByteArray("../victim.imp");
    QTest::newRow("the event") << QByteArray("impuls/../event.eve");
    QTest::newRow("a folder") << QByteArray("impuls/");
    QTest::newRow("absolute") << QByteArray("/tmp/victim.imp");
}

void DevsimTest::eraseOutsideTheStoreIsRefused()
{
    QFETCH(QByteArray, path);
    // The victim file sits where the climbing paths point, so an erase that followed such a path
    // would show up in the snapshot.
    QFile victim(m_outer->filePath(QStringLiteral("victim.imp")));
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.close();
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--store"), storeArgument()}));
    const auto before = Snapshot(m_outer->path());
    // No reply comes either way, so only the snapshot tells a refusal from an erase.
    QCOMPARE(device.repliesTo("$E<" + path + ">%"), QList<QByteArray> {});
    QCOMPARE(Snapshot(m_outer->path()), before);
}

void DevsimTest::garbageInputLeavesTheDeviceAnswering()
{
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--store"), storeArgument()}));
    const auto before = Snapshot(m_outer->path());
    // A fixed seed makes every run send the same bytes, so a failure repeats.
    QRandomGenerator random(20130218);
    QByteArray garbage(64 * 1024, '\0');
    // The fill writes size / 4 words of four bytes each, 16384 in all, which covers the whole 64
    // KiB buffer.
    random.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);
    // Unterminated upload-like and erase-like bodies too, each closed by the final "%".
    device.send(garbage + "$<impulse>" + garbage + "%$E<impuls/" + garbage + "%");
    // A lone "%" after everything else must still get a result from repliesTo.
    QVERIFY(device.repliesTo("%").has_value());
    // The simulator must still be running after the garbage.
    QCOMPARE(device.process().state(), QProcess::Running);
    QCOMPARE(Snapshot(m_outer->path()), before);
}

void DevsimTest::gpsStatusRepliesFollowTheRequest()
{
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--gps-interval"), QStringLiteral("10")}));
    device.send("$G%");
    // Collects the status packets until a "*" arrives. The "*" itself is in the list and is
    // checked below.
    const auto statuses = device.waitFor("*");
    QVERIFY(statuses);
    // The first status after the request is "-".
    QCOMPARE(statuses->constFirst(), QByteArray("-"));
    QVERIFY(statuses->contains("+"));
    QVERIFY(statuses->contains("@"));
    for (const QByteArray &status : *statuses)
        QVERIFY2(QByteArrayList({"-", "+", "@", "*"}).contains(status), status.constData());
}

void DevsimTest::noEndLeavesTheListingOpen()
{
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--store"), storeArgument(), QStringLiteral("--no-end")}));
    const auto listing = device.repliesTo("$D%");
    QVERIFY(listing);
    QVERIFY(!listing->isEmpty());
    QVERIFY(listing->constFirst().startsWith("<event>"));
    // The listing stops at a pulse, with no "END".
    QVERIFY(listing->constLast().startsWith("<impulse>"));
    QVERIFY(!listing->contains("END"));
}

void DevsimTest::stalledListingStopsWhileStatusesGoOn_data()
{
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("fromListing");
    // "after" is how many texts are sent before the listing stalls; "fromListing" is which listing
    // stalls, counting from 1. The last row completes the first listing and cuts the second after
    // three texts.
    QTest::newRow("after two texts") << 2 << 1;
    QTest::newRow("before any text") << 0 << 1;
    QTest::newRow("the second listing") << 3 << 2;
}

void DevsimTest::stalledListingStopsWhileStatusesGoOn()
{
    QFETCH(int, after);
    QFETCH(int, fromListing);
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--store"), storeArgument(),
                          QStringLiteral("--stall-listing-after"), QString::number(after),
                          QStringLiteral("--stall-from-listing"), QString::number(fromListing),
                          QStringLiteral("--gps-interval"), QStringLiteral("20")}));
    // Listings before the stalled one must end with "END".
    for (int listing = 1; listing < fromListing; ++listing) {
        const auto whole = device.repliesTo("$D%");
        QVERIFY(whole);
        QCOMPARE(whole->constLast(), QByteArray("END"));
    }
    // Remembers the packet count so that only packets from the stalled listing are checked below.
    const qsizetype before = device.packets().size();
    device.send("$D%");
    // Statuses come after the texts sent, and no "END" ever.
    const auto replies = device.waitFor("*");
    QVERIFY(replies);
    const QList<QByteArray> stalled = device.packets().mid(before);
    // The first "after" packets are texts, each beginning with '<'. With after = 0 there are none.
    for (int text = 0; text < after; ++text)
        QVERIFY2(stalled.at(text).startsWith('<'), stalled.at(text).constData());
    // Everything after the texts must be a status, so an "END" here fails the test.
    for (const QByteArray &status : stalled.mid(after))
        QVERIFY2(QByteArrayList({"-", "+", "@", "*"}).contains(status), status.constData());
}

void DevsimTest::badLineAddsOneUntaggedLineBeforeEnd()
{
    DevsimProcess plain;
    // Both simulators use the same store, so their listings can differ only by the bad line.
    QVERIFY(plain.start({QStringLiteral("--store"), storeArgument()}));
    const auto good = plain.repliesTo("$D%");
    DevsimProcess faulty;
    QVERIFY(
        faulty.start({QStringLiteral("--store"), storeArgument(), QStringLiteral("--bad-line")}));
    const auto bad = faulty.repliesTo("$D%");
    QVERIFY(good && bad);
    QCOMPARE(bad->size(), good->size() + 1);
    // The bad line is the one just before "END". In 9 lines, that is index 7.
    const QByteArray line = bad->at(bad->size() - 2);
    QVERIFY(!line.contains('<'));
    auto withoutLine = *bad;
    withoutLine.removeAt(bad->size() - 2);
    // Removing it must leave exactly the plain listing.
    QCOMPARE(withoutLine, *good);
}

void DevsimTest::silentDeviceAnswersOnlyTheProbe()
{
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--store"), storeArgument(), QStringLiteral("--silent")}));
    const auto before = Snapshot(m_outer->path());
    QCOMPARE(device.repliesTo("$D%"), QList<QByteArray> {});
    // The upload gets no reply, and it is not stored either, as the snapshot below shows.
    QCOMPARE(device.repliesTo(Framed(kTopPulse)), QList<QByteArray> {});
    QCOMPARE(Snapshot(m_outer->path()), before);
}

void DevsimTest::uploadAnswerCanComeLateOrNever()
{
    DevsimProcess late;
    // No store is given here: only the delayed answer is checked.
    QVERIFY(late.start({QStringLiteral("--late-upload"), QStringLiteral("300")}));
    // Nothing comes back at once; the "OK" arrives afterwards.
    QCOMPARE(late.repliesTo(Framed(kTopPulse)), QList<QByteArray> {});
    QCOMPARE(late.waitFor("OK"), QList<QByteArray> {"OK"});

    DevsimProcess mute;
    QVERIFY(mute.start(
        {QStringLiteral("--store"), storeArgument(), QStringLiteral("--no-upload-answer")}));
    QCOMPARE(mute.repliesTo(Framed(kTopPulse)), QList<QByteArray> {});
    // Even with no answer, the pulse is stored byte for byte.
    QCOMPARE(FileContents(mute.storeFolder() + QStringLiteral("/impuls/TOP.imp")), kTopPulse);
}

void DevsimTest::numberedAnswersNameTheirUpload()
{
    DevsimProcess device;
    QVERIFY(device.start(
        {QStringLiteral("--store"), storeArgument(), QStringLiteral("--numbered-answers")}));
    // The count runs across uploads of both kinds: pulse 1, event 2, pulse 3.
    QCOMPARE(device.repliesTo(Framed(kTopPulse)), QList<QByteArray> {"OK 1"});
    QCOMPARE(device.repliesTo(Framed(kSeq1Event)), QList<QByteArray> {"OK 2"});
    QCOMPARE(device.repliesTo(Framed(PulseNamed("SECOND"))), QList<QByteArray> {"OK 3"});
}

void DevsimTest::unplugAfterClosesThePortAfterThatManyReplies()
{
    DevsimProcess device;
    QVERIFY(device.start({QStringLiteral("--unplug-after"), QStringLiteral("2")}));
    device.send("$D%");
    QTRY_VERIFY_WITH_TIMEOUT(device.hungUp(), 10000);
    // Exactly two replies come before the hang-up: the event and then the first pulse.
    QCOMPARE(device.packets().size(), 2);
    QVERIFY(device.packets().at(0).startsWith("<event>"));
    QVERIFY(device.packets().at(1).startsWith("<impulse>"));
    // After the unplug, the simulator exits by itself, normally and with code 0.
    QTRY_COMPARE_WITH_TIMEOUT(device.process().state(), QProcess::NotRunning, 10000);
    QCOMPARE(device.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(device.process().exitCode(), 0);
}

void DevsimTest::linkPointsAtThePortAndGoesAtExit()
{
    const QString link = m_outer->filePath(QStringLiteral("luxora-port"));
    {
        DevsimProcess device;
        QVERIFY(device.start({QStringLiteral("--link"), link}));
        // The link must point at the simulator's port.
        QCOMPARE(QFileInfo(link).symLinkTarget(), device.portName());
        // Terminated from outside, the simulator must still exit with code 0.
        device.process().terminate();
        QVERIFY(device.process().waitForFinished(10000));
        QCOMPARE(device.process().exitCode(), 0);
    }
    // Once the simulator has exited, the link must be gone.
    QVERIFY(!QFileInfo(link).isSymLink());
}

QTEST_GUILESS_MAIN(DevsimTest)
#include "tst_devsim.moc"
