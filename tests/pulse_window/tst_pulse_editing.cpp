// The pulse editor through the real window: undo and redo of every edit, a curve drawn over the
// chart with the mouse, Duplicate, the preview on the lamp against a test clock, and curves in
// and out as CSV and pictures.
#include "app/main_window.h"
#include "core/base/text_helpers.h"
#include "core/files/curve_csv.h"
#include "dialog_answers.h"
#include "listing_texts.h"
#include "luxora_run.h"
#include "pulse_window_controls.h"
#include "ui/flash_lamp.h"
#include "ui/pulse_chart.h"
#include "ui/pulse_thumbnail.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/preview_player.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The device's text for P2: colour (200, 100, 50), a sinus, duration 40, which the tests read as
// 40 samples. Undo tests compare the draft's text against it byte for byte.
const QByteArray kP2 = PulseText("P2", 200, 100, 50, kSinus, 40);

template<typename Control>
Control *control(const char *name)
{
    // Looks a child up by object name in Form_PulseDesign, so every call needs that window already
    // built.
    return ChildOf<Control>(Form_PulseDesign, name);
}

QAction *action(const char *name)
{
    return control<QAction>(name);
}

const PulseEditor &editor()
{
    // The editor that holds the pulse window's undo history.
    return Form_PulseDesign->editor();
}

int undoCount()
{
    return int(editor().undoCount());
}

int levelOf(ColorValue colour)
{
    // The level the chart and the max level label show for a colour, taken from its three
    // components.
    return Luminance(Red(colour), Green(colour), Blue(colour));
}

// What the window shows of the pulse.
struct Shown
{
    QString duration;
    QString maxLevel;
    QColor lamp;
    std::vector<ChartPoint> bars;

    static Shown now()
    {
        // Takes the duration field, the max level label, the lamp colour and the chart's bars at
        // the moment of the call. Comparing two snapshots tells whether the window went back to an
        // earlier look.
        return {PulseControl<QLineEdit>("Edit_ImpulseDuration")->text(),
                PulseControl<QLabel>("Label_ImpulseMaxLevel")->text(),
                PulseControl<FlashLamp>("uELED_FlashColor")->color(), ShownSeries()->points()};
    }
    bool operator==(const Shown &other) const
    {
        // All four parts must match; bars compare through ChartPoint's own equality.
        return duration == other.duration && maxLevel == other.maxLevel && lamp == other.lamp
            && bars == other.bars;
    }
};

// The pulse window shown and active, against a device that listed SEQ1 and the pulses P1 and
// P2; P2, the second, is chosen.
struct ListedRun
{
    ListedRun()
    {
        // The window is shown and activated first so key presses and modal answers reach it; only
        // then is the device connected and listed.
        Form_PulseDesign->show();
        Form_PulseDesign->activateWindow();
        run.connectDevice();
        run.list({EventText("P1"), PulseText("P1"), kP2});
        // Empties what the connection and the listing wrote, so each test reads only the bytes its
        // own steps send.
        run.takeWritten();
    }
    // Each test gets a fresh run and a temporary folder, which QTemporaryDir removes when the test
    // ends.
    LuxoraRun run;
    QTemporaryDir folder;
};

// A key pressed in the window with the duration field focused, as after typing a duration.
void pressInWindow(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Form_PulseDesign->activateWindow();
    // Shortcuts reach only an active window, so the helper waits for activation; a failed wait
    // ends the helper through QVERIFY.
    QVERIFY(QTest::qWaitForWindowActive(Form_PulseDesign));
    // With the duration field focused, the test also shows that the window's shortcuts work while
    // a line edit holds the keyboard.
    PulseControl<QLineEdit>("Edit_ImpulseDuration")->setFocus();
    QTest::keyClick(PulseControl<QLineEdit>("Edit_ImpulseDuration"), key, modifiers);
}

void chooseColour(const QColor &colour)
{
    // The answer is queued before the click because clicking the lamp opens the colour dialog
    // modally, and the click returns only after the dialog closes.
    AnswerNextModal([colour](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog != nullptr);
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
    QTest::mouseClick(PulseControl<FlashLamp>("uELED_FlashColor"), Qt::LeftButton);
}

void typeDuration(const QByteArray &text)
{
    QLineEdit *field = PulseControl<QLineEdit>("Edit_ImpulseDuration");
    // Selecting all makes the typed digits replace the old duration; Return then commits them as
    // one edit.
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Return);
}

