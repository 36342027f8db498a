/*
 * Drives the pulse design window through its named controls inside a running application and
 * checks its captions, chart bars, duration field and what it writes to the device link. The
 * helpers compose device pulse texts with the same generators the window draws with, so expected
 * samples match what the window should produce. They also look up controls on Form_PulseDesign by
 * object name, answer the next modal dialog before the click that opens it, and read bar heights
 * and colours back from the shown series. DesignRun shows the window for one LuxoraRun. ListedRun
 * also connects a device, drops what connecting wrote and feeds in a listing. Every test slot
 * builds its own run and then reads Form_PulseDesign and Form_Base for the outcome.
 */
#include "core/base/text_helpers.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "luxora_run.h"
#include "mnemonics.h"
#include "pulse_window_controls.h"
#include "ui/flash_lamp.h"
#include "ui/pulse_chart.h"
#include "windows/pulse_design/pulse_design.h"
#include "worked_examples.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

namespace {
// The worked example's colour: luminance 118.
const QColor kExampleColor(kWorkedRed, kWorkedGreen, kWorkedBlue);

// Reduces chart points to their colours, the form ComposePulseText takes for a wave's samples; no
// points give an empty list.
std::vector<ColorValue> colorsOf(const std::vector<ChartPoint> &points)
{
    std::vector<ColorValue> colors;
    for (const ChartPoint &point : points)
        colors.push_back(point.color);
    return colors;
}

// A pulse text as the device lists it, drawn by the generator of its kind.
QByteArray pulseText(const QByteArray &name, int kind, int duration, const QColor &color)
{
    // The level is the colour's luminance, so a pulse in kExampleColor carries 118, the same level
    // the window shows for that colour.
    const int level = Luminance(color.red(), color.green(), color.blue());
    const ColorValue value = RGBToColor(color.red(), color.green(), color.blue());
    // Name, duration and level go in as decimal text. The samples come from GenerateWave for this
    // kind, duration and level, so the text matches a pulse the window itself would draw.
    return ComposePulseText(name, QByteArray::number(duration), QByteArray::number(level), kind,
                            value,
                            colorsOf(GenerateWave(kind, duration, level, color.red(), color.green(),
                                                  color.blue(), value)));
}

QByteArray eventText()
{
    // A fixed name, date and time make the listing the same on every run; the pulse name here is
    // the P3 that ListedRun lists.
    return ComposeEventText("SEQ1", QDate(2013, 2, 18), QTime(16, 38, 42), "P3", "10", "0");
}

// The device's sample lines of a pulse text.
QList<QByteArray> sampleLines(const QByteArray &text)
{
    // Splitting on '\n' alone leaves any '\r' on each line; the loop removes it below.
    const QList<QByteArray> lines = text.split('\n');
    QList<QByteArray> samples;
    bool inWave = false;
    // Each line is taken by value so chopping it leaves the split list as it was.
    for (QByteArray line : lines) {
        line.chop(line.endsWith('\r') ? 1 : 0);
        // Collection stops at the closing tag. Without one, every line after "<wave>" is kept,
        // including the empty piece a trailing newline leaves.
        if (line == "</wave>")
            break;
        if (inWave)
            samples << line;
        // The flag is set only after the check above, so the "<wave>" line itself is never
        // collected. A text with no "<wave>" gives an empty list.
        inWave = inWave || line == "<wave>";
    }
    return samples;
}

// Writes a colour the way a sample line reads, for example RGB(255, 128, 0) as "255;128;000". Each
// channel is zero-padded to three digits and joined by ';'.
QByteArray sampleLine(ColorValue color)
{
    return ZeroPad(QByteArray::number(Red(color)), 3) + ';'
        + ZeroPad(QByteArray::number(Green(color)), 3) + ';'
        + ZeroPad(QByteArray::number(Blue(color)), 3);
}

// Looks only among Form_PulseDesign's children, matching both type and object name. A missing or
// retyped control ends the whole test program through qFatal rather than failing one test.
template<typename Control>
Control *control(const char *name)
{
    auto *found = Form_PulseDesign->findChild<Control *>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control %s", name);
    return found;
}

// Returns the text of the named label; a name that is not a QLabel stops the program as above.
QString caption(const char *labelName)
{
    return control<QLabel>(labelName)->text();
}

// Clicks the named QToolButton with the left mouse button.
void click(const char *buttonName)
{
    QTest::mouseClick(control<QToolButton>(buttonName), Qt::LeftButton);
}

// Chooses a colour in the colour dialog opened by a click on the lamp.
void chooseColor(const QColor &color, bool confirm = true)
{
    // The answer is registered before the lamp click below, because the dialog opens during that
    // click.
    AnswerNextModal([color, confirm](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog != nullptr);
        // The colour is set before the dialog closes in both cases. A rejected dialog must
        // therefore leave the lamp colour as it was, which the cancelling test checks.
        dialog->setCurrentColor(color);
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
    });
    // Clicking the lamp opens the dialog answered above.
    QTest::mouseClick(control<FlashLamp>("uELED_FlashColor"), Qt::LeftButton);
}

