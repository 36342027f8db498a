/*
 * Drives the device link through a simulated backend and checks the store, the lists and labels of
 * both windows, the link state and the bytes written. Messages go in as framed "#...%" bodies, and
 * takeWritten gives and clears what the program sent. reach() brings the link to a state the way a
 * device and an operator would: a connection timer tick, the "##%" handshake, a listing of one
 * event and two pulses, then a sequence upload. Each test starts from its own LuxoraRun.
 */
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
QColor fontColor(const QLabel *label)
{
    // A label's colour is read from its WindowText palette role, the role the status colours are
    // compared against.
    return label->palette().color(QPalette::WindowText);
}

// Brings the link to a state the way a device and an operator do.
void reach(LuxoraRun &run, LinkState state)
{
    // The first connection timer tick starts the search, and Searching stops here.
    Form_Base->link()->Timer_ConnexionTimer();
    if (state == LinkState::Searching)
        return;
    // An empty status body from the device is the handshake that starts the listing.
    run.backend->inject("##%");
    if (state == LinkState::ReceivingListing)
        return;
    // After this listing the link shows the GPS status; WaitingForUpload also needs a sequence
    // upload started.
    run.list({EventText("P1"), PulseText("P1"), PulseText("P2")});
    if (state == LinkState::WaitingForUpload)
        Form_BuildSequence->SpeedButton_SendClick();
}
} // namespace

class DeviceProtocolTest : public QObject
{
    Q_OBJECT
private slots:
    void listingFillsTheStoreAndBothWindows();
    void onlyExactEndClosesTheListing();
    void emptyBodyChangesNothingInAnyState_data();
    void emptyBodyChangesNothingInAnyState();
    void gpsStatusShowsItsWordInItsColour();
    void anyReplyAnswersAnUploadOnceItCanHaveArrived();
    void uploadNotAnsweredInTimeIsNotConfirmed();
    void secondAnswerDoesNotRestartTheMessageTimer();
    void linesPastTheStoreAreDroppedAndToldOnce();
    void listingWithoutEventOrSecondPulseReadsNothingOutside();
    void linesThatAreNeitherPulseNorEventAreLeftOut();
    void unreadablePulseAtListingEndIsReportedAndGpsStillStarts();
    void commandsWaitForTheListedDevice_data();
    void commandsWaitForTheListedDevice();
    void uploadLostWithTheDeviceIsNotCompleted();
};

void DeviceProtocolTest::listingFillsTheStoreAndBothWindows()
{
    LuxoraRun run;
    run.connectDevice();
    // Clears the handshake bytes so the last check sees only what follows the listing.
    run.takeWritten();
    const QList<QByteArray> texts = {EventText("P3"), PulseText("P1", 255, 0, 0),
                                     PulseText("P2", 0, 255, 0), PulseText("P3", 0, 0, 255)};
    run.list(texts);

    QCOMPARE(Form_Base->link()->store().LineCount(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Form_Base->link()->store().ReceivedLines()[i + 1], texts[i]);
    QCOMPARE(Form_Base->link()->store().FirstPulseLine(), 2);
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_FichiersEve")),
             QStringList {"SEQ1"});
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")),
             (QStringList {"P1", "P2", "P3"}));
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             (QStringList {"P1", "P2", "P3"}));
    // The sequence builder loaded SEQ1, which fires P3.
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText(),
             QStringLiteral("P3"));
    // The pulse window selected the second entry and loaded it.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    // Entry 1 is P2, made in pure green, so a green component of 255 shows it was loaded.
    QCOMPARE(Green(Form_PulseDesign->draft().colour()), 255);
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // After the listing the only bytes sent are "$G%", the request for the GPS status.
    QCOMPARE(run.takeWritten(), QByteArray("$G%"));
    QVERIFY(run.reports.isEmpty());
}

