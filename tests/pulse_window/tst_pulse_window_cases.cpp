// The pulse window as an operator met it, each case through the real window on the in-memory
// port: the chart, the captions and the lamp against the bytes Update writes, "Not sent" and
// the closing question against what the device holds, histories kept apart, the colour dialog
// and strokes, work begun before any device, and actions whose question outlives a listing.
#include "pulse_window_controls.h"

#include "core/base/text_helpers.h"
#include "core/pulse/pulse_text.h"
#include "dialog_answers.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "random_pulse_texts.h"
#include "ui/flash_lamp.h"
#include "windows/new_pulse/new_pulse.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace random_pulses;

namespace {

int levelOf(ColorValue colour)
{
    return Luminance(Red(colour), Green(colour), Blue(colour));
}

// A square listed at level 255 over samples of grey 100.
const QByteArray kGrey =
    PulseTextFrom("GREY", "10", "255", "square", std::vector<ColorValue>(10, 0x646464));
const QByteArray kP1 = PulseText("P1");
const QByteArray kP2 = PulseText("P2", 200, 100, 50, kSinus, 10);

void click(const char *button)
{
    QTest::mouseClick(PulseControl<QToolButton>(button), Qt::LeftButton);
}

void typeDuration(const QByteArray &text, bool enter)
{
    QLineEdit *field = PulseControl<QLineEdit>("Edit_ImpulseDuration");
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
    if (enter)
        QTest::keyClick(field, Qt::Key_Return);
}

void chooseEntry(int entry)
{
    auto *list = PulseControl<QComboBox>("ComboBox_FichiersImp");
    list->setCurrentIndex(entry);
    emit list->activated(entry);
}

void chooseColour(const QColor &colour, QColor *offered = nullptr)
{
    AnswerNextModal([colour, offered](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog != nullptr);
        if (offered != nullptr)
            *offered = dialog->currentColor();
        if (colour.isValid())
            dialog->setCurrentColor(colour);
        dialog->accept();
    });
    QTest::mouseClick(PulseControl<FlashLamp>("uELED_FlashColor"), Qt::LeftButton);
}

bool notSentShown()
{
    return !PulseControl<QLabel>("Label_NotSent")->isHidden();
}

// The body of the one pulse upload written; empty when there is none.
QByteArray uploaded(const QByteArray &written)
{
    const qsizetype start = written.indexOf("$<impulse>");
    return start < 0 ? QByteArray()
                     : written.mid(start + 1, written.indexOf('%', start) - start - 1);
}

// Where what the window shows differs from the pulse text it sends: the bars are the
// luminances of its samples in their colours, the maximum level is its, the lamp the colour a
// listing of it shows. Empty when they agree.
QString shownDiffersFromSent(const QByteArray &text)
{
    PulseReading sent;
    ParsePulseText(text, sent);
    std::vector<ColorValue> samples;
    for (int i = 0; i < sent.duration; ++i)
        samples.push_back(RGBToColor(sent.red[i], sent.green[i], sent.blue[i]));
    const PulseChart *chart = PulseControl<PulseChart>("Chart_Impulse");
    std::vector<ChartPoint> bars;
    for (const ChartPoint &point : ShownSeries()->points()) {
        if (point.x < chart->upperX())
            bars.push_back(point);
    }
    if (bars.size() != samples.size())
        return QStringLiteral("%1 bars for %2 samples").arg(bars.size()).arg(samples.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (int(bars[i].y) != levelOf(samples[i]) || bars[i].color != samples[i])
            return QStringLiteral("bar %1 is %2 high, its sample's level is %3")
                .arg(i)
                .arg(bars[i].y)
                .arg(levelOf(samples[i]));
    }
    if (PulseControl<QLabel>("Label_ImpulseMaxLevel")->text().toUtf8() != sent.maxLevelText)
        return QStringLiteral("Max Level shows %1, the text says %2")
            .arg(PulseControl<QLabel>("Label_ImpulseMaxLevel")->text(),
                 QString::fromLatin1(sent.maxLevelText));
    const ColorValue lamp = PulseControl<FlashLamp>("uELED_FlashColor")->colorValue();
    if (lamp != PulseColourOf(sent.waveformKind, sent.maxLevel, samples))
        return QStringLiteral("the lamp is not the colour of the samples sent");
    if (PulseControl<QLabel>("Label_RedLevel")->text()
        != QStringLiteral("R: ") + ThreeDigits(Red(lamp)))
        return QStringLiteral("the red caption is not the lamp's");
    return {};
}