// Closes the next message box, giving its icon and text.
struct Told
{
    // NoIcon and an empty text are kept until a box is answered, so a test can tell whether any
    // message box appeared; reassigning Told() resets both.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
};

// Records the box's icon and text into *told and accepts it. The Told must outlive the click that
// opens the box, which a local in the test body does.
void answerNextMessage(Told *told)
{
    AnswerNextModal([told](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box != nullptr);
        told->icon = box->icon();
        told->text = box->text();
        box->accept();
    });
}

// Truncates each bar's y to int; a bar at 118.0 gives 118.
QList<int> barLevels(const BarSeries *series)
{
    QList<int> result;
    for (const ChartPoint &point : series->points())
        result << int(point.y);
    return result;
}

// Splits each bar's ColorValue into a QColor so rows of QColor can be compared whole.
QList<QColor> barColors(const BarSeries *series)
{
    QList<QColor> result;
    for (const ChartPoint &point : series->points())
        result << QColor(Red(point.color), Green(point.color), Blue(point.color));
    return result;
}

// A run with the pulse window shown, as the operator sees it.
struct DesignRun
{
    // The run member is constructed before this body runs, so the window is shown inside that
    // run's application state.
    DesignRun() { Form_PulseDesign->show(); }
    LuxoraRun run;
};

// A run connected to a device that lists the event SEQ1 and the pulses P1, P2 and P3; what
// was written before the listing ended is dropped.
struct ListedRun : DesignRun
{
    // By default P1 is a 5 ms red square, P2 a 10 ms sinus in kExampleColor and P3 a 20 ms blue
    // ramp up.
    explicit ListedRun(const QList<QByteArray> &pulses = {
                           pulseText("P1", kSquare, 5, QColor(255, 0, 0)),
                           pulseText("P2", kSinus, 10, kExampleColor),
                           pulseText("P3", kRampUp, 20, QColor(0, 0, 255))})
    {
        run.connectDevice();
        // Discards what connecting wrote, so the next takeWritten returns only what the listing
        // and later actions produce.
        run.takeWritten();
        // The event text comes first, ahead of the pulses.
        run.list(QList<QByteArray> {eventText()} + pulses);
    }
};
} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name without it.
class PulseWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void windowStartsAsDesigned();
    void chartFollowsTheWindowSize();
    void listingSelectsTheSecondPulseAndDrawsItsSamples();
    void updateAfterColourChoiceSendsTheChosenColourForASquare();
    void cancellingTheColourDialogKeepsTheLampColour();
    void updateOfASinusTakesTheSamplesFromTheBars();
    void uploadAnswerCompletesAndTheTimerClearsTheNotice();
    void testWritesTheFileNameOnly();
    void enterLimitsTheDurationAndRedraws();
    void keyPressLetsOnlyDigitsAndBackspaceThrough_data();
    void keyPressLetsOnlyDigitsAndBackspaceThrough();
    void durationFieldRefusesAnythingButDigits_data();
    void durationFieldRefusesAnythingButDigits();
    void pasteCannotBypassTheDigitsOrTheLength();
    void unreadablePulseIsReportedAndLaterPacketsAreHandled();
    void workedExampleColourGivesEachWaveformsLevels_data();
    void workedExampleColourGivesEachWaveformsLevels();
    void curvesAfterAnUpdateKeepTheLoadedPulsesColour_data();
    void curvesAfterAnUpdateKeepTheLoadedPulsesColour();
    void durationFromTheDeviceIsShownAndSentWhole();
    void noSelectionShowsAnEmptyDesignAndRefusesUpdateAndTest();
    void updateRedrawsACurveShorterThanTheDuration();
    void updateWithoutAnyCurveIsRefused();
    void everyWaveformRendersInTheWindow();
};

