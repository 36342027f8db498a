// What the operator changes in the pulse design and sequence windows reaches the simulated
// device's store byte for byte, and the answers to the uploads are shown.
#include "app/main_window.h"
#include "core/protocol/gps_status.h"
#include "device_run.h"
#include "e2e_expectations.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "user_actions.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"
#include "worked_examples.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// No GPS report comes between an upload and its answer.
const QStringList kQuietReceiver {QStringLiteral("--gps-interval"), QStringLiteral("600000")};

// Swaps the pulse's name line, which is the name plus ".imp" framed by CRLF on both sides:
// "\r\nTOP.imp\r\n" becomes "\r\nPEAK.imp\r\n". Because of the framing, the name is not touched
// where it appears inside other text. The text is taken by value, so the caller's copy keeps the
// old name. If no such line exists, the text comes back unchanged, which is why
// newPulseIsStoredUnderItsName checks that the result differs.
QByteArray renamed(QByteArray pulseText, const QString &from, const QString &to)
{
    return pulseText.replace("\r\n" + from.toUtf8() + ".imp\r\n",
                             "\r\n" + to.toUtf8() + ".imp\r\n");
}

// Selecting everything first makes the typed text replace the whole field instead of adding to it.
// With an empty text nothing is typed and the selection stays, so callers that clear a field press
// Backspace afterwards.
void typeOver(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The program's own copy of the chosen pulse: the store line at FirstPulseLine plus the list's
// current index. This holds only while the list and the store's pulse lines are in the same order.
// Tests compare it with the device's store to see whether the program has taken an upload as done.
QByteArray currentPulseLine()
{
    return Form_Base->link()
        ->store()
        .ReceivedLines()[Form_Base->link()->store().FirstPulseLine()
                         + PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex()];
}

} // namespace

// Each slot starts its own DeviceRun and waits for LinkState::ShowingGps before acting, so every
// case begins from a freshly listed device whose pulse names, store lines and event are known.
class UploadsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void updateStoresTheEditedPulse();
    void newPulseIsStoredUnderItsName_data();
    void newPulseIsStoredUnderItsName();
    void renameReplacesThePulseFile();
    void deleteErasesThePulseFile();
    void deletingTheSequencesPulseAsksTwiceAndEmptiesItsChoice();
    void sendStoresTheEvent();
    void lateAnswerKeepsSendingUntilItArrives();
    void aMissingAnswerIsNotConfirmedAndCheckedByAListing();
    void actionsThatCannotCompleteWriteNothing();
    void curvesAfterAnUpdateUploadThePulsesOwnColours();
};

// Fixing the C locale makes number and date text the same on every machine, so the label texts
// compared below hold.
void UploadsTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

// Changes the PEAK pulse's kind, duration and colour, uploads it, and expects the device to store
// exactly the worked example text under the name PEAK.
void UploadsTest::updateStoresTheEditedPulse()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    // ShowingGps is reached only after the listing, so the pulse list and the store are filled
    // before anything is picked.
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);

    // A triangle becomes the worked example: a 3 ms square of red 255, green 128, blue 0.
    const int entry = int(run.storedPulseNames().indexOf(QStringLiteral("PEAK")));
    QVERIFY(entry >= 0);
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), entry);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), entry);
    // PEAK starts as a triangle, so clicking Square really changes the kind.
    QCOMPARE(Form_PulseDesign->draft().kind(), int(kTriangle));
    Click(PulseControl<QToolButton>("SpeedButton_Square"));
    typeOver(PulseControl<QLineEdit>("Edit_ImpulseDuration"), QStringLiteral("3"));
    // Return commits the typed duration; without it the pulse could be sent with the old one.
    QTest::keyClick(PulseControl<QLineEdit>("Edit_ImpulseDuration"), Qt::Key_Return);
    ChooseColor(QColor(255, 128, 0));
    QCOMPARE(PulseControl<QLabel>("Label_RedLevel")->text(), QStringLiteral("R: 255"));
    QCOMPARE(PulseControl<QLabel>("Label_GreenLevel")->text(), QStringLiteral("G: 128"));
    QCOMPARE(PulseControl<QLabel>("Label_BlueLevel")->text(), QStringLiteral("B: 000"));
    QCOMPARE(PulseControl<QLabel>("Label_ImpulseMaxLevel")->text(), QStringLiteral("146"));

    Click(PulseControl<QToolButton>("SpeedButton_Send"));
    // The comment reads "Sending" straight after the click, before any answer can arrive, so the
    // window sets it while starting the upload.
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);
    // The sequence window's comment shows the same result, so either window tells the operator how
    // the last upload went.
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
             QStringLiteral("Upload completed"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);

    // The worked example's text carries the name TOP; with that one line renamed, it is the whole
    // expected upload for PEAK.
    const QByteArray expected =
        renamed(kWorkedPulseText, QStringLiteral("TOP"), QStringLiteral("PEAK"));
    QCOMPARE(run.storedPulse(QStringLiteral("PEAK")), expected);
    // Once the answer arrives, the program's own copy equals what the device holds.
    QCOMPARE(currentPulseLine(), expected);
    // Any report collected during the run fails the case and is printed with it.
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