// The window shown against a device that listed these pulses; the listing's end chose the
// second.
struct Listed
{
    explicit Listed(const QList<QByteArray> &texts)
    {
        Form_PulseDesign->show();
        Form_PulseDesign->activateWindow();
        run.connectDevice();
        run.list(texts);
        run.takeWritten();
    }
    // Update, and the bytes it wrote.
    QByteArray update()
    {
        click("SpeedButton_Send");
        return uploaded(run.takeWritten());
    }
    LuxoraRun run;
};

// Answers the next message box with the button of that caption, keeping its text.
ModalAnswer pressButton(const QString &caption, QString *text = nullptr)
{
    return [caption, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box != nullptr);
        if (text != nullptr)
            *text = box->text();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == caption) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button ") + caption));
    };
}

// The name dialog answered with this name.
ModalAnswer giveName(const QString &name)
{
    return [name](QWidget *modal) {
        QCOMPARE(modal, static_cast<QWidget *>(Form_NewPulse));
        Form_NewPulse->Edit_Name->selectAll();
        QTest::keyClicks(Form_NewPulse->Edit_Name, name);
        QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Return);
    };
}

} // namespace

class PulseWindowCasesTest : public QObject
{
    Q_OBJECT
private slots:
    void chartAndCaptionsShowWhatUpdateSends_data();
    void chartAndCaptionsShowWhatUpdateSends();
    void notSentFollowsWhatUpdateWouldSendPluggedInOrNot();
    void anUnreadableListedPulseIsNoUnsentWork();
    void anotherPulsesAnswerLeavesThisPulsesHistory();
    void colourDialogStartsOnThePulsesColourDuringAPreview();
    void aStrokeOnABlackPulseIsRefused();
    void workBeforeAnyDeviceIsKeptAsANewPulseOrDiscarded_data();
    void workBeforeAnyDeviceIsKeptAsANewPulseOrDiscarded();
    void anActionAskedBeforeAListingSendsNothingOnceItsPulseChanged_data();
    void anActionAskedBeforeAListingSendsNothingOnceItsPulseChanged();
    void tabFollowsTheWindowAndDialogsGiveTheFocusBack();
};

void PulseWindowCasesTest::chartAndCaptionsShowWhatUpdateSends_data()
{
    QTest::addColumn<QByteArray>("listed");
    // Before the last Update: "sinus" and the like click a waveform, "20" types and enters
    // a duration, "colour" picks red 230,20,20, "update" sends and is answered, "again"
    // chooses the pulse again.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("square at 255 over grey 100, then sine")
        << kGrey << QStringList {QStringLiteral("sinus")};
    QTest::newRow("square at 255 over grey 100, 20 and Enter")
        << kGrey << QStringList {QStringLiteral("20")};
    QTest::newRow("square at 255 over grey 100, ramp down")
        << kGrey << QStringList {QStringLiteral("rampdown")};
    QTest::newRow("the program's own red ramp listed again, then sine")
        << kP2
        << QStringList {QStringLiteral("colour"), QStringLiteral("rampdown"),
                        QStringLiteral("update"), QStringLiteral("again"), QStringLiteral("sinus")};
    QTest::newRow("a ramp up over 200 ms, then a triangle")
        << kP2
        << QStringList {QStringLiteral("rampup"), QStringLiteral("200"), QStringLiteral("update"),
                        QStringLiteral("again"), QStringLiteral("triangle")};
}

void PulseWindowCasesTest::chartAndCaptionsShowWhatUpdateSends()
{
    QFETCH(QByteArray, listed);
    QFETCH(QStringList, steps);
    Listed device({EventText("P1"), kP1, listed});
    const QMap<QString, const char *> buttons {
        {QStringLiteral("square"), "SpeedButton_Square"},
        {QStringLiteral("sinus"), "SpeedButton_Sinus"},
        {QStringLiteral("triangle"), "SpeedButton_Triangle"},
        {QStringLiteral("rampup"), "SpeedButton_RampUp"},
        {QStringLiteral("rampdown"), "SpeedButton_RampDown"}};
    for (const QString &step : steps) {
        if (buttons.contains(step)) {
            click(buttons.value(step));
        } else if (step == QLatin1String("colour")) {
            chooseColour(QColor(230, 20, 20));
        } else if (step == QLatin1String("update")) {
            const QByteArray sent = device.update();
            QCOMPARE(shownDiffersFromSent(sent), QString());
            device.run.answerUpload();
        } else if (step == QLatin1String("again")) {
            chooseEntry(0);
            chooseEntry(1);
            device.run.takeWritten();
        } else {
            typeDuration(step.toLatin1(), true);
        }
    }
    const QByteArray sent = device.update();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(shownDiffersFromSent(sent), QString());
    // What the chart shows is what the device will show once it lists the pulse again.
    device.run.answerUpload();
    chooseEntry(0);
    chooseEntry(1);
    QCOMPARE(shownDiffersFromSent(sent), QString());
    QVERIFY(!notSentShown());
}