void DeviceProtocolTest::onlyExactEndClosesTheListing()
{
    LuxoraRun run;
    run.connectDevice();
    // Lowercase "end" and "END " with a trailing space do not end the listing; they are received
    // with the pulse while the listing goes on.
    run.backend->inject("#end%#END %#" + PulseText("P1") + "%");
    QCOMPARE(Form_Base->link()->state(), LinkState::ReceivingListing);
    // The windows' copy changes at the listing's end only.
    QCOMPARE(Form_Base->link()->store().LineCount(), 0);
    run.backend->inject("#END%");
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // Neither is a pulse or an event text, so the store holds the pulse alone.
    QCOMPARE(Form_Base->link()->store().LineCount(), 1);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[1], PulseText("P1"));
    // In the GPS state "END" starts with no status character.
    const QString before = Form_Base->Label_GPSStatus1->text();
    run.backend->inject("#END%");
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QCOMPARE(Form_Base->link()->store().LineCount(), 1);
    // An unchanged label shows "END" was not read as a status in the GPS state.
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), before);
}

void DeviceProtocolTest::emptyBodyChangesNothingInAnyState_data()
{
    QTest::addColumn<LinkState>("state");
    QTest::newRow("searching") << LinkState::Searching;
    QTest::newRow("receiving the listing") << LinkState::ReceivingListing;
    QTest::newRow("waiting for an upload's answer") << LinkState::WaitingForUpload;
    QTest::newRow("showing the GPS status") << LinkState::ShowingGps;
}

void DeviceProtocolTest::emptyBodyChangesNothingInAnyState()
{
    QFETCH(LinkState, state);
    LuxoraRun run;
    // Run once in each of the four link states given by the data rows.
    reach(run, state);
    run.takeWritten();
    const int lines = run.store().LineCount();
    const QString comment = ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text();
    run.backend->inject("#%");
    QCOMPARE(Form_Base->link()->state(), state);
    QCOMPARE(run.store().LineCount(), lines);
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), comment);
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Awaiting"));
    // An empty body is never answered, whatever the state.
    QCOMPARE(run.takeWritten(), QByteArray());
}

void DeviceProtocolTest::gpsStatusShowsItsWordInItsColour()
{
    struct Step
    {
        QByteArray body;
        QString word;
        QColor color;
        bool dataShown;
    };
    // This is 0x008000; Qt::green is 0x00FF00 and would not match.
    const QColor green(0x00, 0x80, 0x00);
    // Only "-" shows the second GPS label. In "+xyz", the first character alone picks the word.
    // After it, "?" leaves the label reading Received in green.
    const QList<Step> steps = {
        {"+", "Received", green, false},          {"-", "Awaiting", QColor(Qt::red), true},
        {"@", "Update", QColor(Qt::blue), false}, {"*", "Almanach", green, false},
        {"-", "Awaiting", QColor(Qt::red), true}, {"+xyz", "Received", green, false},
        {"?", "Received", green, false},
    };
    LuxoraRun run;
    reach(run, LinkState::ShowingGps);
    for (const Step &step : steps) {
        run.backend->inject("#" + step.body + "%");
        QCOMPARE(Form_Base->Label_GPSStatus1->text(), step.word);
        QCOMPARE(fontColor(Form_Base->Label_GPSStatus1), step.color);
        QCOMPARE(Form_Base->Label_GPSStatus2->isHidden(), !step.dataShown);
        QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    }
}

void DeviceProtocolTest::anyReplyAnswersAnUploadOnceItCanHaveArrived()
{
    LuxoraRun run;
    reach(run, LinkState::ShowingGps);
    // A status arrives before the upload, so the GPS label already holds a word.
    run.backend->inject("#+%");
    Form_PulseDesign->SpeedButton_SendClick();
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    // While the upload is on the line, a status is a status.
    run.backend->inject("#@%");
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Update"));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    // Once it can have arrived, a status is still a status, never the answer.
    run.letUploadArrive();
    run.backend->inject("#-%");
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Awaiting"));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    // A one-character body is still a status, while the two characters of "-x" complete the
    // upload.
    run.backend->inject("#-x%");
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Upload completed"));
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
             QStringLiteral("Upload completed"));
    QCOMPARE(fontColor(PulseControl<QLabel>("Label_Comment")), QColor(0x00, 0x80, 0x00));
    // Taken as the answer, not as a GPS status.
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Awaiting"));
    // The message timer clears the notice; calling its slot clears both labels and stops it.
    QVERIFY(Form_Base->Timer_Messages->isActive());
    Form_Base->Timer_MessagesTimer();
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QString());
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QString());
    QVERIFY(!Form_Base->Timer_Messages->isActive());
}