void PulseWindowTest::windowStartsAsDesigned()
{
    // A plain run without DesignRun checks the window's initial state before it is shown.
    LuxoraRun run;
    QCOMPARE(Form_PulseDesign->windowTitle(), QStringLiteral("LUXORA v1.1 - Pulse Design"));
    QCOMPARE(Form_PulseDesign->size(), QSize(845, 491));
    QCOMPARE(Form_PulseDesign->minimumWidth(), 500);
    QCOMPARE(WithoutMnemonic(caption("Label2")), QStringLiteral("Duration:                    ms"));
    // The level is the lamp's colour's own: a waveform drawn now sends what it shows.
    QCOMPARE(caption("Label_ImpulseMaxLevel"), QStringLiteral("012"));
    // The captions show the lamp's colour.
    QCOMPARE(caption("Label_RedLevel"), QStringLiteral("R: 000"));
    QCOMPARE(caption("Label_GreenLevel"), QStringLiteral("G: 000"));
    QCOMPARE(caption("Label_BlueLevel"), QStringLiteral("B: 160"));
    QCOMPARE(caption("Label_Comment"), QStringLiteral("       "));
    QCOMPARE(control<QLineEdit>("Edit_ImpulseDuration")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>("Edit_ImpulseDuration")->maxLength(), 4);
    QCOMPARE(control<FlashLamp>("uELED_FlashColor")->colorValue(), ColorValue(10485760));
    QCOMPARE(control<QColorDialog>("ColorDialog")->currentColor(), QColor(0, 255, 255));
    QCOMPARE(control<QGroupBox>("GroupBox2")->title(), QStringLiteral("Waveforms"));
    QCOMPARE(control<QToolButton>("SpeedButton_Test")->toolTip(), QStringLiteral("Test Flash"));
    QCOMPARE(control<QToolButton>("SpeedButton_New")->toolTip(), QStringLiteral("New Pulse"));
    QCOMPARE(control<QToolButton>("SpeedButton_Send")->toolTip(), QStringLiteral("Update Pulse"));
    QCOMPARE(control<QToolButton>("SpeedButton_Rename")->toolTip(), QStringLiteral("Rename Pulse"));
    const char *waves[] = {"SpeedButton_Square", "SpeedButton_Sinus", "SpeedButton_Triangle",
                           "SpeedButton_RampUp", "SpeedButton_RampDown"};
    // Only offsets from the first button are compared, so the row may sit anywhere in the group
    // box as long as the spacing holds.
    const int xs[] = {10, 48, 90, 130, 168};
    for (int i = 0; i < 5; ++i) {
        const QToolButton *button = control<QToolButton>(waves[i]);
        QCOMPARE(button->parentWidget(), control<QGroupBox>("GroupBox2"));
        QCOMPARE(button->size(), QSize(32, 32));
        QCOMPARE(button->x() - control<QToolButton>(waves[0])->x(), xs[i] - xs[0]);
    }
    // A draft with no waveform kind reports 0, and the chart has no bars until one is drawn.
    QCOMPARE(Form_PulseDesign->draft().kind(), 0);
    QCOMPARE(ShownSeries()->count(), 0);
    // The x axis reaches 10, the duration shown in the field.
    QCOMPARE(PulseControl<PulseChart>("Chart_Impulse")->upperX(), 10.0);
}

void PulseWindowTest::chartFollowsTheWindowSize()
{
    DesignRun design;
    // The chart is designed 4 px narrower and 104 px shorter than the 845 by 491 window. After the
    // resize below it keeps those margins: 1045 by 591 gives 1041 by 487.
    const QSize designed = PulseControl<PulseChart>("Chart_Impulse")->size();
    QCOMPARE(designed, QSize(841, 387));
    Form_PulseDesign->resize(1045, 591);
    QCOMPARE(PulseControl<PulseChart>("Chart_Impulse")->size(), QSize(1041, 487));
    QCOMPARE(PulseControl<QGroupBox>("GroupBox_PulseDefinition")->size(), QSize(1045, 591));
}