// The second row feeds a name with two dots, which the name dialog accepts and the device must
// keep as typed.
void UploadsTest::newPulseIsStoredUnderItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("NOVA");
    // The windows take dots in a name; the device must store what they send.
    QTest::newRow("two dots") << QStringLiteral("A..B");
}

void UploadsTest::newPulseIsStoredUnderItsName()
{
    QFETCH(QString, name);
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    // The names, the current text and the line count are taken before the upload, so each change
    // below can be measured against them.
    const QStringList before = run.storedPulseNames();
    const QString current = PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText();
    const QByteArray design = run.storedPulse(current);
    const int lines = Form_Base->link()->store().LineCount();

    // The name dialog is modal and the click does not return until it closes, so its answer is
    // queued before the click.
    AnswerNameDialog(name);
    Click(PulseControl<QToolButton>("SpeedButton_New"));
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);

    // The current design under the new name, in the line after the last one.
    const QByteArray expected = renamed(design, current, name);
    // This guard fails if renamed found no name line to swap, which would make the next
    // comparisons prove nothing.
    QVERIFY(expected != design);
    QCOMPARE(run.storedPulse(name), expected);
    // New pulses add exactly one store line.
    QCOMPARE(Form_Base->link()->store().LineCount(), lines + 1);
    // With one event line and n pulses, LineCount is 1 + n, and the last pulse is at index
    // LineCount. For example, 3 pulses give LineCount 4 before the upload and 5 after, with the
    // new text at index 5.
    QCOMPARE(Form_Base->link()->store().ReceivedLines()[Form_Base->link()->store().LineCount()],
             expected);
    // The new name is added at the end of both windows' lists, after the names that were already
    // there.
    const QStringList after = before + QStringList {name};
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), after);
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")), after);
    // The new pulse becomes the chosen one, so currentPulseLine below reads its line.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), name);
    QCOMPARE(currentPulseLine(), expected);
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

// A rename must leave no file under the old name and the same text under the new one, at the same
// list position in both windows.
void UploadsTest::renameReplacesThePulseFile()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const int entry = int(run.storedPulseNames().indexOf(QStringLiteral("RED")));
    QVERIFY(entry >= 0);
    const QByteArray old = run.storedPulse(QStringLiteral("RED"));
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), entry);

    AnswerNameDialog(QStringLiteral("CRIMSON"));
    Click(PulseControl<QToolButton>("SpeedButton_Rename"));
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);

    const QByteArray expected = renamed(old, QStringLiteral("RED"), QStringLiteral("CRIMSON"));
    // The old file is erased on the device, not kept beside the new one.
    QVERIFY(!run.isPulseStored(QStringLiteral("RED")));
    QCOMPARE(run.storedPulse(QStringLiteral("CRIMSON")), expected);
    QCOMPARE(currentPulseLine(), expected);
    // The entry is renamed in place: the index it had under RED now shows CRIMSON.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->itemText(entry),
             QStringLiteral("CRIMSON"));
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->itemText(entry),
             QStringLiteral("CRIMSON"));
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

