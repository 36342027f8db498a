/*
 * Checks the Build Sequence window against a simulated device run: its layout and captions, how a
 * device listing loads an event into the fields, when Send refuses, asks or uploads, how listed
 * dates read under different locales, and how the period and repeat fields filter keys and pastes.
 * Each test gets a fresh LuxoraRun in init, with the window's clock pinned and the device
 * connected so that the link waits for a listing. The run's list call then feeds event texts and
 * pulse files to the form. Message boxes are answered by AnswerOk or AnswerNextModal, armed before
 * the click that opens them. Bytes sent are read with takeWritten, which tests call before a click
 * so that what it gives afterwards is what that click wrote.
 */
#include "app/translations.h"
#include "caption_widths.h"
#include "core/sequence/event_text.h"
#include "core/sequence/sequence_clock.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "mnemonics.h"
#include "pulse_window_controls.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>

namespace {

// kDate is the day the clock pinned in init reports; kTime is the time the picker starts at, and
// where a load that fails before reaching the time leaves it.
const QDate kDate(2013, 2, 18);
const QTime kTime(16, 38, 42);

// Typed lookup of a named control in the Build Sequence window.
template<typename Control>
Control *child(const char *name)
{
    return ChildOf<Control>(Form_BuildSequence, name);
}

// A sequence named SEQ1 starting on 30 June 2024 at 05:06:07; the composed text carries the date
// day first, as 30/06/2024, which some tests replace to make the text unreadable.
QByteArray eventText(const QByteArray &pulse, const QByteArray &period, const QByteArray &repeat)
{
    return ComposeEventText("SEQ1", QDate(2024, 6, 30), QTime(5, 6, 7), pulse, period, repeat);
}

// The notice of a sequence listed by the device that cannot be read; none when not shown.
QMessageBox *unreadableEventNotice()
{
    auto *notice =
        Form_BuildSequence->findChild<QMessageBox *>(QStringLiteral("UnreadableEventNotice"));
    // A notice that exists but is hidden counts as none, so a test only sees one that is on
    // screen.
    return notice != nullptr && notice->isVisible() ? notice : nullptr;
}

QStringList readout()
{
    // Split into lines so that a test can look for a whole line with contains.
    return child<QTextEdit>("RichMemo_Events")->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

// m_run is made in init and dropped in cleanup, so no run outlives its test.
class BuildSequenceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowStartsAsDesigned();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void memoFollowsTheRightEdge();
    void sendBeforeTheListingIsRefused();
    void sendWithoutPulseOrPeriodIsRefused_data();
    void sendWithoutPulseOrPeriodIsRefused();
    void sendAgainOnceAnsweredUploadsTheSameText();
    void eventDatesMeanTheSameUnderEveryLocale_data();
    void eventDatesMeanTheSameUnderEveryLocale();
    void unreadableListedEventIsToldWithoutHoldingTheLink();
    void listingLoadsTheFirstEvent();
    void loadedRepeatComesBackAfterEndless();
    void endlessEventOrNoneLoadedGivesBackZeroOrEmpty();
    void repeatTextAndButtonsMustAgree_data();
    void repeatTextAndButtonsMustAgree();
    void pulseNotInTheListLeavesNoSelection();
    void loadedTextsAreNeitherFilteredNorCut();
    void loadWithNoEventListedReadsNothing();
    void startThatDoesNotConvertEndsTheLoadAtThatValue();
    void startBeforeTheYear100IsRefusedNotMoved();
    void keyFilterLetsDigitsColonBackspaceAndEnterThrough();
    void typingIsFilteredAndLimited_data();
    void typingIsFilteredAndLimited();
    void pasteCannotBypassTheFilter_data();
    void pasteCannotBypassTheFilter();

private:
    // The device lists this event and these pulses; the listing's end loads the event.
    void loadEvent(const QByteArray &text, const QList<QByteArray> &pulses = {PulseText("FLASH")})
    {
        // A second load in the same test needs the link back in its listing phase, so the device
        // is replugged unless the link already waits for a listing.
        if (m_run->link().state() != LinkState::ReceivingListing)
            m_run->replug();
        // The event text comes first, then the pulse files; the default FLASH pulse matches the
        // pulse that eventText callers mostly name.
        m_run->list(QList<QByteArray> {text} + pulses);
    }

    std::unique_ptr<LuxoraRun> m_run;
};

void BuildSequenceTest::initTestCase()
{
    // As the program shows English: the source texts with their plural forms.
    QVERIFY(!InstallTranslations(qApp, QLocale::c()));
}

void BuildSequenceTest::init()
{
    // A new run per test, so written bytes, reports and link state never carry over from the test
    // before.
    m_run = std::make_unique<LuxoraRun>();
    // Before every sequence sent here, so that Send never asks about firings all over.
    Form_BuildSequence->setClock(
        Clock([] { return QDateTime(kDate, QTime(0, 0), Qt::UTC); }, QTimeZone(0)));
    // Connecting leaves the link waiting for the device's listing, which each test supplies or
    // withholds.
    m_run->connectDevice();
    QCOMPARE(Form_Base->link()->state(), LinkState::ReceivingListing);
    // Bytes written while connecting are discarded, so takeWritten later gives only what a test
    // caused.
    m_run->takeWritten();
}

void BuildSequenceTest::cleanup()
{
    m_run.reset();
}

void BuildSequenceTest::windowStartsAsDesigned()
{
    QWidget *window = Form_BuildSequence;
    QCOMPARE(window->windowTitle(), QStringLiteral("LUXORA v1.1 - Build Sequence"));
    // 846 by 409 matches the memo's place: it starts at x 454 and is 392 wide, 454 + 392 = 846,
    // and 409 high.
    QCOMPARE(window->size(), QSize(846, 409));
    QCOMPARE(window->minimumWidth(), 500);
    const Qt::WindowFlags flags = window->windowFlags();
    // Only the close button is offered, with no minimize or maximize.
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(child<QGroupBox>("GroupBox_Start")->title(), QStringLiteral("Start"));
    QCOMPARE(child<QGroupBox>("GroupBox_Event")->title(), QStringLiteral("Flash event"));
    QCOMPARE(child<QGroupBox>("GroupBox_Repeat")->title(), QStringLiteral("Repeat"));
    // English captions put no space before a colon; UTC is spelt one way everywhere.
    QCOMPARE(WithoutMnemonic(child<QLabel>("Label_TitreDate")->text()), QStringLiteral("Date:"));
    QCOMPARE(WithoutMnemonic(child<QLabel>("Label_TitreHeure")->text()),
             QStringLiteral("Hour:                              UTC"));
    QCOMPARE(WithoutMnemonic(child<QLabel>("Label_FlashName")->text()),
             QStringLiteral("Flash File:"));
    QCOMPARE(WithoutMnemonic(child<QLabel>("Label_Period")->text()),
             QStringLiteral(" Period:                      s"));
    // This caption stays in French even among the English source texts.
    QCOMPARE(WithoutMnemonic(child<QLabel>("Label_Valider")->text()),
             QStringLiteral("Valider les paramètres :"));
    // Five spaces are the comment label's resting text; tests that refuse a send check that it is
    // still this.
    QCOMPARE(child<QLabel>("Label_Comment")->text(), QStringLiteral("     "));
    QCOMPARE(child<QLabel>("Label_Comment")->font().pixelSize(), 9);
    QVERIFY(child<QLabel>("Label_Comment")->font().bold());
    QCOMPARE(child<QLabel>("Label_Comment")->palette().color(QPalette::WindowText),
             QColor(0x00, 0x80, 0x00));

    // Today in UTC, the day the window was made (the day before, had midnight passed since).
    const QDate today = QDateTime::currentDateTimeUtc().date();
    auto *date = child<QDateEdit>("ZVDatePicker_Sequence");
    QVERIFY2(date->date() == today || date->date() == today.addDays(-1), qPrintable(date->text()));
    // The date is shown year-month-day with dashes whatever the locale.
    QCOMPARE(date->text(), date->date().toString(Qt::ISODate));
    // The keep-dark date is compared in UTC, like the picker's, so the local zone cannot move it
    // by a day.
    const QDate keepDark = child<QDateTimeEdit>("DateTime_KeepDark")->dateTime().toUTC().date();
    QVERIFY(keepDark == today || keepDark == today.addDays(-1));
    QVERIFY(date->calendarPopup());
    auto *time = child<QTimeEdit>("ZVTimePicker_Sequence");
    // The picker starts at kTime, 16:38:42, shown with its seconds.
    QCOMPARE(time->time(), kTime);
    QCOMPARE(time->text(), QStringLiteral("16:38:42"));

    auto *pulses = child<QComboBox>("ComboBox_ImpulseFiles");
    QVERIFY(!pulses->isEditable());
    // Three pulse files in this order with none chosen at start; Send refuses while no pulse is
    // chosen.
    QCOMPARE(pulses->count(), 3);
    QCOMPARE(pulses->itemText(0), QStringLiteral("FLASH5.IMP"));
    QCOMPARE(pulses->itemText(1), QStringLiteral("FLASH.IMP"));
    QCOMPARE(pulses->itemText(2), QStringLiteral("TOP.IMP"));
    QCOMPARE(pulses->currentIndex(), -1);

    QCOMPARE(child<QLineEdit>("Edit_Period")->text(), QString());
    // The limits of 4 and 3 characters are the ones the typing and paste tests run into.
    QCOMPARE(child<QLineEdit>("Edit_Period")->maxLength(), 4);
    QCOMPARE(child<QLineEdit>("Edit_Repeat")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>("Edit_Repeat")->maxLength(), 3);
    QVERIFY(child<QRadioButton>("RadioButton_Endless")->isChecked());
    QVERIFY(!child<QRadioButton>("RadioButton_Repeat")->isChecked());
    QCOMPARE(WithoutMnemonic(child<QRadioButton>("RadioButton_Endless")->text()),
             QStringLiteral("Endless cycle"));
    QCOMPARE(WithoutMnemonic(child<QRadioButton>("RadioButton_Repeat")->text()),
             QStringLiteral("Repeat                 times"));
    // The event list stays hidden and empty until a listing fills it.
    QVERIFY(child<QComboBox>("ComboBox_FichiersEve")->isHidden());
    QCOMPARE(child<QComboBox>("ComboBox_FichiersEve")->count(), 0);
    auto *send = child<QToolButton>("SpeedButton_Send");
    QCOMPARE(send->toolTip(), QStringLiteral("Sending data to device"));
    QVERIFY(send->text().isEmpty());
    QVERIFY(child<QTextEdit>("RichMemo_Events")->isReadOnly());
    // Every caption fits its control, and the words around a field stay clear of it.
    QCOMPARE(CaptionsWiderThanTheirWidgets(window), QStringList());
    QCOMPARE(CaptionsUnderTheirFields(window), QStringList());
}

void BuildSequenceTest::controlsSitAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // Each rectangle is relative to the control's parent, as QWidget::geometry gives it.
    QTest::newRow("start") << "GroupBox_Start" << QRect(0, 36, 450, 60);
    QTest::newRow("date") << "ZVDatePicker_Sequence" << QRect(118, 8, 81, 21);
    QTest::newRow("time") << "ZVTimePicker_Sequence" << QRect(292, 8, 67, 21);
    QTest::newRow("event") << "GroupBox_Event" << QRect(0, 100, 450, 60);
    QTest::newRow("pulses") << "ComboBox_ImpulseFiles" << QRect(122, 4, 100, 21);
    QTest::newRow("repeat group") << "GroupBox_Repeat" << QRect(0, 164, 450, 52);
    QTest::newRow("period") << "Edit_Period" << QRect(108, 4, 45, 21);
    // The radio buttons grow with their captions when this font draws them wider.
    QTest::newRow("endless") << "RadioButton_Endless" << QRect(204, 7, -1, -1);
    QTest::newRow("repeat button") << "RadioButton_Repeat" << QRect(312, 8, -1, -1);
    QTest::newRow("repeat") << "Edit_Repeat" << QRect(376, 6, 31, 21);
    QTest::newRow("events") << "ComboBox_FichiersEve" << QRect(88, 5, 100, 21);
    QTest::newRow("send") << "SpeedButton_Send" << QRect(196, 236, 34, 34);
    QTest::newRow("memo") << "RichMemo_Events" << QRect(454, 0, 392, 409);
    QTest::newRow("date caption") << "Label_TitreDate" << QRect(78, 12, -1, -1);
    QTest::newRow("hour caption") << "Label_TitreHeure" << QRect(250, 12, -1, -1);
    QTest::newRow("flash caption") << "Label_FlashName" << QRect(26, 8, -1, -1);
    QTest::newRow("period caption") << "Label_Period" << QRect(60, 7, -1, -1);
    QTest::newRow("send caption") << "Label_Valider" << QRect(69, 244, -1, -1);
    QTest::newRow("notice") << "Label_Comment" << QRect(210, 296, -1, -1);
}

