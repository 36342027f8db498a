// The read-out in the sequence window, driven through the real widgets at a fixed time: it
// follows the fields and the device, ticks with the clock, and Send of a sequence whose
// firings are all over asks first.
#include "app/translations.h"
#include "core/sequence/event_text.h"
#include "core/sequence/sequence_clock.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "readout_firing_lines.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// A whole second; the window's clock returns this through m_now until a test moves it.
const QDateTime kNow(QDate(2024, 6, 30), QTime(12, 0, 0), Qt::UTC);

template<typename Control>
Control *child(const char *name)
{
    // Looks the control up by the name given under the sequence window.
    return ChildOf<Control>(Form_BuildSequence, name);
}

QStringList readout()
{
    // The memo's plain text, one entry per line, titles included.
    return child<QTextEdit>("RichMemo_Events")->toPlainText().split(QLatin1Char('\n'));
}

// Every 10 s from 12:00:10 today, 12 firings.
QByteArray listedEvent(const QTime &start = QTime(12, 0, 10), const QByteArray &repeat = "12")
{
    // The event text as the device would list it: FLASH every 10 s, named SEQ1, on kNow's date.
    return ComposeEventText("SEQ1", kNow.date(), start, "FLASH", "10", repeat);
}

void typeOver(QLineEdit *field, const QString &text)
{
    // Selecting first makes the typed keys replace the field, as an operator typing over it would.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Answers each question box that opens while it lives, and keeps their texts.
class QuestionAnswerer
{
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer)
    {
        // A modal box runs its own event loop, so this timer keeps firing while the click that
        // opened the box waits.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Ticks with no question box open do nothing.
            if (!box)
                return;
            asked << box->text();
            box->button(answer)->click();
        });
        m_timer.start();
    }

    // The text of each box answered, in order.
    QStringList asked;

private:
    QTimer m_timer;
};

} // namespace

class SequenceReadoutWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listingShowsTheDevicesSequence();
    void readoutFollowsEveryChange_data();
    void readoutFollowsEveryChange();
    void answeredUploadIsNoLongerNotSent();
    void clockTicksAndAnUnchangedReadoutIsLeftAlone();
    void scrollPositionIsKeptWhenTheReadoutChanges();
    void selectionStaysAcrossTheTickAndCopies();
    void sendOfASequenceAllOverAsksFirst_data();
    void sendOfASequenceAllOverAsksFirst();

private:
    // A new run for each test, made in init and dropped in cleanup.
    std::unique_ptr<LuxoraRun> m_run;
    // The window's clock returns this field, so a test moves time by changing it and waiting for a
    // tick.
    QDateTime m_now;
};

void SequenceReadoutWindowTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // As the program shows English: the source texts with their plural forms.
    QVERIFY(!InstallTranslations(qApp, QLocale::c()));
}

void SequenceReadoutWindowTest::init()
{
    m_now = kNow;
    m_run = std::make_unique<LuxoraRun>();
    // The clock is set before the device connects and lists, with a fixed two-hour zone.
    Form_BuildSequence->setClock(Clock([this] { return m_now; }, QTimeZone(2 * 3600)));
    m_run->connectDevice();
    // The listing holds the sequence and two pulses, FLASH and RED; RED's 50 ms shows in the pulse
    // line once RED is chosen.
    m_run->list({listedEvent(), PulseText("FLASH"), PulseText("RED", 255, 0, 0, kSquare, 50)});
    // Drains what connecting and listing wrote, so each test sees only its own writes.
    m_run->takeWritten();
}

void SequenceReadoutWindowTest::cleanup()
{
    m_run.reset();
}