// A stroke with the left button over the chart, through the given bars and levels.
void drawStroke(const QList<QPair<double, int>> &points)
{
    PulseChart *chart = PulseControl<PulseChart>("Chart_Impulse");
    const auto at = [chart](const QPair<double, int> &point) {
        // Maps a bar position and a level to a widget point; 10.5 is the middle of bar 10.
        return chart->positionOf(point.first, point.second);
    };
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, at(points.first()));
    for (const QPair<double, int> &point : points.mid(1)) {
        // Moves are sent as raw events with the left button held, so the chart sees one drag
        // between the press and the release.
        QMouseEvent move(QEvent::MouseMove, at(point), chart->mapToGlobal(at(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
    }
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, at(points.last()));
}

// randomEdit indexes this array by kind - kSquare, so its order must follow the waveform constants
// counting up from kSquare.
const char *const kWaveButtons[] = {"SpeedButton_Square", "SpeedButton_Sinus",
                                    "SpeedButton_Triangle", "SpeedButton_RampUp",
                                    "SpeedButton_RampDown"};

// One random edit through the window's controls, one the draft takes (a refused one would
// only show a message and change nothing); gives what it was.
QString randomEdit(QRandomGenerator &random)
{
    const PulseDraft before = Form_PulseDesign->draft();
    // Tries the edit on a copy of the draft. PulseEditRefused means the window would only show a
    // message, so that choice is drawn again instead of being made through the controls.
    const auto takes = [&before](const std::function<void(PulseDraft &)> &edit) {
        PulseDraft copy = before;
        try {
            edit(copy);
            return true;
        } catch (const PulseEditRefused &) {
            return false;
        }
    };
    // Each break leaves the switch and draws again, until one edit is taken and made.
    for (;;) {
        switch (random.bounded(4)) {
        case 0: {
            // Kinds kSquare to kSquare + 4, one for each of the five wave buttons.
            const int kind = kSquare + int(random.bounded(5));
            if (!takes([kind](PulseDraft &draft) { draft.setWaveform(kind); }))
                break;
            QTest::mouseClick(control<QToolButton>(kWaveButtons[kind - kSquare]), Qt::LeftButton);
            return QStringLiteral("waveform %1").arg(kind);
        }
        case 1: {
            const QColor colour(int(random.bounded(256)), int(random.bounded(256)),
                                int(random.bounded(256)));
            const ColorValue value = RGBToColor(colour.red(), colour.green(), colour.blue());
            // The current colour is drawn again, since choosing it would not change the draft;
            // every returned edit is therefore a real choice.
            if (value == before.colour()
                || !takes([value](PulseDraft &draft) { draft.setColour(value); }))
                break;
            chooseColour(colour);
            return QStringLiteral("colour %1").arg(colour.name());
        }
        case 2: {
            // Durations from 1 to 80. The current text is skipped for the same reason as the
            // colour.
            const QByteArray text = QByteArray::number(1 + random.bounded(80));
            if (text == before.durationText()
                || !takes([&text](PulseDraft &draft) { draft.setDuration(text); }))
                break;
            typeDuration(text);
            return QStringLiteral("duration %1").arg(QString::fromLatin1(text));
        }
        default: {
            // Both bars lie in [0, duration). from may be greater than to, which draws right to
            // left.
            const int from = int(random.bounded(before.duration()));
            const int to = int(random.bounded(before.duration()));
            const int fromLevel = int(random.bounded(256));
            const int toLevel = int(random.bounded(256));
            if (!takes([=](PulseDraft &draft) { draft.drawLevels(from, fromLevel, to, toLevel); }))
                break;
            // The stroke runs from, midpoint (by integer division) at toLevel, then to, each at a
            // bar's middle. For example, from 3 to 8 gives bars 3.5, 5.5 and 8.5.
            drawStroke(
                {{from + 0.5, fromLevel}, {(from + to) / 2 + 0.5, toLevel}, {to + 0.5, toLevel}});
            return QStringLiteral("stroke %1 to %2").arg(from).arg(to);
        }
        }
    }
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so a comparison with the expected contents fails
    // instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray typeLine(const QByteArray &frame)
{
    // 8 is the length of "<type>\r\n", so from points at the first byte after that line break; the
    // result runs up to "</type>".
    const qsizetype from = frame.indexOf("<type>\r\n") + 8;
    return frame.mid(from, frame.indexOf("</type>") - from);
}

} // namespace

class PulseEditingTest : public QObject
{
    Q_OBJECT
private slots:
    void editsHaveTheirShortcutsAndControls();
    void undoingEveryEditGivesTheListedPulseBackAndRedoEveryState();
    void anAnsweredUploadKeepsTheHistoryAnotherChoiceStartsItsOwn();
    void aStrokeOverTheChartDrawsTheBarsAndUndoesWhole();
    void duplicateUploadsTheDevicesTextUnderTheNewName();
    void duplicateRefusesATakenNameAndAsksBeforeDroppingEdits();
    void previewPlaysTheSamplesOnTheLampAgainstTheClock();
    void previewLoopsWithADarkPause();
    void curvesGoOutAsCsvAndPicturesAndComeBackIn();
    void aBadCsvIsNamedWithItsLineAndChangesNothing();
    void listsShowAPictureOfEachPulseInItsColours();
    void fieldsThatDifferFromTheDeviceAreMarkedNotSent();
    void closingWithUnsentWorkAsksFirst();
    void aListingAfterAReplugAsksBeforeReplacingEdits();
    void aListingAfterAReplugAsksBeforeReplacingSequenceFields();
};

void PulseEditingTest::editsHaveTheirShortcutsAndControls()
{
    ListedRun listed;
    // Each action's full shortcut list, in order; Redo carries two.
    const QList<QPair<const char *, QList<QKeySequence>>> expected = {
        {"Action_Undo", {QKeySequence(QKeySequence::Undo)}},
        {"Action_Redo", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}},
        {"Action_DuplicatePulse", {QKeySequence("Ctrl+D")}},
        {"Action_Preview", {QKeySequence("F5")}},
        {"Action_ExportCurveCsv", {QKeySequence("Ctrl+E")}},
        {"Action_ExportChartImage", {QKeySequence("Ctrl+Shift+E")}},
        {"Action_ImportCurveCsv", {QKeySequence("Ctrl+I")}},
    };
    for (const auto &[name, keys] : expected)
        QCOMPARE(action(name)->shortcuts(), keys);
    // The tool buttons are bound to the actions, so they follow the actions' enabled state and
    // checked state.
    QCOMPARE(control<QToolButton>("SpeedButton_Undo")->defaultAction(), action("Action_Undo"));
    QCOMPARE(control<QToolButton>("SpeedButton_Redo")->defaultAction(), action("Action_Redo"));
    QCOMPARE(control<QToolButton>("SpeedButton_Preview")->defaultAction(),
             action("Action_Preview"));
    QCOMPARE(Items(control<QComboBox>("ComboBox_PreviewSpeed")),
             (QStringList {"x1", "x10", "x100"}));
    // A freshly listed pulse has nothing to undo or redo.
    QVERIFY(!action("Action_Undo")->isEnabled());
    QVERIFY(!action("Action_Redo")->isEnabled());
}