void DeviceProtocolTest::uploadNotAnsweredInTimeIsNotConfirmed()
{
    LuxoraRun run;
    reach(run, LinkState::ShowingGps);
    Form_PulseDesign->SpeedButton_SendClick();
    // The deadline falls five seconds after the moment the upload can reach the device.
    const LinkTime deadline = run.link().pendingUpload()->deadline;
    QCOMPARE(deadline - run.link().pendingUpload()->reachesDevice,
             LinkTime(std::chrono::seconds(5)));
    // Time moves to one tick before the deadline, and the upload is still awaited.
    run.passTime(deadline - run.link().now() - LinkTime(1));
    QCOMPARE(run.link().state(), LinkState::WaitingForUpload);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    run.takeWritten();
    // This last tick reaches the deadline, which ends the wait without an answer.
    run.passTime(LinkTime(1));
    // Before anything else is sent, the device tells what it holds.
    QCOMPARE(run.link().state(), LinkState::ReceivingListing);
    QCOMPARE(run.takeWritten(), QByteArray("$D%"));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Not confirmed"));
    QCOMPARE(fontColor(PulseControl<QLabel>("Label_Comment")), QColor(0xFF, 0x00, 0x00));
    // The sequence label keeps its five-space idle text because the pulse window made the upload.
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QStringLiteral("     "));
    QVERIFY(!Form_Base->Timer_Messages->isActive());
    // A late answer is no answer, nor a listing line.
    run.backend->inject("#OK%");
    run.list({EventText("P1"), PulseText("P1"), PulseText("P2")});
    QCOMPARE(run.link().state(), LinkState::ShowingGps);
    // The pulse sent unchanged is the one the device lists.
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(),
             QStringLiteral("Not confirmed, but the device holds it"));
    // Choosing a pulse takes the notice away; the GPS state is asked for again.
    run.takeWritten();
    Form_PulseDesign->loadListedPulse(0);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QString());
    QCOMPARE(run.takeWritten(), QByteArray("$G%"));
}

void DeviceProtocolTest::secondAnswerDoesNotRestartTheMessageTimer()
{
    LuxoraRun run;
    reach(run, LinkState::WaitingForUpload);
    run.answerUpload("ok");
    // Waits 300 ms so the timer's remaining time has dropped; a restarted timer would show more
    // than was read.
    QTest::qWait(300);
    const int remaining = Form_Base->Timer_Messages->remainingTime();
    Form_BuildSequence->SpeedButton_SendClick();
    run.answerUpload("ok");
    // A second answer may shorten the remaining time but never lengthen it.
    QVERIFY(Form_Base->Timer_Messages->remainingTime() <= remaining);
}

void DeviceProtocolTest::linesPastTheStoreAreDroppedAndToldOnce()
{
    LuxoraRun run;
    run.connectDevice();
    QList<QByteArray> texts = {EventText("P01")};
    // With one event and 22 pulses, 23 lines are listed.
    for (int i = 1; i <= 22; ++i)
        texts << PulseText("P" + QByteArray::number(i).rightJustified(2, '0'));
    QStringList warnings;
    AnswerOk(&warnings);
    run.list(texts);
    QCOMPARE(Form_Base->link()->store().LineCount(), 20);
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[20], texts[19]);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 19);
    QCOMPARE(warnings.size(), 1);
    // A single warning is shown for the dropped lines, and it contains 23, the number of lines
    // listed.
    QVERIFY(warnings.first().contains(QStringLiteral("23")));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
}