void PulseWindowCasesTest::notSentFollowsWhatUpdateWouldSendPluggedInOrNot()
{
    Listed device({EventText("P1"), kP1, kP2});
    Form_Base->show();
    QVERIFY(!notSentShown());
    click("SpeedButton_Square");
    QVERIFY(notSentShown());
    // Unplugged, the edits are still not sent, and closing asks.
    device.run.backend->unplug();
    QVERIFY(!device.run.link().isConnected());
    QVERIFY(notSentShown());
    QString asked;
    AnswerNextModal(pressButton(QStringLiteral("No"), &asked));
    QVERIFY(!Form_Base->close());
    QVERIFY(asked.contains(QStringLiteral("the pulse P2 in the pulse window")));

    // Undone to what the device holds: nothing unsent. A duration typed without Enter, which
    // Update would send, is; typed back, it is not.
    PulseControl<QAction>("Action_Undo")->trigger();
    QVERIFY(!notSentShown());
    typeDuration("12", false);
    QVERIFY(notSentShown());
    QVERIFY(Form_PulseDesign->hasUnsentWork());
    typeDuration("10", false);
    QVERIFY(!notSentShown());
    // Half typed, the field is no work yet.
    typeDuration("", false);
    QVERIFY(!notSentShown());
    typeDuration("10", false);
    QVERIFY(Form_Base->close());
}

void PulseWindowCasesTest::anUnreadableListedPulseIsNoUnsentWork()
{
    const QByteArray unreadable = "<impulse>\r\nBAD.imp\r\n<duration>\r\nxx\r\n</duration>";
    Listed device({EventText("P1"), kP1, unreadable});
    Form_Base->show();
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), QStringLiteral("BAD"));
    QVERIFY(!notSentShown());
    QVERIFY(!Form_PulseDesign->hasUnsentWork());
    // A waveform drawn on it is work: the device holds nothing readable of it.
    chooseColour(QColor(0, 0, 255));
    click("SpeedButton_Square");
    QVERIFY(notSentShown());
    PulseControl<QAction>("Action_Undo")->trigger();
    PulseControl<QAction>("Action_Undo")->trigger();
    QVERIFY(!notSentShown());
    // Nothing to ask when closing: a question would be left unanswered and fail the test.
    QVERIFY(Form_Base->close());
}

void PulseWindowCasesTest::anotherPulsesAnswerLeavesThisPulsesHistory()
{
    Listed device({EventText("P1"), kP1, kP2});
    click("SpeedButton_Square");
    QVERIFY(!device.update().isEmpty());
    // While P2's answer is awaited, P1 is chosen and edited.
    chooseEntry(0);
    click("SpeedButton_Triangle");
    const PulseDraft edited = Form_PulseDesign->draft();
    QCOMPARE(Form_PulseDesign->editor().undoCount(), std::size_t(1));
    device.run.answerUpload();
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Upload completed"));
    QCOMPARE(Form_PulseDesign->editor().undoCount(), std::size_t(1));
    QVERIFY(Form_PulseDesign->draft() == edited);
    QVERIFY(notSentShown());
    PulseControl<QAction>("Action_Undo")->trigger();
    QCOMPARE(Form_PulseDesign->draft().text("P1"), kP1);
    QVERIFY(!notSentShown());
}

void PulseWindowCasesTest::colourDialogStartsOnThePulsesColourDuringAPreview()
{
    Listed device({EventText("P1"), kP1, kP2});
    auto *loop = PulseControl<QCheckBox>("CheckBox_PreviewLoop");
    loop->setChecked(true);
    PulseControl<QAction>("Action_Preview")->trigger();
    // The lamp plays the samples: somewhere on the way it shows another colour than the pulse's.
    QTRY_VERIFY(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue()
                != Form_PulseDesign->draft().colour());
    QColor offered;
    chooseColour(QColor(), &offered);
    QCOMPARE(offered, QColor(200, 100, 50));
    // OK without a change is no edit.
    QVERIFY(!Form_PulseDesign->editor().canUndo());
    QVERIFY(!notSentShown());
    PulseControl<QAction>("Action_Preview")->trigger();
    QTRY_COMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(),
                 RGBToColor(200, 100, 50));
    QVERIFY(device.run.reports.isEmpty());
}