void PulseEditingTest::undoingEveryEditGivesTheListedPulseBackAndRedoEveryState()
{
    // Fixed seeds make the random edits repeatable. Each round builds its own ListedRun, so each
    // starts from the listed P2.
    for (const quint32 seed : {11u, 12u, 13u, 14u}) {
        ListedRun listed;
        QRandomGenerator random(seed);
        const Shown loaded = Shown::now();
        // states[0] is the listed pulse; each edit that changes the draft appends one more state.
        QList<PulseDraft> states {Form_PulseDesign->draft()};
        QStringList edits;
        for (int i = 0; i < 8; ++i) {
            edits << randomEdit(random);
            // An edit that leaves the pulse as it was is nothing to undo.
            if (Form_PulseDesign->draft() != states.last())
                states << Form_PulseDesign->draft();
        }
        // The seed and the edits in order, printed on failure so a round can be replayed.
        const QString context = QStringLiteral("seed %1: %2").arg(seed).arg(edits.join(", "));
        // One undo entry per change. For example, 8 edits of which 7 changed the draft give 7
        // entries.
        QVERIFY2(undoCount() == states.size() - 1, qPrintable(context));

        // Ctrl+Z, even in the duration field, steps back through every state to the listed one.
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            // Starts at size - 2 because states.last() is the current draft; each press must land
            // exactly one state back.
            pressInWindow(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(Form_PulseDesign->draft() == states[i], qPrintable(context));
        }
        QVERIFY(!editor().canUndo());
        // The window looks as it did right after listing.
        QVERIFY2(Shown::now() == loaded, qPrintable(context));
        QCOMPARE(Form_PulseDesign->draft().text("P2"), kP2);

        // Ctrl+Shift+Z and Ctrl+Y, in turn, step forward through every state.
        for (qsizetype i = 1; i < states.size(); ++i) {
            // Odd steps use Ctrl+Shift+Z and even steps Ctrl+Y. With states 0 to 3, steps 1 and 3
            // press Z and step 2 presses Y.
            pressInWindow(i % 2 ? Qt::Key_Z : Qt::Key_Y,
                          i % 2 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
            QVERIFY2(Form_PulseDesign->draft() == states[i], qPrintable(context));
        }
        // The context menu's Undo, all the way: Update sends the device's own text back.
        while (editor().canUndo())
            action("Action_Undo")->trigger();
        QTest::mouseClick(control<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
        // The device's own text, framed between "$" and "%".
        QVERIFY2(listed.run.takeWritten() == "$" + kP2 + "%", qPrintable(context));
    }
}

void PulseEditingTest::anAnsweredUploadKeepsTheHistoryAnotherChoiceStartsItsOwn()
{
    ListedRun listed;
    QTest::mouseClick(control<QToolButton>("SpeedButton_Square"), Qt::LeftButton);
    QTest::mouseClick(control<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    // Not confirmed: the device may not hold it, the edits stay undoable.
    listed.run.passTime(std::chrono::seconds(10));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Not confirmed"));
    // The square edit is still in the history.
    QCOMPARE(undoCount(), 1);
    // The listing after it tells that the device does not hold it.
    listed.run.list({EventText("P1"), PulseText("P1"), kP2});
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(),
             QStringLiteral("Not confirmed: the device does not hold it"));

    QTest::mouseClick(control<QToolButton>("SpeedButton_Triangle"), Qt::LeftButton);
    QTest::mouseClick(control<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    // What the upload wrote is dropped so the device's answer can be given.
    listed.run.takeWritten();
    listed.run.letUploadArrive();
    listed.run.answerUpload();
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Upload completed"));
    // The device holds the triangle: nothing unsent, the edits still the operator's to undo.
    QCOMPARE(undoCount(), 2);
    QCOMPARE(Form_PulseDesign->draft().kind(), int(kTriangle));
    QVERIFY(!Form_PulseDesign->hasUnsentWork());
    // Undoing to the square leaves the draft unlike the device's triangle; Redo brings them level
    // again.
    action("Action_Undo")->trigger();
    QVERIFY(Form_PulseDesign->hasUnsentWork());
    action("Action_Redo")->trigger();
    QVERIFY(!Form_PulseDesign->hasUnsentWork());

    QTest::mouseClick(control<QToolButton>("SpeedButton_Sinus"), Qt::LeftButton);
    QCOMPARE(undoCount(), 3);
    auto *list = PulseControl<QComboBox>("ComboBox_FichiersImp");
    list->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it as an operator's choice would.
    // Choosing P1 starts an empty history.
    emit list->activated(0);
    QCOMPARE(undoCount(), 0);
    QVERIFY(!action("Action_Undo")->isEnabled());
}

void PulseEditingTest::aStrokeOverTheChartDrawsTheBarsAndUndoesWhole()
{
    ListedRun listed;
    // A snapshot to compare against once every stroke is undone.
    const Shown loaded = Shown::now();
    // Down from bar 10 at 140 to bar 20 at 40, through points between, then on to bar 25; in
    // the pulse's hue (200, 100, 50), whose brightest colour has level 150.
    drawStroke({{10.5, 140}, {13.5, 110}, {16.5, 80}, {20.5, 40}, {25.5, 40}});
    // The whole drag is one command.
    QCOMPARE(undoCount(), 1);
    QCOMPARE(editor().undoText(), QStringLiteral("Drawn curve"));
    QCOMPARE(action("Action_Undo")->text(), QStringLiteral("Undo Drawn curve"));

    const std::vector<ColorValue> samples = Form_PulseDesign->draft().samples();
    QCOMPARE(int(samples.size()), 40);
    for (int bar = 10; bar <= 25; ++bar) {
        // Bars 10 to 20 drop by 10 each, so bar 15 expects 90; bars 21 to 25 stay at 40.
        const int expected = bar <= 20 ? 140 - (bar - 10) * 10 : 40;
        // A level is read from a pixel: within a pixel's worth of levels.
        QVERIFY2(
            std::abs(levelOf(samples[std::size_t(bar)]) - expected) <= 2,
            qPrintable(
                QStringLiteral("bar %1: %2").arg(bar).arg(levelOf(samples[std::size_t(bar)]))));
        // Drawn in the pulse's hue.
        const ColorValue sample = samples[std::size_t(bar)];
        QVERIFY(Red(sample) > Green(sample) && Green(sample) > Blue(sample));
    }
    // What is shown is what is sent: the bars, the lamp at the brightest sample, the level.
    int brightest = 0;
    ColorValue lamp = 0;
    for (const ColorValue sample : samples) {
        // Using >= lets the later of two equally bright samples win, matching the lamp the window
        // picks.
        if (levelOf(sample) >= brightest) {
            brightest = levelOf(sample);
            lamp = sample;
        }
    }
    // ThreeDigits formats the level the way the label shows it.
    QCOMPARE(PulseControl<QLabel>("Label_ImpulseMaxLevel")->text(), ThreeDigits(brightest));
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(), lamp);
    for (int bar = 0; bar < 40; ++bar) {
        // One chart bar per sample, with the same colour and level.
        QCOMPARE(ShownSeries()->points()[std::size_t(bar)].color, samples[std::size_t(bar)]);
        QCOMPARE(int(ShownSeries()->points()[std::size_t(bar)].y),
                 levelOf(samples[std::size_t(bar)]));
    }
    QTest::mouseClick(control<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    const QByteArray sent = listed.run.takeWritten();
    // A curve no generator drew: no type word, the samples as drawn.
    QCOMPARE(typeLine(sent), QByteArray());
    // The brightest level stands on its own line just before "</maxlevel>".
    QVERIFY(sent.contains("\r\n" + QByteArray::number(brightest) + "\r\n</maxlevel>"));

    // A second stroke is a command of its own; one undo takes the whole first stroke back.
    listed.run.letUploadArrive();
    // Answering makes the drawn curve the one the device holds.
    listed.run.answerUpload();
    drawStroke({{1.5, 50}, {3.5, 60}});
    drawStroke({{5.5, 70}, {6.5, 80}});
    // The first stroke plus the two new ones.
    QCOMPARE(undoCount(), 3);
    action("Action_Undo")->trigger();
    action("Action_Undo")->trigger();
    // Each undo takes back one later stroke whole.
    QVERIFY(Form_PulseDesign->draft().samples() == samples);
    // The device holds the drawn curve; the stroke before it is still there to undo.
    QVERIFY(!Form_PulseDesign->hasUnsentWork());
    // Only the first stroke is left to undo.
    QCOMPARE(undoCount(), 1);
    action("Action_Undo")->trigger();
    // Undoing it brings back the window exactly as listed.
    QVERIFY(Shown::now() == loaded);
}

void PulseEditingTest::duplicateUploadsTheDevicesTextUnderTheNewName()
{
    ListedRun listed;
    QString proposed;
    AnswerNextModal([&proposed](QWidget *dialog) {
        // Records the proposed name, replaces it with P2COPY, and Return accepts the dialog.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Duplicate Pulse"));
        proposed = Form_NewPulse->Edit_Name->text();
        Form_NewPulse->Edit_Name->setText(QStringLiteral("P2COPY"));
        QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Return);
    });
    // Ctrl+D, pressed while the duration field has focus.
    pressInWindow(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(proposed, QStringLiteral("P2"));
    QByteArray copy = kP2;
    // The copy differs from kP2 only in the file-name line; the match needs that line's exact CRLF
    // bounds.
    copy.replace("\r\nP2.imp\r\n", "\r\nP2COPY.imp\r\n");
    QCOMPARE(listed.run.takeWritten(), "$" + copy + "%");
    // Listed once the device has answered.
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")), (QStringList {"P1", "P2"}));
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Sending"));
    listed.run.answerUpload();
    QCOMPARE(Items(PulseControl<QComboBox>("ComboBox_FichiersImp")),
             (QStringList {"P1", "P2", "P2COPY"}));
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(),
             QStringLiteral("P2COPY"));
    // The third stored pulse, index 2, is the copy as sent.
    QCOMPARE(listed.run.store().pulseText(2).value_or(QByteArray()), copy);
    QCOMPARE(PulseControl<QLabel>("Label_Comment")->text(), QStringLiteral("Upload completed"));
    // The copy is the pulse shown; Update sends it back as the device holds it.
    QTest::mouseClick(control<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    QCOMPARE(listed.run.takeWritten(), "$" + copy + "%");
}

void PulseEditingTest::duplicateRefusesATakenNameAndAsksBeforeDroppingEdits()
{
    ListedRun listed;
    QStringList told;
    // Three modals come in order: the name dialog answered with P1, the refusal message, then the
    // same name dialog again.
    AnswerModals({[](QWidget *) {
                      Form_NewPulse->Edit_Name->setText(QStringLiteral("P1"));
                      QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Return);
                  },
                  [&told](QWidget *modal) {
                      auto *box = qobject_cast<QMessageBox *>(modal);
                      QVERIFY(box != nullptr);
                      told << box->text();
                      box->accept();
                  },
                  [&told](QWidget *modal) {
                      // The refused name comes back in the dialog; Escape gives up.
                      QCOMPARE(modal, static_cast<QWidget *>(Form_NewPulse));
                      told << Form_NewPulse->Edit_Name->text();
                      QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Escape);
                  }});
    action("Action_DuplicatePulse")->trigger();
    // The refusal text, then the refused name shown back in the dialog.
    QCOMPARE(told, (QStringList {"This file already exists", "P1"}));
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    // Still only P1 and P2 listed.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->count(), 2);

    // With edits not sent, the operator is asked first; No leaves all as it was.
    QTest::mouseClick(control<QToolButton>("SpeedButton_Square"), Qt::LeftButton);
    const PulseDraft edited = Form_PulseDesign->draft();
    QString asked;
    AnswerNextModal([&asked](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box != nullptr);
        asked = box->text();
        // No keeps the edits and cancels the duplicate.
        box->button(QMessageBox::No)->click();
    });
    action("Action_DuplicatePulse")->trigger();
    QVERIFY(asked.contains(QStringLiteral("changes the device does not hold")));
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    QVERIFY(Form_PulseDesign->draft() == edited);
    // The square edit is still the only history entry.
    QCOMPARE(undoCount(), 1);
}