// Deleting a pulse must ask once, erase it on the device, and rebuild both lists and the store
// from what the device still holds.
void UploadsTest::deleteErasesThePulseFile()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const int entry = int(run.storedPulseNames().indexOf(QStringLiteral("RED")));
    QVERIFY(entry >= 0);
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), entry);

    QStringList asked;
    // The question box is modal, so its Yes is queued before the click that opens it.
    AnswerYes(&asked);
    Click(PulseControl<QToolButton>("SpeedButton_Delete"));
    // Only the delete question may appear; RED must not raise the sequence question that
    // deletingTheSequencesPulseAsksTwiceAndEmptiesItsChoice expects.
    QCOMPARE(asked, QStringList {QStringLiteral("This pulse file will be deleted. Continue ?")});
    // The erase finishes after the device answers, so the check waits for it instead of reading
    // the store at once.
    QTRY_VERIFY_WITH_TIMEOUT(!run.isPulseStored(QStringLiteral("RED")), kLinkTimeoutMs);

    // The lists and the store hold what the device holds; the first pulse is loaded.
    const QStringList pulses = run.storedPulseNames();
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), pulses);
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")), pulses);
    // One event line plus one line per remaining pulse.
    QCOMPARE(Form_Base->link()->store().LineCount(), 1 + int(pulses.size()));
    // Each store line from FirstPulseLine on must equal the device's text for the pulse at the
    // same list position.
    for (int k = 0; k < pulses.size(); ++k)
        QCOMPARE(Form_Base->link()
                     ->store()
                     .ReceivedLines()[Form_Base->link()->store().FirstPulseLine() + k],
                 run.storedPulse(pulses[k]));
    // After the delete, the first remaining pulse is the chosen one.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 0);
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