void BuildSequenceTest::controlsSitAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    auto *control = child<QWidget>(name.toLatin1().constData());
    // Rows with width -1 check only the top-left corner, since those controls size themselves to
    // their captions.
    if (place.width() < 0)
        QCOMPARE(control->pos(), place.topLeft());
    else
        QCOMPARE(control->geometry(), place);
}

void BuildSequenceTest::memoFollowsTheRightEdge()
{
    // A hidden window gets its resize event when shown.
    Form_BuildSequence->show();
    // At 1000 by 500 the memo keeps its left edge at 454 and stretches to 1000 - 454 = 546 wide
    // and the full 500 high.
    Form_BuildSequence->resize(1000, 500);
    QCOMPARE(child<QTextEdit>("RichMemo_Events")->geometry(), QRect(454, 0, 546, 500));
}

void BuildSequenceTest::sendBeforeTheListingIsRefused()
{
    QStringList told;
    // AnswerOk is armed before the click and records the text of the box Send opens; told.value(0)
    // is empty if no box opened.
    AnswerOk(&told);
    child<QToolButton>("SpeedButton_Send")->click();
    QVERIFY2(told.value(0).contains(QStringLiteral("still sending")), qPrintable(told.value(0)));
    // Refused means nothing written, the comment label untouched and the link still waiting for
    // its listing.
    QCOMPARE(m_run->takeWritten(), QByteArray());
    QCOMPARE(child<QLabel>("Label_Comment")->text(), QStringLiteral("     "));
    QCOMPARE(Form_Base->link()->state(), LinkState::ReceivingListing);
    // The device's answer to the probe, its listing, is still read as such.
    m_run->list({PulseText("A"), PulseText("B")});
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // Both pulse lines reach the store, so the refused send did not disturb the listing.
    QCOMPARE(m_run->store().LineCount(), 2);
}