void PulseEditingTest::previewPlaysTheSamplesOnTheLampAgainstTheClock()
{
    ListedRun listed;
    // A fake clock in microseconds, starting at one second. The player reads it through setClock
    // and acts on it only when tick() is called.
    qint64 nowUs = 1'000'000;
    auto *player = control<PreviewPlayer>("PreviewPlayer");
    player->setClock([&nowUs] { return nowUs; });
    // Index 1 is x10.
    control<QComboBox>("ComboBox_PreviewSpeed")->setCurrentIndex(1);
    const std::vector<ColorValue> samples = Form_PulseDesign->draft().samples();
    const QColor pulseColour = PulseControl<FlashLamp>("uELED_FlashColor")->color();
    FlashLamp *lamp = PulseControl<FlashLamp>("uELED_FlashColor");
    PulseChart *chart = PulseControl<PulseChart>("Chart_Impulse");

    QTest::mouseClick(control<QToolButton>("SpeedButton_Preview"), Qt::LeftButton);
    QVERIFY(action("Action_Preview")->isChecked());
    // At the start, sample 0 is shown and the playhead sits at 0 ms.
    QCOMPARE(lamp->colorValue(), samples[0]);
    QCOMPARE(chart->playhead(), std::optional<double>(0));
    // Ten times slower: the sample of 2.5 ms shows 25 ms in, that of 39 ms 395 ms in.
    nowUs += 25'000;
    player->tick();
    // 25 ms / 10 = 2.5 ms, which falls in sample 2 and puts the playhead at 2.5.
    QCOMPARE(lamp->colorValue(), samples[2]);
    QCOMPARE(chart->playhead(), std::optional<double>(2.5));
    // 395 ms in total, / 10 = 39.5 ms, which falls in sample 39.
    nowUs += 370'000;
    player->tick();
    QCOMPARE(lamp->colorValue(), samples[39]);
    // Played once: the lamp shows the pulse's colour again and the playhead goes.
    nowUs += 5'000;
    // 400 ms / 10 = 40 ms, the end of the 40 samples.
    player->tick();
    QVERIFY(!player->isPlaying());
    QVERIFY(!action("Action_Preview")->isChecked());
    QCOMPARE(lamp->color(), pulseColour);
    QCOMPARE(chart->playhead(), std::nullopt);
    // Nothing of it went to the device.
    QCOMPARE(listed.run.takeWritten(), QByteArray());

    // At real speed, F5 starts it and stops it again.
    control<QComboBox>("ComboBox_PreviewSpeed")->setCurrentIndex(0);
    // F5 starts a new run at the current clock time.
    pressInWindow(Qt::Key_F5, Qt::NoModifier);
    // 7.5 ms at x1 falls in sample 7.
    nowUs += 7'500;
    player->tick();
    QCOMPARE(lamp->colorValue(), samples[7]);
    // A second F5 stops the run.
    pressInWindow(Qt::Key_F5, Qt::NoModifier);
    QVERIFY(!player->isPlaying());
    QCOMPARE(lamp->color(), pulseColour);
}