void UploadsTest::deletingTheSequencesPulseAsksTwiceAndEmptiesItsChoice()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    // The pulse the sequence window has chosen; the case needs one, so an empty choice fails it at
    // once.
    const QString fired =
        ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText();
    QVERIFY(!fired.isEmpty());
    // findText gives -1 when the name is missing from the pulse list, and Pick then fails the test
    // instead of moving the list.
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"),
         PulseControl<QComboBox>("ComboBox_FichiersImp")->findText(fired));

    QStringList asked;
    // Both questions are queued, since the second opens only while the first is being answered.
    AnswerYes(&asked, 2);
    Click(PulseControl<QToolButton>("SpeedButton_Delete"));
    QCOMPARE(asked,
             (QStringList {QStringLiteral("This pulse file will be deleted. Continue ?"),
                           QStringLiteral("This file is used by sequence. Continue erasing ?")}));
    QTRY_VERIFY_WITH_TIMEOUT(!run.isPulseStored(fired), kLinkTimeoutMs);
    // The sequence window is left with no pulse chosen instead of silently moving to another one.
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentIndex(), -1);
    QCOMPARE(Items(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")),
             run.storedPulseNames());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

// Fills every sequence field, confirms the warning about past firings, and expects the device to
// store the exact event text.
void UploadsTest::sendStoresTheEvent()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    // Tab 1 is clicked at its centre like a mouse would. The visibility check that follows shows
    // it brings up the sequence window.
    QTest::mouseClick(Form_Base->TabControl, Qt::LeftButton, {},
                      Form_Base->TabControl->tabRect(1).center());
    QTRY_VERIFY(Form_BuildSequence->isVisible());

    ChildOf<QDateEdit>(Form_BuildSequence, "ZVDatePicker_Sequence")->setDate(QDate(2013, 2, 18));
    ChildOf<QTimeEdit>(Form_BuildSequence, "ZVTimePicker_Sequence")->setTime(QTime(16, 38, 42));
    Pick(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles"),
         ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")
             ->findText(QStringLiteral("WAVE")));
    typeOver(ChildOf<QLineEdit>(Form_BuildSequence, "Edit_Period"), QStringLiteral("25"));
    Click(ChildOf<QRadioButton>(Form_BuildSequence, "RadioButton_Repeat"));
    typeOver(ChildOf<QLineEdit>(Form_BuildSequence, "Edit_Repeat"), QStringLiteral("12"));

    // Twelve firings in 2013 are all over: Send asks first.
    QStringList asked;
    AnswerYes(&asked);
    Click(ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send"));
    // Exactly one question opens before the sequence is sent.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
             QStringLiteral("Sending"));
    QTRY_COMPARE_WITH_TIMEOUT(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);
    // The pulse window shows the same result as the sequence window.
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Upload completed"));

    // The event is stored as CRLF-separated tagged lines, with no CRLF after the closing tag. Its
    // name is SEQ1.eve, the start is written as day/month/year@hours:minutes:seconds, the pulse is
    // written by its file name with ".imp", and the period 25 and repeat 12 appear as typed.
    const QByteArray expected =
        "<event>\r\nSEQ1.eve\r\n<start>\r\n18/02/2013@16:38:42\r\n</start>\r\n"
        "<impulse>\r\nWAVE.imp\r\n</impulse>\r\n<period>\r\n25\r\n</period>\r\n"
        "<repeat>\r\n12\r\n</repeat>\r\n</event>";
    QCOMPARE(run.storedEvent(), expected);
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

// The device option makes the answer come late, 1500 being its argument, while the text is stored
// at once. The program must keep waiting, and keep its old copy, until the answer comes.
void UploadsTest::lateAnswerKeepsSendingUntilItArrives()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver
                      + QStringList {QStringLiteral("--late-upload"), QStringLiteral("1500")}));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const QString name = PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText();
    const QByteArray before = run.storedPulse(name);

    Click(PulseControl<QToolButton>("SpeedButton_Sinus"));
    Click(PulseControl<QToolButton>("SpeedButton_Send"));
    // This counts what the program has handled from the device so far; the quiet GPS setting means
    // only the upload answer can add to it.
    const qsizetype sent = run.handled.size();
    // The device stores the text at once and answers later: meanwhile the upload waits, and
    // the program's copy is the one the device last told.
    QTRY_VERIFY_WITH_TIMEOUT(run.storedPulse(name) != before, kLinkTimeoutMs);
    QCOMPARE(currentPulseLine(), before);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    // Nothing was handled while waiting: the answer has not come, and no GPS report was due.
    QCOMPARE(run.handled.size(), sent);

    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);
    // Exactly one message ended the wait, and its body was "OK".
    QCOMPARE(run.handled.size(), sent + 1);
    QCOMPARE(run.handled.last().body, QByteArray("OK"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // The program updates its copy only after the answer, and then it matches the device's text.
    QCOMPARE(currentPulseLine(), run.storedPulse(name));
    // Two seconds later both notices are gone.
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(), QString(),
                              kLinkTimeoutMs);
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_Comment")->text(), QString());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

// The device stores uploads but never answers them, while GPS statuses keep coming every 500 ms.
// Each status must be shown as a status, and the upload ends as not confirmed after a listing
// shows what the device holds.
void UploadsTest::aMissingAnswerIsNotConfirmedAndCheckedByAListing()
{
    DeviceRun run;
    QVERIFY(run.start({QStringLiteral("--no-upload-answer"), QStringLiteral("--gps-interval"),
                       QStringLiteral("500")}));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const QString name = PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText();
    const QByteArray before = currentPulseLine();
    Click(PulseControl<QToolButton>("SpeedButton_RampUp"));
    Click(PulseControl<QToolButton>("SpeedButton_Send"));
    // This count is taken after Send, so the first entry past it is the first message handled
    // while the upload waits.
    const qsizetype sent = run.handled.size();
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    QTRY_VERIFY_WITH_TIMEOUT(run.storedPulse(name) != before, kLinkTimeoutMs);

    // Statuses keep coming: each is shown as the status it is, none taken for the answer.
    QTRY_VERIFY_WITH_TIMEOUT(run.handled.size() > sent + 1, kLinkTimeoutMs);
    // The first message handled after Send is a lone GPS status, met in WaitingForUpload with the
    // comment still "Sending", so it was not taken for the answer.
    QVERIFY(IsGpsStatusAlone(run.handled[sent].body));
    QCOMPARE(run.handled[sent].linkState, LinkState::WaitingForUpload);
    QCOMPARE(run.handled[sent].pulseComment, QStringLiteral("Sending"));
    // Without an answer, the program's copy stays the old one even though the device already holds
    // the new text.
    QCOMPARE(currentPulseLine(), before);

    // No answer within 5 s: not confirmed; the listing that follows tells the device holds it.
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Not confirmed, but the device holds it"),
                              kLinkTimeoutMs + 6000);
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // The listing that follows refreshes the program's copy to what the device holds.
    QCOMPARE(currentPulseLine(), run.storedPulse(name));
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

// Three actions that cannot complete: a rename with an invalid duration, a rename the operator
// declines, and a Send with no pulse chosen. None may write to the device, and the stored pulses
// and event must stay as they were.
void UploadsTest::actionsThatCannotCompleteWriteNothing()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const QStringList pulses = run.storedPulseNames();
    const QByteArray event = run.storedEvent();

    // Rename with an empty duration: the upload cannot be composed, so nothing is erased.
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"),
         int(pulses.indexOf(QStringLiteral("RED"))));
    // Typing nothing keeps the selection, and the Backspace that follows clears it, leaving the
    // duration empty.
    typeOver(PulseControl<QLineEdit>("Edit_ImpulseDuration"), QString());
    QTest::keyClick(PulseControl<QLineEdit>("Edit_ImpulseDuration"), Qt::Key_Backspace);
    // Bytes written so far; an action that writes nothing leaves this count unchanged.
    qsizetype written = run.written.size();
    QStringList refused;
    // The first modal is the name dialog, which gets CRIMSON and Return. The second must be the
    // warning box; its text is kept and it is accepted.
    AnswerModals({[](QWidget *) {
                      QTest::keyClicks(Form_NewPulse->Edit_Name, QStringLiteral("CRIMSON"));
                      QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Return);
                  },
                  [&refused](QWidget *modal) {
                      auto *box = qobject_cast<QMessageBox *>(modal);
                      QVERIFY2(box != nullptr, "a warning should open");
                      refused << box->text();
                      box->accept();
                  }});
    Click(PulseControl<QToolButton>("SpeedButton_Rename"));
    // The rename stopped at the warning, before writing anything, so RED was not erased.
    QCOMPARE(run.written.size(), written);
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().startsWith(QStringLiteral("A pulse lasts 1 to 200 ms")),
             qPrintable(refused.first()));
    // The list is unchanged, so no entry was removed or renamed.
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), pulses);

    // Rename of the pulse the sequence fires, declined.
    const QString fired =
        ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentText();
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), int(pulses.indexOf(fired)));
    written = run.written.size();
    AnswerNameDialog(QStringLiteral("OTHER"));
    QStringList asked;
    // Answering No to the sequence question must stop the rename before anything is written.
    AnswerNextModal([&asked](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        asked << box->text();
        box->button(QMessageBox::No)->click();
    });
    Click(PulseControl<QToolButton>("SpeedButton_Rename"));
    QCOMPARE(asked,
             QStringList {QStringLiteral("This file is used by sequence. Continue renaming ?")});
    QCOMPARE(run.written.size(), written);

    // Deleted with consent, the fired pulse leaves the sequence without one: Send says so.
    AnswerYes(&asked, 2);
    Click(PulseControl<QToolButton>("SpeedButton_Delete"));
    QTRY_VERIFY_WITH_TIMEOUT(!run.isPulseStored(fired), kLinkTimeoutMs);
    QCOMPARE(ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")->currentIndex(), -1);
    written = run.written.size();
    QStringList told;
    // Send only tells the operator: one box, whose text is kept and which gets OK.
    AnswerOk(&told);
    Click(ChildOf<QToolButton>(Form_BuildSequence, "SpeedButton_Send"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("No pulse is chosen")), qPrintable(told.first()));
    QCOMPARE(run.written.size(), written);
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // The stored event is the one listed at the start, since the refused Send uploaded nothing.
    QCOMPARE(run.storedEvent(), event);
    // RED is still on the device after the rename that was refused at its start.
    QVERIFY(run.isPulseStored(QStringLiteral("RED")));
}