void PulseWindowTest::listingSelectsTheSecondPulseAndDrawsItsSamples()
{
    ListedRun listed;
    // The listing leaves the second pulse selected, index 1, which is P2.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), QStringLiteral("P2"));
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    QCOMPARE(Form_PulseDesign->draft().kind(), int(kSinus));
    // The bars are the samples: heights their luminances, colours the samples themselves.
    QCOMPARE(barLevels(ShownSeries()), (QList<int> {0, 36, 68, 95, 112, 118, 112, 95, 68, 36}));
    QCOMPARE(ShownSeries()->colorOf(1), RGBToColor(61, 31, 15));
    QCOMPARE(PulseControl<PulseChart>("Chart_Impulse")->upperX(), 10.0);
    QCOMPARE(control<FlashLamp>("uELED_FlashColor")->color(), kExampleColor);
    QCOMPARE(caption("Label_RedLevel"), QStringLiteral("R: 200"));
    QCOMPARE(caption("Label_GreenLevel"), QStringLiteral("G: 100"));
    QCOMPARE(caption("Label_BlueLevel"), QStringLiteral("B: 050"));
    QCOMPARE(caption("Label_ImpulseMaxLevel"), QStringLiteral("118"));
    QCOMPARE(control<QLineEdit>("Edit_ImpulseDuration")->text(), QStringLiteral("10"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // After the listing only "$G%" is on the wire, and the link is back to showing GPS.
    QCOMPARE(listed.run.takeWritten(), QByteArray("$G%"));
    QVERIFY(listed.run.reports.isEmpty());

    // Choosing another entry loads it.
    QTest::keyClick(PulseControl<QComboBox>("ComboBox_FichiersImp"), Qt::Key_Down);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 2);
    QCOMPARE(Form_PulseDesign->draft().kind(), int(kRampUp));
    QCOMPARE(ShownSeries()->count(), 20);
    QCOMPARE(caption("Label_BlueLevel"), QStringLiteral("B: 255"));
    QCOMPARE(listed.run.takeWritten(), QByteArray("$G%"));
}

void PulseWindowTest::updateAfterColourChoiceSendsTheChosenColourForASquare()
{
    ListedRun listed;
    // Drops the listing's writes so the comparison at the end holds only the upload packet.
    listed.run.takeWritten();
    click("SpeedButton_Square");
    chooseColor(QColor(10, 200, 30));
    QCOMPARE(caption("Label_RedLevel"), QStringLiteral("R: 010"));
    QCOMPARE(caption("Label_GreenLevel"), QStringLiteral("G: 200"));
    QCOMPARE(caption("Label_BlueLevel"), QStringLiteral("B: 030"));
    const int level = Luminance(10, 200, 30);
    // The level caption follows the chosen colour's luminance.
    QCOMPARE(caption("Label_ImpulseMaxLevel"), QString::number(level));
    // The square was drawn again in the new colour and level.
    QCOMPARE(ShownSeries()->colorOf(0), RGBToColor(10, 200, 30));
    QCOMPARE(ShownSeries()->seriesColor(), RGBToColor(10, 200, 30));
    QCOMPARE(ShownSeries()->points()[0].y, double(level));

    click("SpeedButton_Send");
    // answerUpload plays the device's reply. P2's text is then in the store at FirstPulseLine() +
    // 1, one past P1's line.
    listed.run.answerUpload();
    const QByteArray text =
        Form_Base->link()->store().ReceivedLines()[Form_Base->link()->store().FirstPulseLine() + 1];
    QCOMPARE(text,
             ComposePulseText("P2", "10", QByteArray::number(level), kSquare,
                              RGBToColor(10, 200, 30), {}));
    const QList<QByteArray> samples = sampleLines(text);
    // A 10 ms square has ten samples, each the chosen colour unchanged.
    QCOMPARE(samples.size(), 10);
    for (const QByteArray &sample : samples)
        QCOMPARE(sample, QByteArray("010;200;030"));
    // The packet written is the stored text framed by '$' and '%'.
    QCOMPARE(listed.run.takeWritten(), "$" + text + "%");
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QCOMPARE(caption("Label_Comment"), QStringLiteral("Upload completed"));
    // The other store lines are untouched.
    QCOMPARE(
        Form_Base->link()->store().ReceivedLines()[Form_Base->link()->store().FirstPulseLine()],
        pulseText("P1", kSquare, 5, QColor(255, 0, 0)));
    // The pulse colour stays the one chosen.
    QCOMPARE(Form_PulseDesign->draft().colour(), RGBToColor(10, 200, 30));
}

void PulseWindowTest::cancellingTheColourDialogKeepsTheLampColour()
{
    ListedRun listed;
    // The triangle is drawn first, so cancelling afterwards must leave both the colour and the
    // drawn bars alone.
    click("SpeedButton_Triangle");
    chooseColor(QColor(255, 255, 255), false);
    QCOMPARE(control<FlashLamp>("uELED_FlashColor")->color(), kExampleColor);
    QCOMPARE(control<QColorDialog>("ColorDialog")->currentColor(), kExampleColor);
    QCOMPARE(caption("Label_BlueLevel"), QStringLiteral("B: 050"));
    QCOMPARE(caption("Label_ImpulseMaxLevel"), QStringLiteral("118"));
    // The triangle's bars climb in even steps to the unchanged level 118 at sample 5.
    QCOMPARE(barLevels(ShownSeries()), (QList<int> {0, 24, 47, 71, 94, 118, 94, 71, 47, 24}));
}

void PulseWindowTest::updateOfASinusTakesTheSamplesFromTheBars()
{
    ListedRun listed;
    // The colour is chosen before the sinus is drawn, so the sinus is drawn in that colour.
    chooseColor(QColor(255, 128, 0));
    click("SpeedButton_Sinus");
    // Drops earlier writes so only the upload packet is compared.
    listed.run.takeWritten();
    click("SpeedButton_Send");
    listed.run.answerUpload();
    const QByteArray text =
        Form_Base->link()->store().ReceivedLines()[Form_Base->link()->store().FirstPulseLine() + 1];
    QCOMPARE(listed.run.takeWritten(), "$" + text + "%");
    const QList<QByteArray> samples = sampleLines(text);
    QCOMPARE(samples.size(), 10);
    // One bar per sample sent: the sinus's point at 10 ms is not.
    QCOMPARE(ShownSeries()->count(), 10);
    // Each sample line must equal the colour of the bar at the same index, so what is sent is what
    // is shown.
    for (int i = 0; i < samples.size(); ++i)
        QCOMPARE(samples[i], sampleLine(ShownSeries()->colorOf(i)));
    // Sample 5 is the peak and carries the chosen colour itself.
    QCOMPARE(samples[5], QByteArray("255;128;000"));
    PulseReading reading;
    ParsePulseText(text, reading);
    QCOMPARE(reading.waveformKind, int(kSinus));
    // The parsed text must keep the sinus kind and the max level the window computed for that
    // colour.
    QCOMPARE(reading.maxLevelText, QByteArray("146"));
}

void PulseWindowTest::uploadAnswerCompletesAndTheTimerClearsTheNotice()
{
    ListedRun listed;
    click("SpeedButton_Send");
    // Send shows "Sending" until the device answers.
    QCOMPARE(caption("Label_Comment"), QStringLiteral("Sending"));
    // A status is never the answer; the device's own answer is.
    listed.run.letUploadArrive();
    listed.run.backend->inject("#-%");
    QCOMPARE(caption("Label_Comment"), QStringLiteral("Sending"));
    listed.run.answerUpload();
    QCOMPARE(caption("Label_Comment"), QStringLiteral("Upload completed"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // The timer slot is called directly, so the notice is cleared without waiting for a real
    // timer.
    Form_Base->Timer_MessagesTimer();
    QCOMPARE(caption("Label_Comment"), QString());
}

void PulseWindowTest::testWritesTheFileNameOnly()
{
    // With two pulses listed, the second one, TOP, is the selection that Test uses.
    ListedRun listed(
        {pulseText("P1", kSquare, 3, Qt::red), pulseText("TOP", kSquare, 3, QColor(255, 128, 0))});
    listed.run.takeWritten();
    click("SpeedButton_Test");
    // Only the pulse's file name, with ".imp", goes inside the T command.
    QCOMPARE(listed.run.takeWritten(), QByteArray("$T<TOP.imp>%"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // Told, without holding anything up.
    auto *notice = Form_PulseDesign->findChild<QMessageBox *>(QStringLiteral("TestFlashNotice"));
    // The notice is found by object name; it is visible and not modal, so the test goes on without
    // answering it.
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("The test of TOP was sent to the device."));
    QVERIFY(!notice->isModal());
}

void PulseWindowTest::enterLimitsTheDurationAndRedraws()
{
    ListedRun listed;
    click("SpeedButton_Square");
    QLineEdit *edit = control<QLineEdit>("Edit_ImpulseDuration");
    // Selecting all first makes the typed "250" replace the initial "10".
    edit->selectAll();
    QTest::keyClicks(edit, "250");
    QCOMPARE(edit->text(), QStringLiteral("250"));
    // Return clamps 250 to 200, stores it in the draft and redraws the square with 200 bars over
    // 200 ms.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), QStringLiteral("200"));
    QCOMPARE(Form_PulseDesign->draft().duration(), 200);
    QCOMPARE(ShownSeries()->count(), 200);
    QCOMPARE(PulseControl<PulseChart>("Chart_Impulse")->upperX(), 200.0);
    QVERIFY(listed.run.reports.isEmpty());
}

void PulseWindowTest::keyPressLetsOnlyDigitsAndBackspaceThrough_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("passes");
    QTest::newRow("0") << QChar('0') << true;
    QTest::newRow("9") << QChar('9') << true;
    // Backspace and Enter are given as raw character codes 8 and 13, the way the key handler
    // receives them.
    QTest::newRow("backspace") << QChar(8) << true;
    QTest::newRow("enter") << QChar(13) << false;
    QTest::newRow("letter") << QChar('a') << false;
    QTest::newRow("colon") << QChar(':') << false;
    QTest::newRow("space") << QChar(' ') << false;
    QTest::newRow("minus") << QChar('-') << false;
}

void PulseWindowTest::keyPressLetsOnlyDigitsAndBackspaceThrough()
{
    QFETCH(QChar, key);
    QFETCH(bool, passes);
    LuxoraRun run;
    QChar pressed = key;
    // The handler takes the character by reference and turns a refused key into QChar() to swallow
    // it.
    Form_PulseDesign->Edit_ImpulseDurationKeyPress(pressed);
    QCOMPARE(pressed, passes ? key : QChar());
    // With no waveform yet, Enter only takes the duration, the one shown.
    QCOMPARE(Form_PulseDesign->draft().duration(), 10);
    QCOMPARE(ShownSeries()->count(), 0);
    QVERIFY(run.reports.isEmpty());
}

void PulseWindowTest::durationFieldRefusesAnythingButDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters") << "ab"
                             << "10";
    // Signs, a decimal point, separators and a space are all dropped; the field keeps "10".
    QTest::newRow("signs") << "-+.; "
                           << "10";
    // Only the letter is dropped: "1x2" typed after "10" leaves "1012".
    QTest::newRow("digits among letters") << "1x2"
                                          << "1012";
    // The field's four-character limit drops the last digit: "345" after "10" leaves "1034".
    QTest::newRow("fifth digit") << "345"
                                 << "1034";
}

void PulseWindowTest::durationFieldRefusesAnythingButDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    DesignRun design;
    QLineEdit *edit = control<QLineEdit>("Edit_ImpulseDuration");
    // The cursor is placed after the initial "10", so typed characters are appended.
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    // Backspace removes the last character, showing the field still edits after refused input.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), shown.chopped(1));
}

void PulseWindowTest::pasteCannotBypassTheDigitsOrTheLength()
{
    DesignRun design;
    QLineEdit *edit = control<QLineEdit>("Edit_ImpulseDuration");
    QGuiApplication::clipboard()->setText(QStringLiteral("7a"));
    edit->selectAll();
    // A paste holding a non-digit is refused whole, so the selected "10" is kept.
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("10"));
    QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
    edit->selectAll();
    // A pasted run of digits is cut to the four-character limit: "123456" leaves "1234".
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("1234"));
}