void PulseEditingTest::previewLoopsWithADarkPause()
{
    ListedRun listed;
    // The clock reads 0 when the preview starts.
    qint64 nowUs = 0;
    auto *player = control<PreviewPlayer>("PreviewPlayer");
    player->setClock([&nowUs] { return nowUs; });
    // Index 2 is x100.
    control<QComboBox>("ComboBox_PreviewSpeed")->setCurrentIndex(2);
    control<QCheckBox>("CheckBox_PreviewLoop")->setChecked(true);
    const std::vector<ColorValue> samples = Form_PulseDesign->draft().samples();
    action("Action_Preview")->trigger();
    // A hundred times slower: 40 ms last 4 s, then half a second dark, then again.
    nowUs = 3'999'999;
    // 3,999,999 µs / 100 = 39.99999 ms, still within sample 39.
    player->tick();
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(), samples[39]);
    // 4.2 s lies in the dark pause between 4 s and 4.5 s, so the lamp shows 0.
    nowUs = 4'200'000;
    player->tick();
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(), ColorValue(0));
    // The second run starts at 4.5 s; 1.05 s later is 10.5 ms of curve, which falls in sample 10.
    nowUs = 4'500'000 + 1'050'000;
    player->tick();
    QVERIFY(player->isPlaying());
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(), samples[10]);
    // An edit while it plays: the new curve plays on.
    QTest::mouseClick(control<QToolButton>("SpeedButton_Square"), Qt::LeftButton);
    // At the same clock time, the next tick shows sample 10 of the edited curve.
    player->tick();
    QCOMPARE(PulseControl<FlashLamp>("uELED_FlashColor")->colorValue(),
             Form_PulseDesign->draft().samples()[10]);
    // Triggering the action again stops the run.
    action("Action_Preview")->trigger();
    QVERIFY(!player->isPlaying());
}