void SequenceReadoutWindowTest::listingShowsTheDevicesSequence()
{
    // FLASH, listed with its name alone, shows as 3 ms.
    QCOMPARE(readout(),
             (QStringList {"Clock",
                           "Computer clock: 2024-06-30 12:00:00 UTC",
                           "Local time: 2024-06-30 14:00:00 (UTC+02:00)",
                           "The device fires by its own GPS time, not by this clock.",
                           "Sequence as set",
                           "Start: 2024-06-30 12:00:10 UTC",
                           "Start, local time: 2024-06-30 14:00:10 (UTC+02:00)",
                           "Pulse: FLASH, 3 ms",
                           "Period: 10 s",
                           "Repeat: 12 firings",
                           "Device: holds this sequence",
                           "Firings",
                           "Next firing: #1 in 10 s",
                           firing(1, "2024-06-30 12:00:10"),
                           firing(2, "2024-06-30 12:00:20"),
                           firing(3, "2024-06-30 12:00:30"),
                           firing(4, "2024-06-30 12:00:40"),
                           firing(5, "2024-06-30 12:00:50"),
                           lastFiring(12, "2024-06-30 12:02:00"),
                           "Span: 1 min 50 s from the first firing to the last",
                           "Checks",
                           "Nothing amiss."}));
    // The read-out is the program's, not the operator's.
    QVERIFY(child<QTextEdit>("RichMemo_Events")->isReadOnly());
    // Building the read-out writes nothing to the device.
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void SequenceReadoutWindowTest::readoutFollowsEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");
    // Period 25 puts firing #2 at 12:00:10 plus 25 s.
    QTest::newRow("period typed") << "period" << QStringList {firing(2, "2024-06-30 12:00:35")};
    QTest::newRow("repeat typed") << "repeat" << QStringList {lastFiring(3, "2024-06-30 12:00:30")};
    QTest::newRow("endless clicked") << "endless" << QStringList {"Repeat: endless cycle"};
    QTest::newRow("date picked") << "date" << QStringList {firing(1, "2024-07-01 12:00:10")};
    // Ten-second firings from 11:59:00: six, up to 11:59:50, lie before 12:00:00; the seventh
    // fires now and is not over.
    QTest::newRow("time picked") << "time"
                                 << QStringList {
                                        "The start is in the past: 6 of 12 firings are over."};
    QTest::newRow("pulse chosen") << "pulse" << QStringList {"Pulse: RED, 50 ms"};
    // Removing the device's first pulse, FLASH, leaves the chosen pulse unset.
    QTest::newRow("pulse deleted on the device")
        << "deletion" << QStringList {"Pulse: none chosen", "No pulse chosen."};
    QTest::newRow("device lost") << "lost"
                                 << QStringList {"The device is not connected: its pulses and "
                                                 "its sequence are not checked."};
}

void SequenceReadoutWindowTest::readoutFollowsEveryChange()
{
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    const QStringList before = readout();
    // Each line must be new, so finding it afterwards proves the change made it.
    for (const QString &line : lines)
        QVERIFY2(!before.contains(line), qPrintable(line));

    if (change == QLatin1String("period"))
        typeOver(child<QLineEdit>("Edit_Period"), QStringLiteral("25"));
    else if (change == QLatin1String("repeat"))
        typeOver(child<QLineEdit>("Edit_Repeat"), QStringLiteral("3"));
    else if (change == QLatin1String("endless"))
        QTest::mouseClick(child<QRadioButton>("RadioButton_Endless"), Qt::LeftButton);
    else if (change == QLatin1String("date"))
        child<QDateEdit>("ZVDatePicker_Sequence")->setDate(QDate(2024, 7, 1));
    else if (change == QLatin1String("time"))
        child<QTimeEdit>("ZVTimePicker_Sequence")->setTime(QTime(11, 59, 0));
    else if (change == QLatin1String("pulse"))
        child<QComboBox>("ComboBox_ImpulseFiles")->setCurrentIndex(1);
    else if (change == QLatin1String("deletion"))
        m_run->link().removePulse(0);
    else if (change == QLatin1String("lost"))
        m_run->backend->unplug();

    // At once, without waiting for the clock's tick.
    const QStringList after = readout();
    for (const QString &line : lines)
        QVERIFY2(after.contains(line), qPrintable(after.join(QLatin1Char('\n'))));
    QCOMPARE(m_run->takeWritten(), QByteArray());
}

void SequenceReadoutWindowTest::answeredUploadIsNoLongerNotSent()
{
    const QString notSent = QStringLiteral("Not sent yet: the device's sequence differs in the "
                                           "period.");
    typeOver(child<QLineEdit>("Edit_Period"), QStringLiteral("25"));
    QVERIFY(readout().contains(notSent));

    // The upload carries the typed period.
    child<QToolButton>("SpeedButton_Send")->click();
    QVERIFY(m_run->takeWritten().contains("<period>\r\n25\r\n</period>"));
    // Until the device has answered, it holds the sequence listed.
    QVERIFY(readout().contains(notSent));
    m_run->answerUpload();
    QVERIFY(!readout().contains(notSent));
    QVERIFY(readout().contains(QStringLiteral("Device: holds this sequence")));
}

void SequenceReadoutWindowTest::clockTicksAndAnUnchangedReadoutIsLeftAlone()
{
    auto *memo = child<QTextEdit>("RichMemo_Events");
    // The window's own read-out timer, looked up by name.
    auto *timer = Form_BuildSequence->findChild<QTimer *>(QStringLiteral("Timer_Readout"));
    QVERIFY(timer);
    QSignalSpy ticks(timer, &QTimer::timeout);
    QSignalSpy rewrites(memo, &QTextEdit::textChanged);

    // The clock stands still: the tick leaves the memo as it was.
    QVERIFY(ticks.wait(3000));
    QCOMPARE(rewrites.count(), 0);

    m_now = m_now.addSecs(1);
    QVERIFY(ticks.wait(3000));
    // One second later the text differs and is set once.
    QCOMPARE(rewrites.count(), 1);
    QVERIFY(readout().contains(QStringLiteral("Computer clock: 2024-06-30 12:00:01 UTC")));
    QVERIFY(readout().contains(QStringLiteral("Next firing: #1 in 9 s")));
}

