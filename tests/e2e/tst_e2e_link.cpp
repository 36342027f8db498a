// The program finds the simulated device on a pseudo-terminal, takes its listing and its GPS
// reports, and copes with a device that misbehaves.
#include "app/main_window.h"
#include "device_run.h"
#include "e2e_expectations.h"
#include "link/packet_port.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "user_actions.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// The three colours are compared exactly with label palettes, so each must equal the RGB value the
// window sets. kGreen is 0x008000, not 0x00FF00.
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

// This reads the WindowText role of the label's palette. The connection label and the GPS status
// colours are checked through that role.
QColor fontColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// This is a linear scan that returns the index of the first packet whose body equals the given
// bytes, or -1 when there is none. Callers use > and >= to test both presence and order; for
// example, "END" as the ninth handled packet gives 8.
qsizetype indexOfBody(const QList<HandledPacket> &handled, const QByteArray &body)
{
    for (qsizetype i = 0; i < handled.size(); ++i) {
        if (handled[i].body == body)
            return i;
    }
    return -1;
}

} // namespace

// Each slot makes its own DeviceRun, starts the simulator with command-line options and waits on
// Form_Base's link state. It then checks run.handled, the packets the program processed with the
// link state, GPS caption, colour and data visibility at that moment, and run.written, the
// requests sent to the device.
class LinkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void deviceIsFoundListedAndReportsItsGpsState();
    void listingFillsBothWindows_data();
    void listingFillsBothWindows();
    void untaggedListingLineStaysOutOfThePulseLists();
    void listingThatStopsIsCutAndTheWindowsWork_data();
    void listingThatStopsIsCutAndTheWindowsWork();
    void unpluggedDeviceRestartsTheSearch_data();
    void unpluggedDeviceRestartsTheSearch();
    void sendDuringTheSearchIsRefusedAndTheDeviceStillFound();
    void deviceBackAfterActionsWhileAwayIsListedAgain_data();
    void deviceBackAfterActionsWhileAwayIsListedAgain();
};

void LinkTest::initTestCase()
{
    // The C locale keeps the texts compared below the same on any host locale.
    QLocale::setDefault(QLocale::c());
}

void LinkTest::deviceIsFoundListedAndReportsItsGpsState()
{
    DeviceRun run;
    // A short GPS interval makes reports frequent enough that all four status characters arrive
    // within kLinkTimeoutMs, which the final seen.size() check needs.
    QVERIFY(run.start({QStringLiteral("--gps-interval"), QStringLiteral("50")}));

    // Only the simulator's port is searched, and it opens.
    QCOMPARE(Items(Form_Base->ComboBox_PortCom), QStringList {run.port()});
    // The port table must hold exactly one entry, the simulator's, so no other port on the machine
    // is searched.
    QCOMPARE(Form_Base->link()->PortCount(), 1);
    QCOMPARE(Form_Base->link()->PortTable()[0], run.port());

    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connected"),
                              kLinkTimeoutMs);
    QCOMPARE(fontColor(Form_Base->Label_ConnexionUSB), kGreen);
    // Once connected, the connection timer must have stopped and the progress bar gone, with the
    // GPS logo and first status label in their place.
    QVERIFY(!Form_Base->link()->Timer_Connexion()->isActive());
    QVERIFY(Form_Base->ColorProgress_Connexion->isHidden());
    QVERIFY(Form_Base->Image_LogoGPS->isVisible());
    QVERIFY(Form_Base->Label_GPSStatus1->isVisible());
    QCOMPARE(Form_Base->link()->SdpoSerial()->Device(), run.port());

    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    // The probe's answer starts the listing; its replies keep state 1 until "END".
    const qsizetype end = indexOfBody(run.handled, "END");
    // The value must exceed 1 so that at least the probe answer "#" at index 0 and one listing
    // line come before "END".
    QVERIFY(end > 1);
    QCOMPARE(run.handled.first().body, QByteArray("#"));
    // Every packet before "END", including the probe answer, is handled in ReceivingListing. "END"
    // itself is already handled in ShowingGps, so the state changes while "END" is processed.
    for (qsizetype i = 0; i < end; ++i)
        QCOMPARE(run.handled[i].linkState, LinkState::ReceivingListing);
    QCOMPARE(run.handled[end].linkState, LinkState::ShowingGps);

    // "$G%" went out: the receiver's reports arrive and each shows its word.
    QTRY_VERIFY_WITH_TIMEOUT(indexOfBody(run.handled, "*") > end, kLinkTimeoutMs);
    // This is the expected view for each status byte. Only '-' (Awaiting) shows the data part.
    struct Status
    {
        QString caption;
        QColor color;
        bool dataShown;
    };
    const QHash<char, Status> statuses {
        {'+', {QStringLiteral("Received"), kGreen, false}},
        {'-', {QStringLiteral("Awaiting"), kRed, true}},
        {'@', {QStringLiteral("Update"), kBlue, false}},
        {'*', {QStringLiteral("Almanach"), kGreen, false}},
    };
    QSet<char> seen;
    // Each packet after "END" is looked up by its first byte. An unknown byte fails with the whole
    // body as the message.
    for (qsizetype i = end + 1; i < run.handled.size(); ++i) {
        const HandledPacket &packet = run.handled[i];
        QVERIFY2(statuses.contains(packet.body.front()), packet.body.constData());
        const Status &status = statuses[packet.body.front()];
        QCOMPARE(packet.linkState, LinkState::ShowingGps);
        QCOMPARE(packet.gpsStatus, status.caption);
        QCOMPARE(packet.gpsColor, status.color);
        QCOMPARE(packet.dataShown, status.dataShown);
        seen.insert(packet.body.front());
    }
    // Four means each status character in the table appeared at least once.
    QCOMPARE(seen.size(), 4);
    // Any line the run put in reports fails the test, and all of them are printed joined by
    // newlines.
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void LinkTest::listingFillsBothWindows_data()
{
    QTest::addColumn<QStringList>("options");
    // Each row restarts the simulator with one misbehaviour option, and all rows must give the
    // same shown listing.
    QTest::newRow("plain") << QStringList {};
    QTest::newRow("noise before every reply") << QStringList {QStringLiteral("--garbage")};
    QTest::newRow("untagged line before END") << QStringList {QStringLiteral("--bad-line")};
    QTest::newRow("paced at 56000 bit/s") << QStringList {QStringLiteral("--paced")};
}