void PulseEditingTest::curvesGoOutAsCsvAndPicturesAndComeBackIn()
{
    ListedRun listed;
    const QString csv = listed.folder.filePath(QStringLiteral("P2.csv"));
    const QString png = listed.folder.filePath(QStringLiteral("chart.png"));
    const QString svg = listed.folder.filePath(QStringLiteral("chart.svg"));
    // Answers for the file dialogs in the order they open: CSV export, PNG, SVG, CSV import.
    FileDialogAnswers answers({csv, png, svg, csv});
    const std::vector<ColorValue> listedSamples = Form_PulseDesign->draft().samples();

    pressInWindow(Qt::Key_E, Qt::ControlModifier);
    // The file holds exactly what CurveCsvText makes of the listed samples.
    QCOMPARE(fileContents(csv), CurveCsvText(listedSamples));
    QCOMPARE(answers.asked.last().caption, QStringLiteral("Export Curve"));

    // Ctrl+Shift+E takes the .png answer; the picture has the chart's size.
    pressInWindow(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage picture(png);
    QCOMPARE(picture.size(), PulseControl<PulseChart>("Chart_Impulse")->size());
    // The same action again takes the third answer, the .svg path.
    action("Action_ExportChartImage")->trigger();
    const QByteArray vector = fileContents(svg);
    QVERIFY(vector.contains("<svg"));
    // The pulse's name becomes the SVG title.
    QVERIFY(vector.contains("<title>P2</title>"));

    // Another curve, then the exported one back: the samples as exported, one edit to undo.
    QTest::mouseClick(control<QToolButton>("SpeedButton_RampUp"), Qt::LeftButton);
    pressInWindow(Qt::Key_I, Qt::ControlModifier);
    QVERIFY(Form_PulseDesign->draft().samples() == listedSamples);
    // The ramp and the import are two entries.
    QCOMPARE(undoCount(), 2);
    QCOMPARE(editor().undoText(), QStringLiteral("Imported curve"));
    action("Action_Undo")->trigger();
    // Undoing the import brings back the ramp.
    QCOMPARE(Form_PulseDesign->draft().kind(), int(kRampUp));
    // None of this writes to the device.
    QCOMPARE(listed.run.takeWritten(), QByteArray());
}

void PulseEditingTest::aBadCsvIsNamedWithItsLineAndChangesNothing()
{
    ListedRun listed;
    const QString path = listed.folder.filePath(QStringLiteral("bad.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ms,level\n0,10\n1,20\n3,30\n");
    file.close();
    FileDialogAnswers answers({path});
    const PulseDraft before = Form_PulseDesign->draft();
    Told told;
    // The next message box is recorded into told.
    AnswerNextMessage(&told);
    action("Action_ImportCurveCsv")->trigger();
    QCOMPARE(told.icon, QMessageBox::Warning);
    QVERIFY2(told.text.startsWith(path + QStringLiteral(": line 4: the time 3 ms")),
             qPrintable(told.text));
    // The draft is unchanged and there is nothing to undo.
    QVERIFY(Form_PulseDesign->draft() == before);
    QCOMPARE(undoCount(), 0);
}

void PulseEditingTest::listsShowAPictureOfEachPulseInItsColours()
{
    // A run of its own, without ListedRun, listing a white pulse, a black pulse and P2.
    LuxoraRun run;
    run.connectDevice();
    // Entries in the same order as bases below.
    run.list({EventText("WHITE"), PulseText("WHITE", 255, 255, 255, kSquare, 20),
              PulseText("BLACK", 0, 0, 0, kSquare, 20), kP2});
    const QColor frame(0x20, 0x20, 0x20);
    const QColor plot(0x8C, 0x8C, 0x8C);
    // The pulse's colour at the middle of its picture's base, over the frame, for each entry.
    const QList<QColor> bases = {Qt::white, frame, QColor(200, 100, 50)};
    // When set, each popup is also saved into that folder for viewing.
    const QString screens = qEnvironmentVariable("LUXORA_SCREENSHOTS");
    QComboBox *const lists[] = {PulseControl<QComboBox>("ComboBox_FichiersImp"),
                                ChildOf<QComboBox>(Form_BuildSequence, "ComboBox_ImpulseFiles")};
    for (QComboBox *list : lists) {
        QVERIFY(qobject_cast<PulseThumbnailDelegate *>(list->itemDelegate()) != nullptr);
        list->window()->show();
        list->showPopup();
        QAbstractItemView *view = list->view();
        // QTRY_VERIFY keeps the event loop running until the popup is visible.
        QTRY_VERIFY(view->isVisible());
        const QImage shot = view->grab().toImage();
        if (!screens.isEmpty())
            shot.scaled(shot.size() * 4)
                .save(QDir(screens).filePath(list->objectName() + QStringLiteral("_popup_x4.png")));
        for (int row = 0; row < 3; ++row) {
            const QRect place = view->visualRect(list->model()->index(row, 0));
            QVERIFY(place.height() >= PulseThumbnailDelegate::kSize.height());
            // The picture's frame: the dark pixels left of the name.
            QRect box;
            // Within 70 pixels of the row's left edge, every pixel in the frame colour grows box
            // by union.
            for (int x = place.left(); x < place.left() + 70; ++x) {
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    if (shot.pixel(x, y) == frame.rgb())
                        box |= QRect(x, y, 1, 1);
                }
            }
            // The bounding box of the frame pixels must be exactly the thumbnail size.
            QCOMPARE(box.size(), PulseThumbnailDelegate::kSize);
            const int middle = box.center().x();
            // One pixel above the bottom of the frame, in the middle.
            QCOMPARE(QColor(shot.pixel(middle, box.bottom() - 1)), bases[row]);
            // Above every curve, a full-level one too, there is the plot's grey.
            QCOMPARE(QColor(shot.pixel(middle, box.top() + 1)), plot);
        }
        // The popup is closed before the next list opens its own.
        list->hidePopup();
    }
}

void PulseEditingTest::fieldsThatDifferFromTheDeviceAreMarkedNotSent()
{
    ListedRun listed;
    auto *notSent = control<QLabel>("Label_NotSent");
    // Hidden while the draft matches the device.
    QVERIFY(notSent->isHidden());
    QTest::mouseClick(control<QToolButton>("SpeedButton_Square"), Qt::LeftButton);
    QVERIFY(!notSent->isHidden());
    QCOMPARE(notSent->text(), QStringLiteral("Not sent"));
    // Back to the device's pulse by undo: nothing unsent.
    action("Action_Undo")->trigger();
    QVERIFY(notSent->isHidden());
    action("Action_Redo")->trigger();
    // After Redo, the square is sent and answered, so the device holds it.
    QTest::mouseClick(control<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    listed.run.letUploadArrive();
    listed.run.answerUpload();
    QVERIFY(notSent->isHidden());

    // The sequence window: the caption of a field set apart from the device's sequence.
    QLabel *period = ChildOf<QLabel>(Form_BuildSequence, "Label_Period");
    // The caption's colour before any edit.
    const QColor usual = period->palette().color(QPalette::WindowText);
    QLineEdit *field = ChildOf<QLineEdit>(Form_BuildSequence, "Edit_Period");
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("20"));
    // 20 differs from the device's period, so the caption turns red and gets a tooltip.
    QCOMPARE(period->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(!period->toolTip().isEmpty());
    // Other captions keep their usual colour.
    QCOMPARE(ChildOf<QLabel>(Form_BuildSequence, "Label_TitreDate")
                 ->palette()
                 .color(QPalette::WindowText),
             usual);
    field->selectAll();
    // 10 is the listed period, so the mark goes away.
    QTest::keyClicks(field, QStringLiteral("10"));
    QCOMPARE(period->palette().color(QPalette::WindowText), usual);
    QVERIFY(period->toolTip().isEmpty());
}

void PulseEditingTest::closingWithUnsentWorkAsksFirst()
{
    ListedRun listed;
    // The main window is shown so closing it goes through its own check.
    Form_Base->show();
    QTest::mouseClick(control<QToolButton>("SpeedButton_Sinus"), Qt::LeftButton);
    // Two edits the device does not hold.
    typeDuration("12");
    QString asked;
    AnswerNextModal([&asked](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box != nullptr);
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    // No refuses the close, so close returns false and the window stays.
    QVERIFY(!Form_Base->close());
    QVERIFY(asked.contains(QStringLiteral("the pulse P2 in the pulse window")));
    QVERIFY(Form_Base->isVisible());
    // Back as the device holds it: closing asks nothing.
    while (editor().canUndo())
        action("Action_Undo")->trigger();
    // With the device's pulse back, close succeeds without asking.
    QVERIFY(Form_Base->close());
}

void PulseEditingTest::aListingAfterAReplugAsksBeforeReplacingEdits()
{
    ListedRun listed;
    QTest::mouseClick(control<QToolButton>("SpeedButton_Square"), Qt::LeftButton);
    const PulseDraft edited = Form_PulseDesign->draft();
    const auto answer = [](const QString &button) {
        // Queues an answer for the next modal: it checks this is the keep question about P2, then
        // clicks the button with the given text.
        AnswerNextModal([button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box != nullptr);
            QCOMPARE(box->objectName(), QStringLiteral("ListingKeepQuestion"));
            QVERIFY(box->text().contains(QStringLiteral("The pulse P2 shown has changes")));
            for (QAbstractButton *choice : box->buttons()) {
                if (choice->text() == button)
                    choice->click();
            }
        });
    };
    // The device comes back with P0 listed first: P2 is still the pulse shown, with its edits.
    answer(QStringLiteral("Keep my edits"));
    // The answer is queued before the replug because the listing after it raises the question.
    listed.run.replug();
    listed.run.list({EventText("P1"), PulseText("P0"), PulseText("P1"), kP2});
    // Waits with the event loop running until the question is gone.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(Form_PulseDesign->draft() == edited);
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentText(), QStringLiteral("P2"));
    // P0 listed first moves P2 to index 2, and P2 stays selected.
    QCOMPARE(PulseControl<QComboBox>("ComboBox_FichiersImp")->currentIndex(), 2);
    QVERIFY(!control<QLabel>("Label_NotSent")->isHidden());
    QCOMPARE(undoCount(), 1);
    // The link went on meanwhile: the GPS state was asked for.
    QVERIFY(listed.run.takeWritten().endsWith("$G%"));
    QTest::mouseClick(control<QToolButton>("SpeedButton_Send"), Qt::LeftButton);
    // The kept edits are what Update sends.
    QCOMPARE(listed.run.takeWritten(), "$" + edited.text("P2") + "%");

    // Once more, and the device's pulse is taken.
    listed.run.letUploadArrive();
    listed.run.answerUpload();
    QTest::mouseClick(control<QToolButton>("SpeedButton_Triangle"), Qt::LeftButton);
    // This time the device's pulse is taken.
    answer(QStringLiteral("Take the device's"));
    listed.run.replug();
    listed.run.list({EventText("P1"), PulseText("P1"), kP2});
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // The device's text is back and the history is empty.
    QCOMPARE(Form_PulseDesign->draft().text("P2"), kP2);
    QCOMPARE(undoCount(), 0);
    QVERIFY(control<QLabel>("Label_NotSent")->isHidden());
}

void PulseEditingTest::aListingAfterAReplugAsksBeforeReplacingSequenceFields()
{
    ListedRun listed;
    QLineEdit *period = ChildOf<QLineEdit>(Form_BuildSequence, "Edit_Period");
    period->selectAll();
    QTest::keyClicks(period, QStringLiteral("20"));
    // A listing of the same device's sequence: the fields keep the period typed.
    QString asked;
    AnswerNextModal([&asked](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box != nullptr);
        asked = box->text();
        // Clicks "Keep my edits", whether it is the first button or the second.
        box->buttons().at(0)->text() == QStringLiteral("Keep my edits")
            ? box->buttons().at(0)->click()
            : box->buttons().at(1)->click();
    });
    listed.run.replug();
    listed.run.list({EventText("P1"), PulseText("P1"), kP2});
    // Waits with the event loop running until the question has come and been answered.
    QTRY_VERIFY(!asked.isEmpty());
    QVERIFY(asked.contains(QStringLiteral("sequence fields have changes")));
    QCOMPARE(period->text(), QStringLiteral("20"));
    QVERIFY(Form_BuildSequence->hasUnsentWork());

    // Take the device's: the listed sequence is loaded.
    AnswerNextModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box != nullptr);
        for (QAbstractButton *choice : box->buttons()) {
            if (choice->text() == QStringLiteral("Take the device's"))
                choice->click();
        }
    });
    listed.run.replug();
    listed.run.list({EventText("P1"), PulseText("P1"), kP2});
    // The listed period is 10; QTRY_COMPARE waits until it is loaded.
    QTRY_COMPARE(period->text(), QStringLiteral("10"));
    QVERIFY(!Form_BuildSequence->hasUnsentWork());
}

QTEST_MAIN(PulseEditingTest)
#include "tst_pulse_editing.moc"