void PulseWindowCasesTest::aStrokeOnABlackPulseIsRefused()
{
    Listed device({EventText("P1"), kP1, kP2});
    click("SpeedButton_Square");
    chooseColour(QColor(0, 0, 0));
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(), ColorValue(0));
    const PulseDraft black = Form_PulseDesign->draft();
    Told told;
    AnswerNextMessage(&told);
    PulseChart *chart = PulseControl<PulseChart>("Chart_Impulse");
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, chart->positionOf(2.5, 200));
    QMouseEvent move(QEvent::MouseMove, chart->positionOf(6.5, 200),
                     chart->mapToGlobal(chart->positionOf(6.5, 200)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    QTRY_COMPARE(told.icon, QMessageBox::Warning);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, chart->positionOf(6.5, 200));
    QVERIFY(told.text.contains(QStringLiteral("no colour to draw in")));
    QVERIFY(Form_PulseDesign->draft() == black);
    QCOMPARE(Form_PulseDesign->editor().undoText(), QStringLiteral("Colour"));
    for (const ChartPoint &bar : ShownSeries()->points())
        QCOMPARE(bar.y, 0.0);
}

void PulseWindowCasesTest::workBeforeAnyDeviceIsKeptAsANewPulseOrDiscarded_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("kept as a new pulse") << true;
    QTest::newRow("discarded") << false;
}

void PulseWindowCasesTest::workBeforeAnyDeviceIsKeptAsANewPulseOrDiscarded()
{
    QFETCH(bool, keep);
    LuxoraRun run;
    Form_PulseDesign->show();
    // At start the level is the lamp's colour's: the curve drawn is no brighter than it.
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(), RGBToColor(0, 0, 160));
    QCOMPARE(PulseControl<QLabel>("Label_ImpulseMaxLevel")->text(), QStringLiteral("012"));
    QVERIFY(!notSentShown());
    click("SpeedButton_Sinus");
    for (const ChartPoint &bar : ShownSeries()->points())
        QVERIFY(bar.y <= 12);
    QVERIFY(notSentShown());
    const std::vector<ChartPoint> drawn = ShownSeries()->points();

    QString asked;
    if (keep)
        AnswerModals({pressButton(QStringLiteral("Keep as a new pulse..."), &asked),
                      giveName(QStringLiteral("EARLY"))});
    else
        AnswerModals({pressButton(QStringLiteral("Discard it"), &asked)});
    run.connectDevice();
    run.list({EventText("P1"), kP1, kP2});
    QTRY_VERIFY(!asked.isEmpty());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(asked.contains(QStringLiteral("keep it as a new pulse")));
    const QByteArray written = run.takeWritten();
    const QByteArray sent = uploaded(written);
    if (!keep) {
        QCOMPARE(sent, QByteArray());
        QCOMPARE(Form_PulseDesign->draft().text("P2"), kP2);
        QVERIFY(!notSentShown());
        return;
    }
    QCOMPARE(PulseNameFromText(sent), QByteArray("EARLY"));
    QCOMPARE(shownDiffersFromSent(sent), QString());
    QVERIFY(ShownSeries()->points() == drawn);
    run.answerUpload();
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")),
             (QStringList {"P1", "P2", "EARLY"}));
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(),
             QStringLiteral("EARLY"));
    QVERIFY(!notSentShown());
}

void PulseWindowCasesTest::anActionAskedBeforeAListingSendsNothingOnceItsPulseChanged_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QList<QByteArray>>("relisted");
    QTest::addColumn<bool>("sent");
    const QByteArray other = PulseText("P2", 10, 200, 30, kTriangle, 10);
    const QList<QByteArray> gone {EventText("P1"), kP1, PulseText("P3")};
    const QList<QByteArray> changed {EventText("P1"), kP1, other};
    const QList<QByteArray> moved {EventText("P1"), PulseText("P0"), kP1, kP2};
    for (const char *button :
         {"SpeedButton_Delete", "SpeedButton_Rename", "Action_DuplicatePulse"}) {
        const QByteArray name(button);
        QTest::newRow(name + ", the pulse gone") << name << gone << false;
        QTest::newRow(name + ", the pulse changed") << name << changed << false;
        QTest::newRow(name + ", the pulse elsewhere as it was") << name << moved << true;
    }
}