void DeviceProtocolTest::listingWithoutEventOrSecondPulseReadsNothingOutside()
{
    LuxoraRun run;
    run.connectDevice();
    run.takeWritten();
    run.list({PulseText("ONLY")});
    QCOMPARE(Form_Base->link()->store().FirstPulseLine(), 1);
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_FichiersEve")->count(), 0);
    // No pulse is selected, and nothing is read outside the one listed pulse.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), -1);
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QCOMPARE(run.takeWritten(), QByteArray("$G%"));
    QVERIFY(run.reports.isEmpty());
}

void DeviceProtocolTest::linesThatAreNeitherPulseNorEventAreLeftOut()
{
    LuxoraRun run;
    run.connectDevice();
    run.list({EventText("A"), "garbage without tags", PulseText("A"), PulseText("B"),
              "0123456789<impulse>"});
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_FichiersEve")),
             QStringList {"SEQ1"});
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"A", "B"}));
    // They leave the store as well, so the pulse lines follow each other without a gap.
    QCOMPARE(Form_Base->link()->store().LineCount(), 3);
    QCOMPARE(Form_Base->link()->store().FirstPulseLine(), 2);
    QCOMPARE(PulseNameFromText(Form_Base->link()->store().ReceivedLines()[2]), QByteArray("A"));
    QCOMPARE(PulseNameFromText(Form_Base->link()->store().ReceivedLines()[3]), QByteArray("B"));
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[4], QByteArray());
}

void DeviceProtocolTest::unreadablePulseAtListingEndIsReportedAndGpsStillStarts()
{
    LuxoraRun run;
    run.connectDevice();
    run.takeWritten();
    QByteArray broken = PulseText("P2");
    // Turns one number in P2's text into "1x6", which cannot be read as a decimal.
    broken.replace("146", "1x6");
    run.list({PulseText("P1"), broken});
    // Told in a notice that holds nothing up, not in a modal report.
    QVERIFY(run.reports.isEmpty());
    const auto *notice =
        Form_PulseDesign->findChild<QMessageBox *>(QStringLiteral("UnreadablePulseNotice"));
    QVERIFY(notice != nullptr && notice->isVisible());
    QCOMPARE(notice->windowModality(), Qt::NonModal);
    QVERIFY2(notice->text().contains(QStringLiteral("listed by the device"))
                 && notice->text().contains(QStringLiteral("1x6")),
             qPrintable(notice->text()));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QCOMPARE(run.takeWritten(), QByteArray("$G%"));
    // The GPS status is still handled after the unreadable pulse.
    run.backend->inject("#+%");
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Received"));
}

void DeviceProtocolTest::commandsWaitForTheListedDevice_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("reason");
    // Four moments times six buttons make 24 rows, each with the words its refusal warning must
    // contain.
    const QList<std::pair<QString, QString>> moments = {
        {QStringLiteral("searching"), QStringLiteral("still looking for the device")},
        {QStringLiteral("listing"), QStringLiteral("still sending its pulses")},
        {QStringLiteral("lost"), QStringLiteral("still looking for the device")},
        {QStringLiteral("given up"), QStringLiteral("No device was found")},
    };
    const QStringList buttons = {"SpeedButton_Send",   "SpeedButton_New",  "SpeedButton_Rename",
                                 "SpeedButton_Delete", "SpeedButton_Test", "Sequence Send"};
    for (const auto &[moment, reason] : moments) {
        for (const QString &button : buttons)
            QTest::addRow("%s, %s", qPrintable(moment), qPrintable(button))
                << moment << button << reason;
    }
}