void SequenceReadoutWindowTest::scrollPositionIsKeptWhenTheReadoutChanges()
{
    Form_BuildSequence->show();
    // A low window, so the memo has to scroll.
    Form_BuildSequence->resize(846, 150);
    QVERIFY(QTest::qWaitForWindowExposed(Form_BuildSequence));
    QScrollBar *const scroll = child<QTextEdit>("RichMemo_Events")->verticalScrollBar();
    // Halfway down, within reach after a line comes or goes.
    QVERIFY(scroll->maximum() > 40);
    const int position = scroll->maximum() / 2;
    scroll->setValue(position);

    typeOver(child<QLineEdit>("Edit_Period"), QStringLiteral("25"));
    QVERIFY(readout().contains(QStringLiteral("Period: 25 s")));
    // Retyping the period rebuilds the text, yet the scroll bar keeps its place.
    QCOMPARE(scroll->value(), position);
}

void SequenceReadoutWindowTest::selectionStaysAcrossTheTickAndCopies()
{
    auto *memo = child<QTextEdit>("RichMemo_Events");
    auto *timer = Form_BuildSequence->findChild<QTimer *>(QStringLiteral("Timer_Readout"));
    QSignalSpy ticks(timer, &QTimer::timeout);
    // The operator selects the first two firings, line by line.
    QTextBlock first = memo->document()->begin();
    // Walks the blocks to the line of firing #1.
    while (first.isValid() && !first.text().startsWith(QStringLiteral("#1 ")))
        first = first.next();
    QVERIFY(first.isValid());
    QTextCursor selection(first);
    // The anchor stays at the start of #1 while the end moves to the end of the next block, the #2
    // line.
    selection.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memo->setTextCursor(selection);
    const QString firings = memo->textCursor().selectedText();
    QVERIFY2(firings.startsWith(QStringLiteral("#1 ")) && firings.contains(QStringLiteral("#2 ")),
             qPrintable(firings));

    // A second later the clock and the countdown have changed, the selection has not.
    m_now = m_now.addSecs(1);
    QVERIFY(ticks.wait(3000));
    QVERIFY(readout().contains(QStringLiteral("Next firing: #1 in 9 s")));
    // The tick rewrote the clock and the countdown, but the selected firing lines are the same
    // text.
    QCOMPARE(memo->textCursor().selectedText(), firings);
    memo->copy();
    // selectedText joins blocks with U+2029, the clipboard text with a newline.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString(firings).replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void SequenceReadoutWindowTest::sendOfASequenceAllOverAsksFirst_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("sent");
    // Three firings from 11:00:00, the last at 11:00:20.
    const QByteArray over = listedEvent(QTime(11, 0, 0), "3");
    QTest::newRow("all over, No") << over << int(QMessageBox::No) << true << false;
    QTest::newRow("all over, Yes") << over << int(QMessageBox::Yes) << true << true;
    // An endless sequence always has firings to come.
    QTest::newRow("endless from the past: not asked")
        << listedEvent(QTime(11, 0, 0), "0") << int(QMessageBox::No) << false << true;
    // Firings at 11:59:40, 11:59:50 and 12:00:00: the last fires at the fixed now, so it is not
    // over.
    QTest::newRow("firings to come: not asked")
        << listedEvent(QTime(11, 59, 40), "3") << int(QMessageBox::No) << false << true;
}

void SequenceReadoutWindowTest::sendOfASequenceAllOverAsksFirst()
{
    QFETCH(QByteArray, event);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, sent);
    // A replug and a new listing replace the sequence that init listed.
    m_run->replug();
    m_run->list({event, PulseText("FLASH")});
    m_run->takeWritten();

    // Made before the click, since the click does not return until the question box is answered.
    QuestionAnswerer answerer {QMessageBox::StandardButton(answer)};
    child<QToolButton>("SpeedButton_Send")->click();
    QCOMPARE(answerer.asked,
             asked ? QStringList {"Every firing of this sequence is already over. Send it anyway ?"}
                   : QStringList());
    // A sent event goes out as its text between $ and %.
    QCOMPARE(m_run->takeWritten(), sent ? "$" + event + "%" : QByteArray());
    QCOMPARE(child<QLabel>("Label_Comment")->text(),
             sent ? QStringLiteral("Sending") : QStringLiteral("     "));
    // After a send the link waits for the device's upload answer; otherwise it is in state
    // ShowingGps.
    QCOMPARE(m_run->link().state(), sent ? LinkState::WaitingForUpload : LinkState::ShowingGps);
}

QTEST_MAIN(SequenceReadoutWindowTest)
#include "tst_sequence_readout_window.moc"