void PulseWindowTest::unreadablePulseIsReportedAndLaterPacketsAreHandled()
{
    QByteArray unreadable = pulseText("BAD", kSquare, 7, Qt::red);
    // The level line that pulseText writes for pure red is replaced with "5x", making that pulse's
    // max level unreadable.
    unreadable.replace("<maxlevel>\r\n54\r\n", "<maxlevel>\r\n5x\r\n");
    ListedRun listed({pulseText("P1", kSquare, 5, Qt::red),
                      pulseText("P2", kSinus, 10, kExampleColor), unreadable});
    listed.run.takeWritten();

    // Moving to the third entry loads the unreadable pulse, which raises one report quoting the
    // bad value and writes nothing.
    QTest::keyClick(PulseControl<QComboBox>("ComboBox_FichiersImp"), Qt::Key_Down);
    QCOMPARE(listed.run.reports.size(), 1);
    QVERIFY(listed.run.reports[0].contains(QStringLiteral("5x")));
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    // Neither what could be read of it nor the pulse before is shown, or sent by Update.
    QCOMPARE(control<QLineEdit>("Edit_ImpulseDuration")->text(), QStringLiteral("10"));
    // The draft is cleared: default duration, level "000" and no bars.
    QCOMPARE(caption("Label_ImpulseMaxLevel"), QStringLiteral("000"));
    QCOMPARE(ShownSeries()->count(), 0);
    Told told;
    // The answer is registered before the click, so the warning box is closed and its icon kept.
    answerNextMessage(&told);
    click("SpeedButton_Send");
    QCOMPARE(told.icon, QMessageBox::Warning);
    QCOMPARE(listed.run.takeWritten(), QByteArray());

    // A later "#+%" packet is still handled and updates the GPS status label.
    listed.run.backend->inject("#+%");
    QCOMPARE(Form_Base->Label_GPSStatus1->text(), QStringLiteral("Received"));
}