void BuildSequenceTest::sendWithoutPulseOrPeriodIsRefused_data()
{
    QTest::addColumn<bool>("pulseChosen");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("named");
    const QString pulse = QStringLiteral("No pulse is chosen");
    const QString period = QStringLiteral("The period is empty");
    // named lists the reasons the refusal must give; a reason not named must be absent.
    QTest::newRow("neither") << false << QString() << QStringList {pulse, period};
    QTest::newRow("no pulse") << false << QStringLiteral("10") << QStringList {pulse};
    QTest::newRow("no period") << true << QString() << QStringList {period};
}

void BuildSequenceTest::sendWithoutPulseOrPeriodIsRefused()
{
    QFETCH(bool, pulseChosen);
    QFETCH(QString, period);
    QFETCH(QStringList, named);
    // A device that holds no sequence leaves the fields as they start: no pulse, no period.
    m_run->list({PulseText("FLASH")});
    if (pulseChosen)
        child<QComboBox>("ComboBox_ImpulseFiles")->setCurrentIndex(0);
    // keyClicks with an empty period types nothing, leaving the field as it started.
    QTest::keyClicks(child<QLineEdit>("Edit_Period"), period);
    m_run->takeWritten();
    QStringList told;
    AnswerOk(&told);
    child<QToolButton>("SpeedButton_Send")->click();
    // Each reason is checked both ways: present when named, absent when not.
    for (const QString &missing :
         {QStringLiteral("No pulse is chosen"), QStringLiteral("The period is empty")})
        QCOMPARE(told.value(0).contains(missing), named.contains(missing));
    QVERIFY(told.value(0).contains(QStringLiteral("Nothing was sent")));
    QCOMPARE(m_run->takeWritten(), QByteArray());
    QCOMPARE(child<QLabel>("Label_Comment")->text(), QStringLiteral("     "));
    // The listing was taken, so the link is showing GPS while the send is refused.
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
}

