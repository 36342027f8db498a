// Uploads and listings as transactions of the link, seen through the windows: an upload is
// answered by a reply that can be its answer, one upload waits at a time, and a listing cut
// short leaves the last complete one shown.
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// A pulse of 200 ms: its upload takes some 0.4 s on the line.
const QByteArray kLongPulse = PulseText("P2", 0, 255, 0, kSinus, 200);
const QList<QByteArray> kListed {EventText("P1"), PulseText("P1", 255, 0, 0, kSquare, 5),
                                 kLongPulse};

// The program against a device that listed kListed; the pulse window shows P2.
struct ListedRun
{
    ListedRun()
    {
        run.connectDevice();
        run.list(kListed);
        run.takeWritten();
    }
    LuxoraRun run;
};

QString notice()
{
    return PulseControl<QLabel>("Label_Comment")->text();
}

QByteArray body(const QByteArray &written)
{
    return written.mid(1).chopped(1);
}

} // namespace

class LinkTransactionsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void statusWhileTheUploadIsOnTheLineIsNotItsAnswer();
    void commandsWaitWhileAnUploadWaits_data();
    void commandsWaitWhileAnUploadWaits();
    void listingCutShortLeavesTheLastCompleteOneShown();
};

void LinkTransactionsTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void LinkTransactionsTest::statusWhileTheUploadIsOnTheLineIsNotItsAnswer()
{
    ListedRun listed;
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), QStringLiteral("P2"));
    PulseControl<QToolButton>("SpeedButton_Send")->click();
    QCOMPARE(body(listed.run.takeWritten()), kLongPulse);
    QCOMPARE(notice(), QStringLiteral("Sending"));

    // The receiver reports while the text is still on its way: each report is shown as such.
    listed.run.backend->inject("#-%");
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Awaiting"));
    QVERIFY(!Form_Base->Label_GPSStatus2->isHidden());
    listed.run.backend->inject("#+%#@%#*%#+%");
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Received"));
    QVERIFY(Form_Base->Label_GPSStatus2->isHidden());
    QCOMPARE(notice(), QStringLiteral("Sending"));
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QStringLiteral("     "));
    QCOMPARE(listed.run.link().state(), LinkState::WaitingForUpload);
    QVERIFY(!Form_Base->Timer_Messages->isActive());
    QCOMPARE(listed.run.takeWritten(), QByteArray());

    // The device's own answer completes it.
    listed.run.answerUpload();
    QCOMPARE(notice(), QStringLiteral("Upload completed"));
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
             QStringLiteral("Upload completed"));
    QCOMPARE(listed.run.link().state(), LinkState::ShowingGps);
    QVERIFY(listed.run.reports.isEmpty());
}

void LinkTransactionsTest::commandsWaitWhileAnUploadWaits_data()
{
    QTest::addColumn<QString>("button");
    for (const char *button : {"SpeedButton_Send", "SpeedButton_New", "SpeedButton_Rename",
                               "SpeedButton_Delete", "SpeedButton_Test", "Sequence Send"})
        QTest::newRow(button) << QString::fromLatin1(button);
}

void LinkTransactionsTest::commandsWaitWhileAnUploadWaits()
{
    QFETCH(QString, button);
    ListedRun listed;
    PulseControl<QToolButton>("SpeedButton_Send")->click();
    const QByteArray first = listed.run.takeWritten();
    QCOMPARE(body(first), kLongPulse);
    const int lines = listed.run.store().LineCount();
    const QStringList pulses = Items(PulseControl<QComboBox>("ComboBox_FichiersImp"));

    // A second command while the first upload waits: one reply would answer both.
    QStringList told;
    AnswerOk(&told);
    QToolButton *const clicked = button == QLatin1String("Sequence Send")
        ? ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send")
        : Form_PulseDesign->findChild<QToolButton *>(button);
    QVERIFY(clicked);
    clicked->click();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("has not answered the last upload yet"))
                 && told.first().contains(QStringLiteral("Nothing was sent")),
             qPrintable(told.first()));
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    QCOMPARE(listed.run.store().LineCount(), lines);
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), pulses);
    QCOMPARE(notice(), QStringLiteral("Sending"));

    // One answer, for the one upload; then the next may go.
    listed.run.answerUpload();
    QCOMPARE(notice(), QStringLiteral("Upload completed"));
    PulseControl<QToolButton>("SpeedButton_Send")->click();
    QCOMPARE(listed.run.takeWritten(), first);
}

void LinkTransactionsTest::listingCutShortLeavesTheLastCompleteOneShown()
{
    ListedRun listed;
    // Another device, plugged in, goes away after one text of its listing.
    listed.run.replug();
    listed.run.backend->inject("#" + PulseText("Q1", 0, 0, 255, kRampUp, 7) + "%");
    listed.run.backend->unplug();

    // Every name still shows its own pulse.
    QComboBox *const pulses = PulseControl<QComboBox>("ComboBox_FichiersImp");
    QCOMPARE(Items(pulses), (QStringList {QStringLiteral("P1"), QStringLiteral("P2")}));
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")), Items(pulses));
    pulses->setCurrentIndex(0);
    emit pulses->activated(0);
    QCOMPARE(PulseControl<QLineEdit>("Edit_ImpulseDuration")->text(), QStringLiteral("5"));
    QCOMPARE(Red(Form_PulseDesign->draft().colour()), 255);
    pulses->setCurrentIndex(1);
    emit pulses->activated(1);
    QCOMPARE(PulseControl<QLineEdit>("Edit_ImpulseDuration")->text(), QStringLiteral("200"));
    QCOMPARE(Red(Form_PulseDesign->draft().colour()), 0);
    QVERIFY(Green(Form_PulseDesign->draft().colour()) > 0);
    const ListingStore &store = listed.run.store();
    QCOMPARE(store.pulseText(0).value_or(QByteArray()), kListed[1]);
    QCOMPARE(store.pulseText(1).value_or(QByteArray()), kListed[2]);

    // Marked as not current: the band says the device went away during its listing.
    auto *cut = Form_Base->findChild<QLabel *>(QStringLiteral("Label_ListingNotice"));
    QVERIFY(cut != nullptr);
    QVERIFY(!cut->isHidden());
    QVERIFY2(cut->text().contains(QStringLiteral("went away during its listing")),
             qPrintable(cut->text()));

    // A complete listing takes its place.
    const QString port = QStringLiteral("COM1");
    listed.run.backend->plugIn(port);
    for (int tick = 0; tick < 3 && listed.run.backend->openPort() != port; ++tick)
        listed.run.link().Timer_ConnexionTimer();
    listed.run.backend->inject("##%");
    listed.run.list({PulseText("Q1", 0, 0, 255, kRampUp, 7)});
    QCOMPARE(Items(pulses), QStringList {QStringLiteral("Q1")});
    QVERIFY(cut->isHidden());
    QVERIFY(listed.run.reports.isEmpty());
}

QTEST_MAIN(LinkTransactionsTest)
#include "tst_link_transactions.moc"