void LinkTest::listingFillsBothWindows()
{
    QFETCH(QStringList, options);
    DeviceRun run;
    QVERIFY(run.start(options));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    // A failing check inside VerifyListingShown returns only from that helper, so the test stops
    // here on its failure flag.
    VerifyListingShown(run);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void LinkTest::untaggedListingLineStaysOutOfThePulseLists()
{
    DeviceRun run;
    // The untagged line comes from --bad-line. The 60000 interval keeps GPS reports out of the way
    // while the delete runs.
    QVERIFY(run.start(
        {QStringLiteral("--bad-line"), QStringLiteral("--gps-interval"), QStringLiteral("60000")}));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);

    // Deleting a pulse rebuilds both lists from the store's pulse lines.
    const int deleted = 3;
    // Index 3 is the fourth pulse. Its name is read before the pick so its removal from the store
    // can be awaited.
    const QString name = PulseControl<QComboBox>("ComboBox_FichiersImp")->itemText(deleted);
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), deleted);
    QStringList asked;
    AnswerYes(&asked);
    Click(PulseControl<QToolButton>("SpeedButton_Delete"));
    QTRY_VERIFY_WITH_TIMEOUT(!run.isPulseStored(name), kLinkTimeoutMs);
    // Both combo boxes must equal the stored pulse names exactly, so the untagged line must appear
    // in neither rebuilt list.
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), run.storedPulseNames());
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             run.storedPulseNames());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void LinkTest::listingThatStopsIsCutAndTheWindowsWork_data()
{
    QTest::addColumn<QStringList>("device");
    // -1: every text the device holds.
    QTest::addColumn<int>("textsSent");
    QTest::addColumn<bool>("statusesMeanwhile");
    // --no-end sends the event and every pulse line but never "END". -1 makes the expected count 1
    // + the number of stored pulses.
    QTest::newRow("every text, no END") << QStringList {"--no-end"} << -1 << false;
    // --silent answers the probe and then sends no listing line, so zero listing lines are
    // handled.
    QTest::newRow("silent after the probe") << QStringList {"--silent"} << 0 << false;
    // The listing stalls after two texts while GPS statuses still arrive. Those statuses must not
    // restart the 5 s cut.
    QTest::newRow("two texts, then statuses")
        << QStringList {"--stall-listing-after", "2", "--gps-interval", "100"} << 2 << true;
}