void BuildSequenceTest::sendAgainOnceAnsweredUploadsTheSameText()
{
    loadEvent(eventText("FLASH", "10", "12"));
    m_run->takeWritten();
    auto *send = child<QToolButton>("SpeedButton_Send");
    send->click();
    const QByteArray once = m_run->takeWritten();
    // The upload opens with $ and the event tag, then the event's name with its .eve extension.
    QVERIFY(once.startsWith("$<event>\r\nSEQ1.eve\r\n"));
    // Not while the first waits for its answer: one reply would answer both.
    QStringList told;
    AnswerOk(&told);
    send->click();
    QCOMPARE(told.value(0),
             QStringLiteral("The device has not answered the last upload yet. Nothing was sent."));
    QCOMPARE(m_run->takeWritten(), QByteArray());
    // The label still tells of the first upload while the second is refused.
    QCOMPARE(child<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    m_run->answerUpload();
    // Once answered, Send works again, writes the same bytes and leaves the link waiting for this
    // upload's answer.
    send->click();
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
             QStringLiteral("Sending"));
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    QCOMPARE(m_run->takeWritten(), once);
}

void BuildSequenceTest::eventDatesMeanTheSameUnderEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
}

// The device's 05/06/2027 is 5 June on every computer, shown so, and sent back so.
void BuildSequenceTest::eventDatesMeanTheSameUnderEveryLocale()
{
    QFETCH(QLocale, locale);
    // The run is destroyed before the default locale changes and rebuilt after, so its window is
    // made under the locale being tested.
    m_run.reset();
    const QLocale previous;
    QLocale::setDefault(locale);
    m_run = std::make_unique<LuxoraRun>();
    // Between 6 May and 5 June: read as 6 May, the sequence would be over already.
    Form_BuildSequence->setClock(
        Clock([] { return QDateTime(QDate(2027, 5, 20), QTime(12, 0), Qt::UTC); }, QTimeZone(0)));
    m_run->connectDevice();
    const QByteArray listed =
        "<event>\r\nSEQ1.eve\r\n<start>\r\n05/06/2027@16:38:42\r\n</start>\r\n"
        "<impulse>\r\nFLASH.imp\r\n</impulse>\r\n<period>\r\n10\r\n</period>\r\n"
        "<repeat>\r\n3\r\n</repeat>\r\n</event>";
    m_run->list({listed, PulseText("FLASH")});
    const QDate date = child<QDateEdit>("ZVDatePicker_Sequence")->date();
    const QString dateShown = child<QDateEdit>("ZVDatePicker_Sequence")->text();
    const QString timeShown = child<QTimeEdit>("ZVTimePicker_Sequence")->text();
    const QStringList lines = readout();
    m_run->takeWritten();
    child<QToolButton>("SpeedButton_Send")->click();
    const QByteArray written = m_run->takeWritten();
    // The locale is restored before any check, since a failing QCOMPARE returns at once and would
    // leave it set for later tests.
    QLocale::setDefault(previous);

    QVERIFY2(m_run->reports.isEmpty(), qPrintable(m_run->reports.join(u'\n')));
    // 05/06/2027 read day first gives 5 June 2027.
    QCOMPARE(date, QDate(2027, 6, 5));
    QCOMPARE(dateShown, QStringLiteral("2027-06-05"));
    QCOMPARE(timeShown, QStringLiteral("16:38:42"));
    QVERIFY2(lines.contains(QStringLiteral("Start: 2027-06-05 16:38:42 UTC")),
             qPrintable(lines.join(u'\n')));
    QVERIFY(!lines.join(u'\n').contains(QStringLiteral("in the past")));
    // Sent back exactly as listed, only framed by $ and %.
    QCOMPARE(written, "$" + listed + "%");
}