// After one upload and a reload of PEAK, each of the triangle, rampup and rampdown curves must be
// uploaded with the colour held in the pulse, giving the worked example's samples.
void UploadsTest::curvesAfterAnUpdateUploadThePulsesOwnColours()
{
    DeviceRun run;
    QVERIFY(run.start(kQuietReceiver));
    QTRY_COMPARE_WITH_TIMEOUT(Form_Base->link()->state(), LinkState::ShowingGps, kLinkTimeoutMs);
    const int entry = int(run.storedPulseNames().indexOf(QStringLiteral("PEAK")));
    QVERIFY(entry >= 0);

    // The device gets a sinus in the worked example's colour, which is then loaded again.
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), entry);
    // The worked example's colour and duration are set before the kind, so the sinus upload
    // carries them.
    ChooseColor(QColor(kWorkedRed, kWorkedGreen, kWorkedBlue));
    typeOver(PulseControl<QLineEdit>("Edit_ImpulseDuration"), QString::number(kWorkedDuration));
    QTest::keyClick(PulseControl<QLineEdit>("Edit_ImpulseDuration"), Qt::Key_Return);
    Click(PulseControl<QToolButton>("SpeedButton_Sinus"));
    Click(PulseControl<QToolButton>("SpeedButton_Send"));
    // Stored text appears before the answer, so this check alone does not prove the upload
    // finished; the next wait does.
    QTRY_VERIFY_WITH_TIMEOUT(run.storedPulse(QStringLiteral("PEAK")).contains("sinus"),
                             kLinkTimeoutMs);
    // The device stores the text before it answers: the next upload waits for the answer.
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);
    // Picking another entry and then PEAK again reloads PEAK from the program's store; entry == 0
    // ? 1 : 0 always gives an index other than entry.
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), entry == 0 ? 1 : 0);
    Pick(PulseControl<QComboBox>("ComboBox_FichiersImp"), entry);
    // The reloaded pulse shows the levels that were uploaded, so the curves below start from the
    // stored colour.
    QCOMPARE(PulseControl<QLabel>("Label_RedLevel")->text(), QStringLiteral("R: 200"));
    QCOMPARE(PulseControl<QLabel>("Label_ImpulseMaxLevel")->text(), QStringLiteral("118"));
    Click(PulseControl<QToolButton>("SpeedButton_Send"));
    QTRY_COMPARE_WITH_TIMEOUT(PulseControl<QLabel>("Label_Comment")->text(),
                              QStringLiteral("Upload completed"), kLinkTimeoutMs);

    // The worked example's columns, samples 0 to 9, as sample lines.
    const struct
    {
        QToolButton *button;
        QByteArray type;
        int kind;
    } curves[] = {
        {PulseControl<QToolButton>("SpeedButton_Triangle"), "triangle", kTriangle},
        {PulseControl<QToolButton>("SpeedButton_RampUp"), "rampup", kRampUp},
        {PulseControl<QToolButton>("SpeedButton_RampDown"), "rampdown", kRampDown},
    };
    for (const auto &curve : curves) {
        // One line per sample for kWorkedDuration samples, each channel zero-padded to three
        // digits and separated by semicolons, so red 7, green 45 and blue 0 give "007;045;000".
        QByteArray wave = "<wave>\r\n";
        for (int i = 0; i < kWorkedDuration; ++i) {
            const WorkedPoint &point = WorkedWave(curve.kind)[std::size_t(i)];
            wave += QString::asprintf("%03d;%03d;%03d\r\n", point.red, point.green, point.blue)
                        .toLatin1();
        }
        wave += "</wave>";
        Click(curve.button);
        Click(PulseControl<QToolButton>("SpeedButton_Send"));
        // The keyword must stand on its own CRLF-framed line, so a name that happens to contain it
        // does not satisfy the wait.
        QTRY_VERIFY_WITH_TIMEOUT(
            run.storedPulse(QStringLiteral("PEAK")).contains("\r\n" + curve.type + "\r\n"),
            kLinkTimeoutMs);
        // Waiting for the link to go idle makes the answer arrive before the store is read and
        // before the next Send, which would otherwise wait behind this upload.
        QTRY_VERIFY_WITH_TIMEOUT(Form_Base->link()->isIdle(), kLinkTimeoutMs);
        const QByteArray stored = run.storedPulse(QStringLiteral("PEAK"));
        // On failure, the whole stored text is printed so the wrong samples can be seen.
        QVERIFY2(stored.contains(wave), stored.constData());
    }
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join('\n')));
}

QTEST_MAIN(UploadsTest)
#include "tst_e2e_uploads.moc"