// The first listing stops: 5 s after its last line (statuses do not count) it is cut, the lists
// keep what they held before (nothing), the band says so, and the windows work.
void LinkTest::listingThatStopsIsCutAndTheWindowsWork()
{
    QFETCH(QStringList, device);
    QFETCH(int, textsSent);
    QFETCH(bool, statusesMeanwhile);
    DeviceRun run;
    QVERIFY(run.start(device));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connected"),
                              kLinkTimeoutMs);
    // ShowingGps is reached here without any "END", through the cut after 5 s with no listing
    // line.
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    QVERIFY(!Form_Base->Label_ListingNotice->isHidden());
    QCOMPARE(Form_Base->Label_ListingNotice->text(),
             QStringLiteral("The listing did not end (the device sent no line of its listing for "
                            "5 s): the lists show the listing before it."));
    // This counts packets handled in ReceivingListing, leaving out the "#" answer. With true it
    // counts one-byte status packets ('+', '-', '@', '*'); with false it counts listing lines.
    const auto handledWhileListing = [&run](bool statuses) {
        return int(std::count_if(run.handled.cbegin(), run.handled.cend(), [statuses](auto &p) {
            const bool status = p.body.size() == 1 && QByteArray("+-@*").contains(p.body[0]);
            return p.linkState == LinkState::ReceivingListing && status == statuses
                && !p.body.startsWith('#');
        }));
    };
    // With textsSent -1 the expected count is the event line plus one line per stored pulse; seven
    // pulses give 8.
    QCOMPARE(handledWhileListing(false),
             textsSent < 0 ? 1 + int(run.storedPulseNames().size()) : textsSent);
    // Statuses handled during the listing are expected only in the stalling row.
    QCOMPARE(handledWhileListing(true) > 0, statusesMeanwhile);
    // The copy and the lists take a listing only at "END".
    QCOMPARE(Form_Base->link()->store().LineCount(), 0);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 0);
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_FichiersEve")->count(), 0);

    // The same early return applies as after VerifyListingShown, since a failure inside the helper
    // does not end this function.
    VerifyResponsive();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connected"));
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void LinkTest::unpluggedDeviceRestartsTheSearch_data()
{
    // This is how many replies the simulator sends after the probe answer before it unplugs and
    // exits.
    QTest::addColumn<int>("replies");
    QTest::addColumn<bool>("listed");
    // The seeded store lists one event and seven pulses, then "END": nine replies.
    QTest::newRow("during the listing") << 3 << false;
    // Nine replies include "END", so the listing completes before the unplug and "END" is found.
    QTest::newRow("after the listing") << 9 << true;
}