void PulseWindowTest::workedExampleColourGivesEachWaveformsLevels_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QList<QColor>>("colors");
    // Pairs each waveform button with the kind whose worked wave it must draw.
    const std::pair<const char *, int> buttons[] = {{"SpeedButton_Square", kSquare},
                                                    {"SpeedButton_Sinus", kSinus},
                                                    {"SpeedButton_Triangle", kTriangle},
                                                    {"SpeedButton_RampUp", kRampUp},
                                                    {"SpeedButton_RampDown", kRampDown}};
    for (const auto &[button, kind] : buttons) {
        QList<int> levels;
        QList<QColor> colors;
        // The bars are the samples sent, as high as each one is bright: the generator's levels
        // give way to the luminance of the colours they make (68 for the sinus's 69).
        for (const WorkedPoint &point : WorkedWave(kind)) {
            // Each row is cut to kWorkedDuration samples, since the worked wave can hold more
            // points than samples are sent.
            if (levels.size() == kWorkedDuration)
                break;
            levels << Luminance(point.red, point.green, point.blue);
            colors << QColor(point.red, point.green, point.blue);
        }
        // Each row is named by its button.
        QTest::newRow(button) << QByteArray(button) << levels << colors;
    }
}

void PulseWindowTest::workedExampleColourGivesEachWaveformsLevels()
{
    QFETCH(QByteArray, button);
    QFETCH(QList<int>, levels);
    QFETCH(QList<QColor>, colors);
    DesignRun design;
    // The colour is chosen on the fresh window before any waveform, so the level is 118 when the
    // button is clicked.
    chooseColor(kExampleColor);
    QCOMPARE(caption("Label_ImpulseMaxLevel"), QStringLiteral("118"));
    click(button.constData());
    QCOMPARE(barLevels(ShownSeries()), levels);
    QCOMPARE(barColors(ShownSeries()), colors);
    QCOMPARE(PulseControl<PulseChart>("Chart_Impulse")->upperX(), 10.0);
    QVERIFY(design.run.reports.isEmpty());
}