void PulseWindowCasesTest::anActionAskedBeforeAListingSendsNothingOnceItsPulseChanged()
{
    QFETCH(QByteArray, button);
    QFETCH(QList<QByteArray>, relisted);
    QFETCH(bool, sent);
    Listed device({EventText("P1"), kP1, kP2, PulseText("P3")});
    // Rename and Duplicate ask for a name, Delete asks Yes or No.
    const bool named = button != "SpeedButton_Delete";
    // While the question is open, the device is plugged in again and lists anew.
    const ModalAnswer relist = [&device, relisted](QWidget *) {
        device.run.replug();
        device.run.list(relisted);
        // A pulse shown that the device now holds otherwise: the window asks, the operator
        // takes the device's.
        if (auto *question =
                Form_PulseDesign->findChild<QMessageBox *>(QStringLiteral("ListingKeepQuestion")))
            pressButton(QStringLiteral("Take the device's"))(question);
    };
    ModalAnswer answer;
    if (named) {
        answer = [relist](QWidget *modal) {
            relist(modal);
            giveName(QStringLiteral("P9"))(modal);
        };
    } else {
        answer = [relist](QWidget *modal) {
            relist(modal);
            pressButton(QStringLiteral("Yes"))(modal);
        };
    }
    Told told;
    if (sent)
        AnswerModals({answer});
    else
        AnswerModals({answer, CloseMessage(&told)});
    if (button.startsWith("Action_"))
        PulseControl<QAction>(button.constData())->trigger();
    else
        click(button.constData());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    const QByteArray written = device.run.takeWritten();
    if (sent) {
        // The pulse asked about, wherever it now stands: erased, renamed or copied as the
        // device holds it, only the name changed.
        QCOMPARE(written.contains("$E<impuls/P2.imp>%"), button != "Action_DuplicatePulse");
        if (named)
            QCOMPARE(uploaded(written), *RenamedPulseText(kP2, "P9"));
        return;
    }
    QVERIFY2(!written.contains("$E<") && uploaded(written).isEmpty(), written.constData());
    QCOMPARE(told.icon, QMessageBox::Warning);
    QVERIFY2(told.text.contains(QStringLiteral("no longer there as it was")),
             qPrintable(told.text));
    QVERIFY(told.text.contains(QStringLiteral("Nothing was sent")));
}

void PulseWindowCasesTest::tabFollowsTheWindowAndDialogsGiveTheFocusBack()
{
    Listed device({EventText("P1"), kP1, kP2});
    const QStringList order {
        "ComboBox_FichiersImp", "SpeedButton_Test",      "SpeedButton_Undo",
        "SpeedButton_Redo",     "SpeedButton_New",       "SpeedButton_Send",
        "SpeedButton_Rename",   "SpeedButton_Delete",    "uELED_FlashColor",
        "Edit_ImpulseDuration", "SpeedButton_Square",    "SpeedButton_Sinus",
        "SpeedButton_Triangle", "SpeedButton_RampUp",    "SpeedButton_RampDown",
        "SpeedButton_Preview",  "ComboBox_PreviewSpeed", "CheckBox_PreviewLoop"};
    QVERIFY(QTest::qWaitForWindowActive(Form_PulseDesign));
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setFocus();
    click("SpeedButton_Square");
    PulseControl<QComboBox>("ComboBox_FichiersImp")->setFocus();
    for (const QString &name : order) {
        // A control that is off (Redo with nothing undone) is passed over.
        if (!Form_PulseDesign->findChild<QWidget *>(name)->isEnabled())
            continue;
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The name dialog closed, the pulse window has the keyboard again: its shortcuts work.
    Told told;
    // The refused name comes back in the dialog; Escape gives up.
    AnswerModals({giveName(QStringLiteral("P1")), CloseMessage(&told), [](QWidget *modal) {
                      QCOMPARE(modal, static_cast<QWidget *>(Form_NewPulse));
                      QCOMPARE(Form_NewPulse->Edit_Name->text(), QStringLiteral("P1"));
                      QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Escape);
                  }});
    click("SpeedButton_Rename");
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(told.text, QStringLiteral("This pulse already exists"));
    QTRY_VERIFY(Form_PulseDesign->isActiveWindow());
}

QTEST_MAIN(PulseWindowCasesTest)
#include "tst_pulse_window_cases.moc"