void BuildSequenceTest::unreadableListedEventIsToldWithoutHoldingTheLink()
{
    QByteArray unreadable = eventText("FLASH", "10", "12");
    // Writing the date as 2024-06-30 instead of 30/06/2024 makes the listed text unreadable.
    unreadable.replace("30/06/2024", "2024-06-30");
    // P1 leads the pulse list, so finding FLASH selected shows the load matched by name, not by
    // position.
    loadEvent(unreadable, {PulseText("P1"), PulseText("FLASH")});
    // No modal box: a notice that says where the text came from, and the read-out.
    QVERIFY2(m_run->reports.isEmpty(), qPrintable(m_run->reports.join(u'\n')));
    QMessageBox *notice = unreadableEventNotice();
    QVERIFY(notice != nullptr);
    QCOMPARE(notice->windowModality(), Qt::NonModal);
    QVERIFY2(notice->text().contains(QStringLiteral("listed by the device"))
                 && notice->text().contains(QStringLiteral("2024-06-30")),
             qPrintable(notice->text()));
    const QStringList lines = readout();
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [](const QString &line) {
                             return line.startsWith(QStringLiteral(
                                 "The sequence listed by the device cannot be read"));
                         }),
             qPrintable(lines.join(u'\n')));
    // The link went on while the notice is up: the pulse was loaded, statuses are shown.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(),
             QStringLiteral("FLASH"));
    QCOMPARE(m_run->link().state(), LinkState::ShowingGps);
    // A device message arriving after the notice still updates the GPS status label.
    m_run->backend->inject("#+%");
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Received"));
    // Listed again, it is told in the same notice.
    loadEvent(unreadable);
    // findChildren counts hidden boxes too, so only one notice has ever been made.
    QCOMPARE(
        Form_BuildSequence->findChildren<QMessageBox *>(QStringLiteral("UnreadableEventNotice"))
            .size(),
        1);
}

void BuildSequenceTest::listingLoadsTheFirstEvent()
{
    const QByteArray text =
        ComposeEventText("SHOW", QDate(2024, 6, 30), QTime(5, 6, 7), "FLASH5.IMP", "30", "12");
    m_run->list({text, PulseText("FLASH5.IMP")});
    QVERIFY(m_run->reports.isEmpty());
    QCOMPARE(child<QComboBox>("ComboBox_FichiersEve")->currentText(), QStringLiteral("SHOW"));
    QCOMPARE(child<QDateEdit>("ZVDatePicker_Sequence")->date(), QDate(2024, 6, 30));
    QCOMPARE(child<QTimeEdit>("ZVTimePicker_Sequence")->time(), QTime(5, 6, 7));
    QCOMPARE(child<QLineEdit>("Edit_Period")->text(), QStringLiteral("30"));
    QCOMPARE(child<QLineEdit>("Edit_Repeat")->text(), QStringLiteral("12"));
    // A repeat count other than 0 checks Repeat rather than Endless.
    QVERIFY(child<QRadioButton>("RadioButton_Repeat")->isChecked());

    // Send uploads under the listed name, with the other lines as loaded.
    m_run->takeWritten();
    child<QToolButton>("SpeedButton_Send")->click();
    const QByteArray written = m_run->takeWritten();
    // The start goes back day first with the time after @: 30/06/2024@05:06:07.
    QVERIFY(written.startsWith("$<event>\r\nSHOW.eve\r\n<start>\r\n30/06/2024@05:06:07\r\n"));
    QVERIFY(written.endsWith("<period>\r\n30\r\n</period>\r\n<repeat>\r\n12\r\n</repeat>\r\n"
                             "</event>%"));
}

void BuildSequenceTest::loadedRepeatComesBackAfterEndless()
{
    loadEvent(eventText("FLASH", "10", "12"));
    auto *endless = child<QRadioButton>("RadioButton_Endless");
    auto *repeat = child<QRadioButton>("RadioButton_Repeat");
    auto *field = child<QLineEdit>("Edit_Repeat");
    QVERIFY(repeat->isChecked());

    endless->click();
    QVERIFY(endless->isChecked());
    // Endless shows 0 in the field; Repeat then brings back the loaded 12.
    QCOMPARE(field->text(), QStringLiteral("0"));
    repeat->click();
    QVERIFY(repeat->isChecked());
    QCOMPARE(field->text(), QStringLiteral("12"));

    // A count typed after the load stays as typed when Repeat is clicked again.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    // End, Backspace and 5 turn 12 into 15.
    QTest::keyClicks(field, "5");
    repeat->click();
    QCOMPARE(field->text(), QStringLiteral("15"));
}