void LinkTest::unpluggedDeviceRestartsTheSearch()
{
    QFETCH(int, replies);
    QFETCH(bool, listed);
    DeviceRun run;
    QVERIFY(run.start({QStringLiteral("--unplug-after"), QString::number(replies)}));
    // The simulator must end by itself with a normal exit and code 0, so the unplug is the
    // simulated one, not a crash.
    QTRY_COMPARE_WITH_TIMEOUT(run.simulator().state(), QProcess::NotRunning, kLinkTimeoutMs);
    QCOMPARE(run.simulator().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.simulator().exitCode(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->Label_ConnexionUSB->text(),
                              QStringLiteral("Awaiting \r\nconnexion"), kLinkTimeoutMs);
    // Everything sent before the unplugging was handled: the probe's answer and the replies.
    QCOMPARE(run.handled.size(), replies + 1);
    QCOMPARE(indexOfBody(run.handled, "END") >= 0, listed);
    QCOMPARE(fontColor(Form_Base->Label_ConnexionUSB), kRed);
    QVERIFY(Form_Base->Image_LogoGPS->isHidden());
    QVERIFY(Form_Base->Label_GPSStatus1->isHidden());
    QVERIFY(Form_Base->Label_GPSStatus2->isHidden());
    QVERIFY(Form_Base->ColorProgress_Connexion->isVisible());
    // The link must be back in Searching with the serial port closed and the connection timer
    // running again.
    QCOMPARE(Form_Base->link()->state(), LinkState::Searching);
    QVERIFY(!Form_Base->link()->SdpoSerial()->Active());
    QVERIFY(Form_Base->link()->Timer_Connexion()->isActive());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void LinkTest::sendDuringTheSearchIsRefusedAndTheDeviceStillFound()
{
    DeviceRun run;
    // Without options the state is read at once and must still be Searching, before the probe is
    // answered.
    QVERIFY(run.start());
    // The stored event is kept so the device can be shown unchanged after the refused Send.
    const QByteArray event = run.storedEvent();
    QCOMPARE(Form_Base->link()->state(), LinkState::Searching);
    QStringList warnings;
    AnswerOk(&warnings);
    Click(ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send"));
    // Exactly one warning box is expected, and its text names the ongoing search.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QStringLiteral("looking for the device")),
             qPrintable(warnings.first()));
    // The sequence window's comment label keeps its blank five-space text, so no upload status was
    // shown.
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QStringLiteral("     "));

    // The probe's answer is the handshake: the listing is asked for and comes.
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    // The first three writes are, in this order, the probe, the listing request and the GPS
    // request.
    QCOMPARE(run.written.mid(0, 3), (QList<QByteArray> {"$#%", "$D%", "$G%"}));
    VerifyListingShown(run);
    QCOMPARE(run.storedEvent(), event);
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void LinkTest::deviceBackAfterActionsWhileAwayIsListedAgain_data()
{
    QTest::addColumn<bool>("afterTheSearchGaveUp");
    QTest::newRow("while the search goes on") << false;
    QTest::newRow("after the search gave up") << true;
}

void LinkTest::deviceBackAfterActionsWhileAwayIsListedAgain()
{
    QFETCH(bool, afterTheSearchGaveUp);
    DeviceRun run;
    // The seeded store lists one event and seven pulses, then "END": nine replies.
    QVERIFY(run.start({QStringLiteral("--unplug-after"), QStringLiteral("9")}));
    QTRY_COMPARE_WITH_TIMEOUT(run.simulator().state(), QProcess::NotRunning, kLinkTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->Label_ConnexionUSB->text(),
                              QStringLiteral("Awaiting \r\nconnexion"), kLinkTimeoutMs);
    // The pulse list is captured before anything happens while away, so the relisting can be shown
    // to give the same names.
    const QStringList pulses = Items(PulseControl<QComboBox>("ComboBox_FichiersImp"));
    const qsizetype writtenBefore = run.written.size();

    // While the device is away: a pulse chosen, Update, Test and Send refused.
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), 3);
    QStringList warnings;
    // The pulse window's Send and Test and the sequence window's Send are each clicked. AnswerOk
    // is armed before each click, since each refusal raises its own box.
    for (QToolButton *button : {PulseControl<QToolButton>("SpeedButton_Send"),
                                PulseControl<QToolButton>("SpeedButton_Test"),
                                ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send")}) {
        AnswerOk(&warnings);
        Click(button);
    }
    QCOMPARE(warnings.size(), 3);
    // No request was written while the device was away.
    QCOMPARE(run.written.size(), writtenBefore);
    // The pulse window's comment stays at its blank seven-space text.
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("       "));
    if (afterTheSearchGaveUp) {
        // This waits for SearchGaveUp, and the search progress bar must then read 0.
        QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::SearchGaveUp,
                                  kLinkTimeoutMs);
        QCOMPARE(Form_Base->ColorProgress_Connexion->value(), 0);
    }
    const qsizetype handledBefore = run.handled.size();

    // The rare GPS reports (interval 60000) keep the handled count below at exactly the probe
    // answer plus the listing.
    QVERIFY(run.plugInAgain({QStringLiteral("--gps-interval"), QStringLiteral("60000")}));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connected"));
    // Probes until the answer, then the listing request and the GPS request, nothing else.
    QList<QByteArray> after = run.written.mid(writtenBefore);
    // This drops leading probes while the next write is also a probe, keeping the last one. For
    // example, "$#%","$#%","$#%","$D%","$G%" becomes "$#%","$D%","$G%". The size check keeps at
    // least three entries.
    while (after.size() > 3 && after.first() == "$#%" && after.at(1) == "$#%")
        after.removeFirst();
    QCOMPARE(after, (QList<QByteArray> {"$#%", "$D%", "$G%"}));
    QCOMPARE(run.handled.at(handledBefore).body, QByteArray("#"));
    // The 10 packets are the probe answer plus nine listing replies, the last being "END", with no
    // GPS report yet.
    QCOMPARE(run.handled.size(), handledBefore + 10);
    QCOMPARE(run.handled.last().body, QByteArray("END"));
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), pulses);
    VerifyListingShown(run);
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

QTEST_MAIN(LinkTest)
#include "tst_e2e_link.moc"