void PulseWindowTest::curvesAfterAnUpdateKeepTheLoadedPulsesColour_data()
{
    // Reuses the rows above; the test only fetches the button and colour columns.
    workedExampleColourGivesEachWaveformsLevels_data();
}

void PulseWindowTest::curvesAfterAnUpdateKeepTheLoadedPulsesColour()
{
    QFETCH(QByteArray, button);
    QFETCH(QList<QColor>, colors);
    // P2, a sinus in the worked example's colour, is loaded from the device and updated.
    ListedRun listed;
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 1);
    // Updates P2 as loaded and answers the upload, so the waveform drawn next starts from the
    // stored pulse.
    click("SpeedButton_Send");
    listed.run.answerUpload();
    listed.run.takeWritten();

    click(button.constData());
    // Drawn in the loaded pulse's colour; the lamp shows the brightest sample it sends.
    QCOMPARE(Form_PulseDesign->draft().pulseColour(), RGBToColor(200, 100, 50));
    const ColorValue lamp = PulseControl<FlashLamp>("uELED_FlashColor")->colorValue();
    // The red caption follows the lamp, which holds the brightest sample sent.
    QCOMPARE(caption("Label_RedLevel"), QStringLiteral("R: ") + ThreeDigits(Red(lamp)));
    click("SpeedButton_Send");
    QList<QByteArray> expected;
    for (int i = 0; i < 10; ++i)
        expected << sampleLine(RGBToColor(colors[i].red(), colors[i].green(), colors[i].blue()));
    // sampleLines reads the raw packet here, since it only looks between the wave tags.
    QCOMPARE(sampleLines(listed.run.takeWritten()), expected);
    QVERIFY(listed.run.reports.isEmpty());
}

void PulseWindowTest::durationFromTheDeviceIsShownAndSentWhole()
{
    QByteArray padded = pulseText("P2", kSquare, 3, kExampleColor);
    // The stored duration is padded to five digits, past the field's four-character limit.
    padded.replace("<duration>\r\n3\r\n", "<duration>\r\n00003\r\n");
    ListedRun listed({pulseText("P1", kSquare, 5, QColor(255, 0, 0)), padded});
    auto *duration = control<QLineEdit>("Edit_ImpulseDuration");
    QCOMPARE(duration->text(), QStringLiteral("00003"));
    // Typing keeps its limit of four characters: the text can shrink, not grow.
    duration->end(false);
    QTest::keyClicks(duration, "7");
    QCOMPARE(duration->text(), QStringLiteral("00003"));

    listed.run.takeWritten();
    click("SpeedButton_Send");
    // The padded duration is sent as received, so the whole packet equals the listed text.
    QCOMPARE(listed.run.takeWritten(), "$" + padded + "%");
    QVERIFY(listed.run.reports.isEmpty());
}

void PulseWindowTest::noSelectionShowsAnEmptyDesignAndRefusesUpdateAndTest()
{
    // With one pulse listed, the listing end selects nothing.
    ListedRun listed({pulseText("P1", kSinus, 30, kExampleColor)});
    // With a single pulse listed, no entry is selected (index -1) and the draft stays empty.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), -1);
    QCOMPARE(ShownSeries()->count(), 0);
    QCOMPARE(Form_PulseDesign->draft().kind(), 0);
    QCOMPARE(control<QLineEdit>("Edit_ImpulseDuration")->text(), QStringLiteral("10"));
    QCOMPARE(caption("Label_ImpulseMaxLevel"), QStringLiteral("000"));
    QCOMPARE(caption("Label_RedLevel"), QStringLiteral("R: 000"));
    QCOMPARE(caption("Label_GreenLevel"), QStringLiteral("G: 000"));
    QCOMPARE(caption("Label_BlueLevel"), QStringLiteral("B: 000"));
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QCOMPARE(listed.run.takeWritten(), QByteArray("$G%"));

    // Snapshot of the store, so the refused update can be shown to leave every line as it was.
    const StoreLines before = Form_Base->link()->store().ReceivedLines();
    chooseColor(kExampleColor);
    click("SpeedButton_Square");
    Told told;
    answerNextMessage(&told);
    click("SpeedButton_Send");
    QCOMPARE(told.icon, QMessageBox::Warning);
    QVERIFY(told.text.contains(QStringLiteral("No pulse is selected")));
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    // Store lines are compared from 1 to kCount inclusive.
    for (int line = 1; line <= StoreLines::kCount; ++line)
        QCOMPARE(Form_Base->link()->store().ReceivedLines()[line], before[line]);

    // Resets the recorded answer so the next warning is not confused with the first.
    told = Told();
    answerNextMessage(&told);
    click("SpeedButton_Test");
    QCOMPARE(told.icon, QMessageBox::Warning);
    QCOMPARE(listed.run.takeWritten(), QByteArray());
}