void BuildSequenceTest::endlessEventOrNoneLoadedGivesBackZeroOrEmpty()
{
    auto *endless = child<QRadioButton>("RadioButton_Endless");
    auto *repeat = child<QRadioButton>("RadioButton_Repeat");
    auto *field = child<QLineEdit>("Edit_Repeat");

    endless->click();
    repeat->click();
    // With no event loaded, Repeat after Endless gives back an empty field.
    QCOMPARE(field->text(), QString());

    loadEvent(eventText("FLASH", "10", "0"));
    QVERIFY(endless->isChecked());
    endless->click();
    repeat->click();
    QVERIFY(repeat->isChecked());
    // A loaded endless event gives back 0 here, not an empty field.
    QCOMPARE(field->text(), QStringLiteral("0"));
}

void BuildSequenceTest::repeatTextAndButtonsMustAgree_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QString>("typed");
    // The question Send asks first; empty when it sends at once.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("readoutLine");
    QTest::addColumn<QString>("captionEnd");
    // The read-out says what the device will run, read from the text, and warns of the button.
    QTest::newRow("Repeat with 0") << QByteArray("12") << "0"
                                   << "Repeat is chosen with 0 typed"
                                   << "Repeat: endless cycle"
                                   << "times";
    QTest::newRow("Endless with 5") << QByteArray("0") << "5"
                                    << "Endless cycle is chosen"
                                    << "Repeat: 5 firings"
                                    << "times";
    QTest::newRow("Repeat with 3") << QByteArray("12") << "3" << QString() << "Repeat: 3 firings"
                                   << "times";
    // Only a count of 1 takes the singular: 1 firing, and time after the field.
    QTest::newRow("Repeat with 1") << QByteArray("12") << "1" << QString() << "Repeat: 1 firing"
                                   << "time";
    QTest::newRow("Endless with 0")
        << QByteArray("0") << "0" << QString() << "Repeat: endless cycle"
        << "times";
}

void BuildSequenceTest::repeatTextAndButtonsMustAgree()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    QFETCH(QString, readoutLine);
    QFETCH(QString, captionEnd);
    loadEvent(eventText("FLASH", "10", loaded));
    auto *repeat = child<QRadioButton>("RadioButton_Repeat");
    const bool countChosen = repeat->isChecked();
    auto *field = child<QLineEdit>("Edit_Repeat");
    // selectAll makes the typed count replace the loaded one.
    field->selectAll();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), typed);
    QVERIFY2(readout().contains(readoutLine), qPrintable(readout().join(u'\n')));
    // At most one line says something is chosen, and none when Send will not ask.
    QCOMPARE(readout().filter(QStringLiteral(" is chosen")).size(), question.isEmpty() ? 0 : 1);
    // The word after the field agrees with the count typed.
    QVERIFY2(repeat->text().endsWith(QString(17, u' ') + captionEnd), qPrintable(repeat->text()));
    QCOMPARE(CaptionsWiderThanTheirWidgets(Form_BuildSequence), QStringList());

    // The repeat block as it would be sent with the count exactly as typed.
    const QByteArray sent = "<repeat>\r\n" + typed.toUtf8() + "\r\n</repeat>";
    auto *send = child<QToolButton>("SpeedButton_Send");
    if (!question.isEmpty()) {
        // No, the default, sends nothing; Yes sends the text as typed.
        for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
            QString asked;
            AnswerNextModal([&asked, button](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY2(box != nullptr, "a question should open");
                asked = box->text();
                box->button(button)->click();
            });
            m_run->takeWritten();
            send->click();
            QVERIFY2(asked.contains(question), qPrintable(asked));
            const QByteArray written = m_run->takeWritten();
            // Only Yes writes the repeat block.
            QCOMPARE(written.contains(sent), button == QMessageBox::Yes);
        }
    } else {
        m_run->takeWritten();
        send->click();
        QVERIFY(m_run->takeWritten().contains(sent));
    }
    // Typing never turns the buttons.
    QCOMPARE(repeat->isChecked(), countChosen);
}