void DeviceProtocolTest::commandsWaitForTheListedDevice()
{
    QFETCH(QString, moment);
    QFETCH(QString, button);
    QFETCH(QString, reason);
    LuxoraRun run;
    DeviceLink &link = run.link();
    if (moment == QLatin1String("searching")) {
        reach(run, LinkState::Searching);
    } else if (moment == QLatin1String("listing")) {
        reach(run, LinkState::ReceivingListing);
        // One pulse line arrives, so the listing is under way but not ended.
        run.backend->inject("#" + PulseText("P1") + "%");
    } else if (moment == QLatin1String("lost")) {
        reach(run, LinkState::ShowingGps);
        run.backend->unplug();
    } else {
        // Given up: the port is unplugged and the connection timer ticks until it stops, which
        // ends the search.
        run.backend->unplug(QStringLiteral("COM1"));
        while (link.Timer_Connexion()->isActive())
            link.Timer_ConnexionTimer();
    }
    // Selects a pulse when one exists, so Rename and Delete have a target and the refusal can come
    // only from the link.
    PulseControl<QComboBox>("ComboBox_FichiersImp")
        ->setCurrentIndex(PulseControl<QComboBox>("ComboBox_FichiersImp")->count() > 0 ? 0 : -1);
    const LinkState state = link.state();
    const StoreLines lines = run.store().ReceivedLines();
    const int lineCount = run.store().LineCount();
    const QStringList pulses = Items(PulseControl<QComboBox>("ComboBox_FichiersImp"));
    const QStringList sequencePulses =
        Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles"));
    // Clears the backend's events so the check after the click sees only what the click caused.
    run.backend->clearEvents();

    QStringList warnings;
    AnswerOk(&warnings);
    QToolButton *const clicked = button == QLatin1String("Sequence Send")
        ? ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send")
        : Form_PulseDesign->findChild<QToolButton *>(button);
    QVERIFY(clicked);
    clicked->click();

    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    QVERIFY(warnings.first().contains(QStringLiteral("Nothing was sent")));
    // Nothing reaches the backend, and the state, store and both pulse lists stay as they were.
    QCOMPARE(run.backend->events(), QStringList());
    QCOMPARE(link.state(), state);
    QCOMPARE(run.store().LineCount(), lineCount);
    for (int line = 1; line <= ListingStore::kCount; ++line)
        QCOMPARE(run.store().ReceivedLines()[line], lines[line]);
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), pulses);
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             sequencePulses);
    // Both labels keep their idle texts of seven and five spaces, so no "Sending" notice was
    // shown.
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("       "));
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QStringLiteral("     "));
    QVERIFY(run.reports.isEmpty());
}

void DeviceProtocolTest::uploadLostWithTheDeviceIsNotCompleted()
{
    LuxoraRun run;
    reach(run, LinkState::ShowingGps);
    PulseControl<QToolButton>("SpeedButton_Send")->click();
    QCOMPARE(run.link().state(), LinkState::WaitingForUpload);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));

    run.backend->unplug();
    // Unplugging during the upload goes back to Searching and marks the pulse as not confirmed.
    QCOMPARE(run.link().state(), LinkState::Searching);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Not confirmed"));
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QStringLiteral("     "));

    // Plugged in again, the probe's answer is the handshake, not the upload's answer.
    run.backend->plugIn(QStringLiteral("COM1"));
    run.link().Timer_ConnexionTimer();
    run.link().Timer_ConnexionTimer();
    run.takeWritten();
    run.backend->inject("##%");
    QCOMPARE(run.link().state(), LinkState::ReceivingListing);
    // The handshake only asks for the listing with "$D%"; it does not complete the old upload, so
    // the notice stays and the message timer does not start.
    QCOMPARE(run.takeWritten(), QByteArray("$D%"));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Not confirmed"));
    QVERIFY(!Form_Base->Timer_Messages->isActive());
    // The USB label shows the link is connected again.
    QCOMPARE(Form_Base->Label_ConnexionUSB->text(), QStringLiteral("Connected"));
}

QTEST_MAIN(DeviceProtocolTest)
#include "tst_device_protocol.moc"