void PulseWindowTest::updateRedrawsACurveShorterThanTheDuration()
{
    ListedRun listed;
    listed.run.takeWritten();
    // Typed without Enter: the sinus of 10 ms is drawn again for 20 before it is sent.
    control<QLineEdit>("Edit_ImpulseDuration")->setText(QStringLiteral("20"));
    click("SpeedButton_Send");
    listed.run.answerUpload();
    QCOMPARE(ShownSeries()->count(), 20);
    const QByteArray text =
        Form_Base->link()->store().ReceivedLines()[Form_Base->link()->store().FirstPulseLine() + 1];
    const QList<QByteArray> samples = sampleLines(text);
    QCOMPARE(samples.size(), 20);
    // Sample 10, the first past the old 10 ms, carries the pulse's full colour.
    QCOMPARE(samples[10], QByteArray("200;100;050"));
    QCOMPARE(listed.run.takeWritten(), "$" + text + "%");
}

void PulseWindowTest::updateWithoutAnyCurveIsRefused()
{
    // A custom pulse has no waveform kind; its bars cover only its own duration.
    QByteArray custom = pulseText("P2", kSinus, 10, kExampleColor);
    // Changing the type line to "custom" leaves a pulse with no waveform kind, drawn as its own
    // ten samples.
    custom.replace("<type>\r\nsinus\r\n", "<type>\r\ncustom\r\n");
    ListedRun listed({pulseText("P1", kSquare, 5, Qt::red), custom});
    QCOMPARE(Form_PulseDesign->draft().kind(), 0);
    QCOMPARE(ShownSeries()->count(), 10);
    listed.run.takeWritten();
    // A duration other than the pulse's own is refused with a warning, and nothing is written or
    // stored.
    control<QLineEdit>("Edit_ImpulseDuration")->setText(QStringLiteral("12"));
    Told told;
    answerNextMessage(&told);
    click("SpeedButton_Send");
    QCOMPARE(told.icon, QMessageBox::Warning);
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    QCOMPARE(Form_Base->link()->state(), LinkState::ShowingGps);
    QCOMPARE(
        Form_Base->link()->store().ReceivedLines()[Form_Base->link()->store().FirstPulseLine() + 1],
        custom);

    // At its own duration it is sent as drawn.
    control<QLineEdit>("Edit_ImpulseDuration")->setText(QStringLiteral("10"));
    click("SpeedButton_Send");
    QCOMPARE(Form_Base->link()->state(), LinkState::WaitingForUpload);
    QCOMPARE(sampleLines(Form_Base->link()
                             ->store()
                             .ReceivedLines()[Form_Base->link()->store().FirstPulseLine() + 1]),
             sampleLines(custom));
}

void PulseWindowTest::everyWaveformRendersInTheWindow()
{
    DesignRun design;
    chooseColor(kExampleColor);
    // Screenshots are saved only when LUXORA_SCREENSHOTS names a directory; the checks run either
    // way.
    const QString directory = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    if (!directory.isEmpty())
        QDir().mkpath(directory);
    const char *waves[] = {"SpeedButton_Square", "SpeedButton_Sinus", "SpeedButton_Triangle",
                           "SpeedButton_RampUp", "SpeedButton_RampDown"};
    const PulseChart *chart = PulseControl<PulseChart>("Chart_Impulse");
    // Each waveform is drawn at the default 10 ms and at the 200 ms limit.
    for (const char *duration : {"10", "200"}) {
        control<QLineEdit>("Edit_ImpulseDuration")->setText(QString::fromLatin1(duration));
        for (const char *wave : waves) {
            click(wave);
            const QImage shot = Form_PulseDesign->grab().toImage();
            QCOMPARE(shot.size(), QSize(845, 491));
            // Low in the middle of the plot every curve shows a bar, not the plot's greys.
            const QPoint low = chart->geometry().center() + QPoint(0, chart->height() / 3);
            const QColor pixel = shot.convertToFormat(QImage::Format_RGB32).pixelColor(low);
            // The pixel must differ from both plot background greys, which shows a bar was painted
            // there.
            QVERIFY(pixel != QColor(0x8C, 0x8C, 0x8C) && pixel != QColor(0x9C, 0x9C, 0x9C));
            const QString name = QStringLiteral("%1_%2ms.png").arg(wave, duration);
            if (!directory.isEmpty())
                QVERIFY(shot.save(QDir(directory).filePath(name)));
        }
    }
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(PulseWindowTest)
#include "tst_pulse_window.moc"