void BuildSequenceTest::pulseNotInTheListLeavesNoSelection()
{
    auto *pulses = child<QComboBox>("ComboBox_ImpulseFiles");
    // A pulse named A.B in the event matches the listed A.B exactly.
    loadEvent(eventText("A.B", "10", "0"), {PulseText("A.B")});
    QCOMPARE(pulses->currentText(), QStringLiteral("A.B"));

    // The list holds "FLASH.IMP", not "FLASH": names match exactly.
    loadEvent(eventText("FLASH", "10", "0"), {PulseText("FLASH.IMP")});
    QCOMPARE(pulses->currentIndex(), -1);
    // Send then says so rather than uploading a sequence that fires ".imp".
    m_run->takeWritten();
    QStringList told;
    AnswerOk(&told);
    child<QToolButton>("SpeedButton_Send")->click();
    QVERIFY2(told.value(0).contains(QStringLiteral("No pulse is chosen")),
             qPrintable(told.value(0)));
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void BuildSequenceTest::loadedTextsAreNeitherFilteredNorCut()
{
    // 12345a is longer than the period's limit of 4 and holds a letter; 1000 is longer than the
    // repeat's limit of 3.
    loadEvent(eventText("FLASH", "12345a", "1000"));
    auto *period = child<QLineEdit>("Edit_Period");
    auto *repeat = child<QLineEdit>("Edit_Repeat");
    QCOMPARE(period->text(), QStringLiteral("12345a"));
    QCOMPARE(repeat->text(), QStringLiteral("1000"));
    QVERIFY(child<QRadioButton>("RadioButton_Repeat")->isChecked());
    m_run->takeWritten();
    child<QToolButton>("SpeedButton_Send")->click();
    const QByteArray written = m_run->takeWritten();
    QVERIFY(written.contains("<period>\r\n12345a\r\n</period>"));
    QVERIFY(written.contains("<repeat>\r\n1000\r\n</repeat>"));

    // Typing still keeps to the limit: the over-long text can shrink, not grow.
    QTest::keyClick(repeat, Qt::Key_End);
    QTest::keyClicks(repeat, "7");
    // 7 at the end of 1000 would make 5 characters, over the limit of 3, so it is refused.
    QCOMPARE(repeat->text(), QStringLiteral("1000"));
    QTest::keyClick(repeat, Qt::Key_Backspace);
    QCOMPARE(repeat->text(), QStringLiteral("100"));
    QTest::keyClicks(repeat, "7");
    // After Backspace gives 100 the field sits at its limit, and 7 is still refused.
    QCOMPARE(repeat->text(), QStringLiteral("100"));
    QTest::keyClick(period, Qt::Key_End);
    QTest::keyClick(period, Qt::Key_Left);
    QTest::keyClick(period, Qt::Key_Backspace);
    // Left puts the cursor before the a, so Backspace removes the 5.
    QCOMPARE(period->text(), QStringLiteral("1234a"));

    // A later load that fits restores the usual limit. The fields typed over are asked about
    // first, and the device's sequence taken.
    AnswerNextModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box != nullptr);
        // The choice is found by its text among the box's buttons.
        for (QAbstractButton *choice : box->buttons()) {
            if (choice->text() == QStringLiteral("Take the device's"))
                choice->click();
        }
    });
    loadEvent(eventText("FLASH", "1", "2"));
    // QTRY_COMPARE lets the event loop run until the limit is back or its timeout passes.
    QTRY_COMPARE(period->maxLength(), 4);
    QCOMPARE(repeat->maxLength(), 3);
}

void BuildSequenceTest::loadWithNoEventListedReadsNothing()
{
    auto *period = child<QLineEdit>("Edit_Period");
    period->setText(QStringLiteral("7"));
    // A listing of pulses only names no event, so the period typed by hand stays.
    m_run->list({PulseText("FLASH")});
    QCOMPARE(period->text(), QStringLiteral("7"));
    QVERIFY(m_run->reports.isEmpty());

    // An entry without its store line: nothing is read either.
    m_run->replug();
    m_run->list({});
    // SEQ1 is added to the event list by hand and the change handler called directly, with no
    // store line to read it from.
    child<QComboBox>("ComboBox_FichiersEve")->addItem(QStringLiteral("SEQ1"));
    child<QComboBox>("ComboBox_FichiersEve")->setCurrentIndex(0);
    Form_BuildSequence->ComboBox_FichiersEveChange();
    QCOMPARE(period->text(), QStringLiteral("7"));
    // Endless is still checked, the window's starting choice.
    QVERIFY(child<QRadioButton>("RadioButton_Endless")->isChecked());
}

void BuildSequenceTest::startThatDoesNotConvertEndsTheLoadAtThatValue()
{
    QByteArray text = eventText("FLASH5.IMP", "10", "12");
    // 5:06:07 lacks its leading zero, so the time does not convert.
    text.replace("05:06:07", "5:06:07");
    // The error is told and the device's messages still arrive.
    loadEvent(text, {PulseText("FLASH5.IMP")});
    QVERIFY(unreadableEventNotice() != nullptr);
    QVERIFY2(unreadableEventNotice()->text().contains(QStringLiteral("5:06:07")),
             qPrintable(unreadableEventNotice()->text()));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // The date, read before the time, is already loaded; the time and everything after it keep
    // their starting values.
    QCOMPARE(child<QDateEdit>("ZVDatePicker_Sequence")->date(), QDate(2024, 6, 30));
    QCOMPARE(child<QTimeEdit>("ZVTimePicker_Sequence")->time(), kTime);
    QCOMPARE(child<QComboBox>("ComboBox_ImpulseFiles")->currentIndex(), -1);
    QCOMPARE(child<QLineEdit>("Edit_Period")->text(), QString());
    QCOMPARE(child<QLineEdit>("Edit_Repeat")->text(), QStringLiteral("0"));
    QVERIFY(child<QRadioButton>("RadioButton_Endless")->isChecked());
    // The repeat count was not reached: Repeat gives back none.
    child<QRadioButton>("RadioButton_Repeat")->click();
    // No count was loaded, so Repeat gives back an empty field rather than 0.
    QCOMPARE(child<QLineEdit>("Edit_Repeat")->text(), QString());
}

void BuildSequenceTest::startBeforeTheYear100IsRefusedNotMoved()
{
    // A first load sets 30 June 2024 at 05:06:07 with empty pulse and period, the state the
    // refused load must leave alone.
    loadEvent(ComposeEventText("SEQ1", QDate(2024, 6, 30), QTime(5, 6, 7), "", "", "0"));
    // QDate(99, 12, 31) falls in the year 99, before the year 100.
    const QByteArray text = ComposeEventText("SEQ1", QDate(99, 12, 31), kTime, "", "7", "7");
    loadEvent(text);
    QVERIFY(unreadableEventNotice() != nullptr);
    QVERIFY2(unreadableEventNotice()->text().contains(QStringLiteral("year 100")),
             qPrintable(unreadableEventNotice()->text()));
    QCOMPARE(child<QDateEdit>("ZVDatePicker_Sequence")->date(), QDate(2024, 6, 30));
    QCOMPARE(child<QTimeEdit>("ZVTimePicker_Sequence")->time(), QTime(5, 6, 7));
    // The period stays empty; the refused text's 7 is not taken.
    QCOMPARE(child<QLineEdit>("Edit_Period")->text(), QString());
}

void BuildSequenceTest::keyFilterLetsDigitsColonBackspaceAndEnterThrough()
{
    for (const char16_t code :
         {u'\0', u'\b', u'\t', u'\r', u' ', u'+', u'-', u'.',    u'/',    u'0',     u'5',
          u'9',  u':',  u';',  u'@',  u'A', u'a', u'z', u'\x7f', u'\xe9', u'\x20ac'}) {
        // Codes 48 to 58 are the digits 0 to 9 and the colon; 8 is backspace and 13 carriage
        // return. Tab, space and every other listed code are refused.
        const bool passes = (code >= 48 && code <= 58) || code == 8 || code == 13;
        QChar period(code);
        QChar repeat(code);
        Form_BuildSequence->Edit_PeriodKeyPress(period);
        Form_BuildSequence->Edit_RepeatKeyPress(repeat);
        // A refused key comes back as the null QChar, and both fields' handlers treat each key
        // alike.
        QCOMPARE(period, passes ? QChar(code) : QChar());
        QCOMPARE(repeat, period);
    }
}

void BuildSequenceTest::typingIsFilteredAndLimited_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("period: letters, signs, spaces")
        << QStringLiteral("Edit_Period") << QStringLiteral("a1 -b+2") << QStringLiteral("12");
    QTest::newRow("period: colon")
        << QStringLiteral("Edit_Period") << QStringLiteral("1:30") << QStringLiteral("1:30");
    QTest::newRow("period: fifth character")
        << QStringLiteral("Edit_Period") << QStringLiteral("12345") << QStringLiteral("1234");
    QTest::newRow("repeat: letters")
        << QStringLiteral("Edit_Repeat") << QStringLiteral("x9y") << QStringLiteral("9");
    QTest::newRow("repeat: fourth character")
        << QStringLiteral("Edit_Repeat") << QStringLiteral("1234") << QStringLiteral("123");
}

void BuildSequenceTest::typingIsFilteredAndLimited()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto *field = child<QLineEdit>(name.toLatin1().constData());
    field->clear();
    // Return is pressed after typing and must leave the kept text as it is.
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), kept);

    // The key filter holds on its own, without the paste guard.
    field->clear();
    field->setValidator(nullptr);
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), kept);
}

void BuildSequenceTest::pasteCannotBypassTheFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // The period starts empty, and a paste holding any refused character is refused whole, so 1a
    // leaves it empty.
    QTest::newRow("period: letters") << "Edit_Period"
                                     << "1a"
                                     << "";
    QTest::newRow("period: digits and colon") << "Edit_Period"
                                              << "2:5"
                                              << "2:5";
    QTest::newRow("period: too long") << "Edit_Period"
                                      << "123456"
                                      << "1234";
    // The repeat field starts at 0, so a refused paste leaves 0.
    QTest::newRow("repeat: space") << "Edit_Repeat"
                                   << " 7"
                                   << "0";
    // The paste appends to the 0: 0999 is cut to 099 by the limit of 3.
    QTest::newRow("repeat: too long") << "Edit_Repeat"
                                      << "999"
                                      << "099";
}

void BuildSequenceTest::pasteCannotBypassTheFilter()
{
    QFETCH(QString, name);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    auto *field = child<QLineEdit>(name.toLatin1().constData());
    // end(false) puts the cursor at the end without selecting, so the paste appends.
    field->end(false);
    QGuiApplication::clipboard()->setText(pasted);
    // The clipboard must hold the text, or the paste would test nothing.
    QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
    field->paste();
    QCOMPARE(field->text(), kept);
    field->end(false);
    // insert adds the text without the clipboard; the result must still keep within the limit and
    // hold only 0 to 9 and the colon.
    field->insert(pasted);
    const QString text = field->text();
    QVERIFY(text.size() <= field->maxLength());
    QVERIFY(std::all_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() >= '0' && c.unicode() <= ':'; }));
}

// QTEST_MAIN creates a QApplication, which the window's widgets need.
QTEST_MAIN(BuildSequenceTest)
#include "tst_build_sequence.moc"
