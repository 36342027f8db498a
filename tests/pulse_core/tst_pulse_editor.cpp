// The pulse window's state without a window: the pulse shown, its draft and undo history, the
// typed duration, strokes, and whether Update would send other than the device holds. Cases the
// operator met, then a property over seeded random listed pulses and random edits.
#include "core/pulse/pulse_editor.h"
#include "core/pulse/pulse_text.h"
#include "random_pulse_texts.h"
#include "worked_examples.h"

#include <QTest>

using namespace random_pulses;

namespace {

// Luminance of a packed colour, worked out from its red, green and blue parts. The tests use it to
// compare each bar's height with the sample under it.
int levelOf(ColorValue colour)
{
    return Luminance(Red(colour), Green(colour), Blue(colour));
}

// Undo label for edits whose label is never checked. The stroke test compares undoText() against
// it after a stroke that drew nothing.
const QString kWhat = QStringLiteral("edit");

// A square listed at level 255 over samples of grey 100: its level and its colour disagree.
const QByteArray kGreySquare =
    PulseTextFrom("GREY", "10", "255", "square", std::vector<ColorValue>(10, 0x646464));

// What the editor shows differs from what Update would send, or from the text sent listed
// again; empty when they agree.
QString disagreement(const PulseEditor &editor)
{
    // The draft as the window shows it. Every check below compares it with what Update would
    // produce from it.
    const PulseDraft &shown = editor.draft();
    // Each bar must sit at the luminance of the sample at its index and carry that sample's
    // colour. A bar with no sample at its index is a disagreement too.
    for (std::size_t i = 0; i < shown.points().size(); ++i) {
        const ChartPoint &bar = shown.points()[i];
        if (i >= shown.samples().size() || bar.y != levelOf(shown.samples()[i])
            || bar.color != shown.samples()[i])
            return QStringLiteral("bar %1 is not the luminance of the sample sent").arg(i);
    }
    // The draft's own duration text and the name "P" are used, so only the draft's contents decide
    // the text.
    QByteArray text;
    try {
        text = editor.textToSend(shown.durationText(), "P");
    } catch (const PulseEditRefused &) {
        // A refusal is accepted only when no curve is chosen or there are no samples. A drawn
        // curve that cannot be sent counts as a disagreement.
        return shown.curve() == PulseDraft::Curve::None || shown.samples().empty()
            ? QString()
            : QStringLiteral("a curve shown cannot be sent");
    }
    // A default reading is used here. Only the values the sent text carries are compared below.
    PulseReading sent;
    ParsePulseText(text, sent);
    if (sent.maxLevelText != shown.maxLevelText())
        return QStringLiteral("Max Level shows %1, the text says %2")
            .arg(QString::fromLatin1(shown.maxLevelText()), QString::fromLatin1(sent.maxLevelText));
    // A draft of n bars must send exactly n samples. For example, 10 bars with duration text "20"
    // would fail here.
    if (int(shown.samples().size()) != sent.duration)
        return QStringLiteral("%1 bars, %2 samples sent")
            .arg(shown.samples().size())
            .arg(sent.duration);
    for (int i = 0; i < sent.duration; ++i) {
        // Each sent sample, rebuilt from its three components, must equal the bar's sample.
        if (RGBToColor(sent.red[i], sent.green[i], sent.blue[i]) != shown.samples()[std::size_t(i)])
            return QStringLiteral("sample %1 sent is not the bar shown").arg(i);
    }
    // Round trip: the sent text, read again as a listed pulse, must give the same lamp colour and
    // the same chart as the draft it came from.
    const PulseDraft again = PulseDraft::fromText(text);
    if (again.colour() != shown.colour())
        return QStringLiteral("the lamp is not the colour of the text sent");
    if (again.points() != shown.points())
        return QStringLiteral("the text sent, listed again, draws another chart");
    return {};
}

// One random edit through the editor, as the window makes it; refusals are the draft's.
void anyEdit(QRandomGenerator &random, PulseEditor &editor)
{
    // Durations the operator might type. They include an empty field and "0", which the history
    // test shows an edit refuses, and "0050" with leading zeros.
    static const QList<QByteArray> kTyped = {"", "0", "1", "7", "10", "20", "0050", "200", "250"};
    // Sometimes one of the typed values is used. Otherwise the draft's current duration text is
    // kept, so the edit changes only what the branch below does.
    const QByteArray typed =
        Between(random, 0, 2) == 0 ? OneOf(random, kTyped) : editor.draft().durationText();
    try {
        // Five branches: a waveform, a colour, an edit that changes nothing, a stroke of a few
        // moves, or an undo/redo. The default branch catches the last value of Between.
        switch (Between(random, 0, 4)) {
        case 0: {
            const int kind = Between(random, kSquare, kRampDown);
            editor.edit(kWhat, typed, [kind](PulseDraft &draft) { draft.setWaveform(kind); });
            break;
        }
        case 1: {
            // Sometimes the colour is the pulse's own, so setColour may change nothing. This
            // exercises the no-step path.
            const ColorValue colour =
                Between(random, 0, 3) == 0 ? editor.draft().pulseColour() : AnyColour(random);
            editor.edit(kWhat, typed, [colour](PulseDraft &draft) { draft.setColour(colour); });
            break;
        }
        case 2:
            // Changes nothing by itself. A different typed duration can still make this a step.
            editor.edit(kWhat, typed, [](PulseDraft &) {});
            break;
        case 3: {
            editor.beginStroke(kWhat, typed);
            const int moves = Between(random, 1, 4);
            // Sample indices run from -2 to 30, so a move may start or end outside the pulse.
            // Levels cover the whole 0–255 range.
            int sample = Between(random, -2, 30);
            int level = Between(random, 0, 255);
            for (int move = 0; move < moves; ++move) {
                const int nextSample = Between(random, -2, 30);
                const int nextLevel = Between(random, 0, 255);
                try {
                    // A refused move is swallowed so the stroke goes on with the next one. The
                    // stroke is still ended below as a whole.
                    editor.strokeTo(sample, level, nextSample, nextLevel);
                } catch (const PulseEditRefused &) {
                }
                sample = nextSample;
                level = nextLevel;
            }
            editor.endStroke();
            break;
        }
        default:
            // Undo or redo may have nothing to act on. That is part of what is exercised.
            if (Between(random, 0, 1) == 0)
                editor.undo();
            else
                editor.redo();
        }
    } catch (const PulseEditRefused &) {
        // A refusal that escapes while a stroke is open, for example from beginStroke, would leave
        // the editor stroking. The stroke is ended so the next random edit does not run inside it.
        if (editor.isStroking())
            editor.endStroke();
    }
}

} // namespace

// Each slot builds its own PulseEditor, so no state is carried between cases.
class PulseEditorTest : public QObject
{
    Q_OBJECT
private slots:
    void waveformOnALevelItsColourLacksIsDrawnAtTheColoursLevel_data();
    void waveformOnALevelItsColourLacksIsDrawnAtTheColoursLevel();
    void startsWithTheLampsLevel();
    void theProgramsOwnRampListedAgainDrawsWhatIsSent();
    void typedDurationIsAppliedAsEnterAppliesIt();
    void unsentWorkIsWhatUpdateWouldSendAgainstTheDevicesText();
    void unreadableListedPulseIsNoWorkUntilEdited();
    void historyBelongsToThePulseShown();
    void aStrokeIsOneStepInTheLampsColourAndRefusedOnADarkLamp();
    void randomEditsShowWhatIsSentAndUndoToTheListedBytes();
};

// Peak 100 is the luminance of grey 0x646464, because equal components give their own value as
// luminance. The listed level 255 is not reached.
void PulseEditorTest::waveformOnALevelItsColourLacksIsDrawnAtTheColoursLevel_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("peak");
    QTest::newRow("sine") << int(kSinus) << QByteArray("10") << 100;
    QTest::newRow("square, 20 and Enter") << int(kSquare) << QByteArray("20") << 100;
    QTest::newRow("triangle") << int(kTriangle) << QByteArray("10") << 100;
    // The ramps end one level above their maximum level, as the generators make them.
    QTest::newRow("ramp up, 200 ms") << int(kRampUp) << QByteArray("200") << 101;
}

void PulseEditorTest::waveformOnALevelItsColourLacksIsDrawnAtTheColoursLevel()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, typed);
    QFETCH(int, peak);
    PulseEditor editor;
    // The listed text says level 255 while its samples are grey 100. This mismatch is what the
    // case is about.
    editor.showListed(QStringLiteral("GREY"), kGreySquare);
    QCOMPARE(editor.draft().maxLevelText(), QByteArray("255"));
    QCOMPARE(editor.draft().colour(), ColorValue(0x646464));
    // A pulse just listed, with its own duration typed, has nothing to send.
    QVERIFY(!editor.hasUnsentWork("10"));

    // The typed duration and the waveform change are made in one edit. The draft takes the typed
    // text as its duration text.
    editor.edit(kWhat, typed, [kind](PulseDraft &draft) { draft.setWaveform(kind); });
    // After the edit the Max Level follows the colour's luminance, not the listed 255.
    QCOMPARE(editor.draft().maxLevelText(), QByteArray("100"));
    QCOMPARE(editor.draft().durationText(), typed);
    int highest = 0;
    for (const ChartPoint &bar : editor.draft().points())
        highest = std::max(highest, int(bar.y));
    QCOMPARE(highest, peak);
    QCOMPARE(disagreement(editor), QString());
    // Work is unsent because the waveform and level now differ from the listed text.
    QVERIFY(editor.hasUnsentWork(typed));
}

void PulseEditorTest::startsWithTheLampsLevel()
{
    // A fresh editor, with nothing listed, reports the lamp colour 0xA00000 and level text "012",
    // and has no bars.
    PulseEditor editor;
    QCOMPARE(editor.draft().colour(), ColorValue(0xA00000));
    QCOMPARE(editor.draft().maxLevelText(), QByteArray("012"));
    QVERIFY(editor.draft().points().empty());
    // Nothing to send yet: no curve.
    QVERIFY(!editor.hasUnsentWork("10"));
    // With no curve there is nothing to compose, so Update is refused.
    QVERIFY_THROWS_EXCEPTION(PulseEditRefused, (void)editor.textToSend("10", "P"));

    editor.edit(kWhat, "10", [](PulseDraft &draft) { draft.setWaveform(kSinus); });
    QCOMPARE(editor.draft().maxLevelText(), QByteArray("012"));
    // Every sine bar stays within the default level of 12.
    for (const ChartPoint &bar : editor.draft().points())
        QVERIFY2(bar.y <= 12, qPrintable(QString::number(bar.y)));
    QCOMPARE(disagreement(editor), QString());
    QVERIFY(editor.hasUnsentWork("10"));
}

void PulseEditorTest::theProgramsOwnRampListedAgainDrawsWhatIsSent()
{
    // kWorkedPulseText is the worked square: orange (255,128,0), duration 3, level 146.
    PulseEditor editor;
    editor.showListed(QStringLiteral("TOP"), kWorkedPulseText);
    editor.edit(kWhat, "10", [](PulseDraft &draft) {
        draft.setColour(RGBToColor(230, 20, 20));
        draft.setWaveform(kRampDown);
    });
    // The editor's own ramp-down output, listed again, must read back consistently.
    const QByteArray sent = editor.textToSend("10", "TOP");
    // Listed again and drawn as a sine: every bar still the luminance of a sample sent.
    editor.showListed(QStringLiteral("TOP"), sent);
    // The lamp colour of the re-listed draft is whatever the sent text itself yields.
    QCOMPARE(editor.draft().colour(), PulseDraft::fromText(sent).colour());
    editor.edit(kWhat, "10", [](PulseDraft &draft) { draft.setWaveform(kSinus); });
    // Switching to a sine puts the maximum level at the pulse colour's luminance.
    QCOMPARE(editor.draft().maxLevel(), levelOf(editor.draft().pulseColour()));
    QCOMPARE(disagreement(editor), QString());
}

void PulseEditorTest::typedDurationIsAppliedAsEnterAppliesIt()
{
    PulseEditor editor;
    editor.showListed(QStringLiteral("TOP"), kWorkedPulseText);
    // The expected result is built by hand: the listed draft with only its duration changed to
    // 250.
    PulseDraft entered = editor.draft();
    entered.setDuration("250");
    // draftToSend applies the typed duration to a copy. The undo below still reaches the listed
    // bytes, so the shown draft was not changed by these calls.
    QCOMPARE(editor.draftToSend("250"), entered);
    QCOMPARE(editor.textToSend("250", "TOP"), entered.text("TOP"));
    QVERIFY(editor.hasUnsentWork("250"));
    // "3" is the listed text's own duration, so typing it leaves nothing to send.
    QVERIFY(!editor.hasUnsentWork("3"));
    // A half-typed field is no work: the draft counts.
    QVERIFY(!editor.hasUnsentWork(""));
    // An empty field cannot be composed, although it counts as no work above.
    QVERIFY_THROWS_EXCEPTION(PulseEditRefused, (void)editor.textToSend("", "TOP"));

    // An edit takes the typed duration with it, in one step.
    editor.edit(kWhat, "20", [](PulseDraft &draft) { draft.setWaveform(kSinus); });
    QCOMPARE(editor.draft().durationText(), QByteArray("20"));
    QCOMPARE(editor.draft().samples().size(), std::size_t(20));
    // One undo undoes both the duration and the waveform, and leaves no further step.
    editor.undo();
    QCOMPARE(editor.draft().text("TOP"), kWorkedPulseText);
    QVERIFY(!editor.canUndo());
}

void PulseEditorTest::unsentWorkIsWhatUpdateWouldSendAgainstTheDevicesText()
{
    PulseEditor editor;
    editor.showListed(QStringLiteral("TOP"), kWorkedPulseText);
    editor.edit(kWhat, "3", [](PulseDraft &draft) { draft.setWaveform(kTriangle); });
    QVERIFY(editor.hasUnsentWork("3"));
    const QByteArray sent = editor.textToSend("3", "TOP");
    // The device answered the upload: nothing unsent, the history still the operator's.
    editor.confirm(sent);
    QVERIFY(!editor.hasUnsentWork("3"));
    QVERIFY(editor.canUndo());
    editor.undo();
    // After undo the draft is back to the listed square, which now differs from the confirmed
    // triangle.
    QVERIFY(editor.hasUnsentWork("3"));
    QCOMPARE(editor.draft().text("TOP"), kWorkedPulseText);

    // A new pulse answered under its name: its own text is the device's.
    editor.adopt(QStringLiteral("NEW"), editor.textToSend("3", "NEW"));
    QCOMPARE(editor.name(), QStringLiteral("NEW"));
    QVERIFY(!editor.hasUnsentWork("3"));
    QVERIFY(editor.hasUnsentWork("4"));
}

void PulseEditorTest::unreadableListedPulseIsNoWorkUntilEdited()
{
    PulseEditor editor;
    // A duration of "xx" cannot be read as a number.
    const QByteArray unreadable = "<impulse>\r\nBAD.imp\r\n<duration>\r\nxx\r\n</duration>";
    // Although showing the text throws, the name is still taken. The draft is left empty and has
    // no history.
    QVERIFY_THROWS_EXCEPTION(LuxoraError, editor.showListed(QStringLiteral("BAD"), unreadable));
    QCOMPARE(editor.name(), QStringLiteral("BAD"));
    QVERIFY(editor.draft().points().empty());
    QVERIFY(!editor.hasUnsentWork(editor.draft().durationText()));
    QVERIFY(!editor.canUndo());

    // The first edit after a failed listing sets colour and waveform from scratch. That is enough
    // to be unsent work.
    editor.edit(kWhat, "5", [](PulseDraft &draft) {
        draft.setColour(0x0000FF);
        draft.setWaveform(kSquare);
    });
    QVERIFY(editor.hasUnsentWork("5"));
}

void PulseEditorTest::historyBelongsToThePulseShown()
{
    PulseEditor editor;
    editor.showListed(QStringLiteral("TOP"), kWorkedPulseText);
    editor.edit(QStringLiteral("Sinus"), "3", [](PulseDraft &draft) { draft.setWaveform(kSinus); });
    editor.edit(QStringLiteral("Colour"), "3",
                [](PulseDraft &draft) { draft.setColour(0x00FF00); });
    // undoText and redoText give the label of the step that would be undone or redone.
    QCOMPARE(editor.undoText(), QStringLiteral("Colour"));
    editor.undo();
    QCOMPARE(editor.redoText(), QStringLiteral("Colour"));
    QCOMPARE(editor.undoText(), QStringLiteral("Sinus"));
    // A new edit drops what was undone.
    editor.edit(QStringLiteral("Square"), "3",
                [](PulseDraft &draft) { draft.setWaveform(kSquare); });
    QVERIFY(!editor.canRedo());
    // An edit that changes nothing, and a refused one, leave no step.
    QVERIFY(!editor.edit(kWhat, "3", [](PulseDraft &) {}));
    const PulseDraft before = editor.draft();
    // Duration "0" is refused with a PulseEditRefused. The draft and the history stay as they
    // were.
    QVERIFY_THROWS_EXCEPTION(PulseEditRefused, editor.edit(kWhat, "0", [](PulseDraft &) {}));
    QCOMPARE(editor.draft(), before);
    QCOMPARE(editor.undoText(), QStringLiteral("Square"));

    // The device's answer changes the text compared with, never the history.
    editor.confirm(editor.textToSend("3", "TOP"));
    QCOMPARE(editor.undoText(), QStringLiteral("Square"));
    // Another pulse shown starts its own.
    editor.showListed(QStringLiteral("GREY"), kGreySquare);
    QVERIFY(!editor.canUndo());
    QVERIFY(!editor.canRedo());
}

void PulseEditorTest::aStrokeIsOneStepInTheLampsColourAndRefusedOnADarkLamp()
{
    PulseEditor editor;
    editor.showListed(QStringLiteral("TOP"), kWorkedPulseText);
    // The worked square's lamp is orange, of luminance 146. So the stroke's first point, at level
    // 146, is drawn at full lamp brightness.
    const ColorValue lamp = editor.draft().colour();
    editor.beginStroke(kWhat, "3");
    // Two moves: sample 0 to 1 from level 146 to 100, then sample 1 to 2 from 100 to 50. Both
    // change the draft, so strokeTo returns true.
    QVERIFY(editor.strokeTo(0, 146, 1, 100));
    QVERIFY(editor.strokeTo(1, 100, 2, 50));
    QVERIFY(editor.isStroking());
    editor.endStroke();
    // Strokes colour each sample with the lamp's hue at the drawn level. The first and last of the
    // three samples are checked.
    QCOMPARE(editor.draft().samples().front(), HueAtLevel(lamp, 146));
    QCOMPARE(editor.draft().samples().back(), HueAtLevel(lamp, 50));
    QCOMPARE(disagreement(editor), QString());
    // The whole stroke is one undo step back to the listed bytes.
    editor.undo();
    QCOMPARE(editor.draft().text("TOP"), kWorkedPulseText);

    // Black: no colour to draw in, and nothing drawn.
    editor.edit(kWhat, "3", [](PulseDraft &draft) { draft.setColour(0x000000); });
    QCOMPARE(editor.draft().colour(), ColorValue(0));
    const PulseDraft dark = editor.draft();
    editor.beginStroke(kWhat, "3");
    // On a black lamp a move to level 200 is refused outright. A move at level 100 returns false,
    // having drawn nothing.
    QVERIFY_THROWS_EXCEPTION(PulseEditRefused, editor.strokeTo(0, 200, 2, 200));
    QVERIFY(!editor.strokeTo(0, 100, 2, 100));
    editor.endStroke();
    // The stroke leaves the dark draft exactly as it was.
    QCOMPARE(editor.draft(), dark);
    QCOMPARE(editor.undoText(), kWhat);
}

void PulseEditorTest::randomEditsShowWhatIsSentAndUndoToTheListedBytes()
{
    // Runs use consecutive seeds from FirstSeed, so each failure message names a seed that
    // reproduces it.
    const quint32 first = FirstSeed();
    const int runs = RunCount(300);
    for (int run = 0; run < runs; ++run) {
        const quint32 seed = first + quint32(run);
        QRandomGenerator random(seed);
        const RandomPulse listed = AnyPulse(random, AnyName(random));
        PulseEditor editor;
        // Each run lists one random pulse text under a random name. Every random edit is then
        // checked against what Update would send.
        editor.showListed(QString::fromLatin1(listed.name), listed.text);
        QVERIFY2(!editor.hasUnsentWork(editor.draft().durationText()),
                 qPrintable(QStringLiteral("seed %1: a pulse just listed is unsent").arg(seed)));
        // Between 1 and 14 random edits. After each, the shown draft must agree with the text it
        // would send.
        for (int step = Between(random, 1, 14); step > 0; --step) {
            anyEdit(random, editor);
            const QString wrong = disagreement(editor);
            QVERIFY2(wrong.isEmpty(),
                     qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(wrong)));
        }
        const PulseDraft last = editor.draft();
        int undone = 0;
        // Counts the undo steps so that exactly as many redos can be replayed afterwards.
        for (; editor.canUndo(); ++undone)
            editor.undo();
        // Undoing everything must restore the listed text byte for byte under its own name, not
        // just an equal-looking draft.
        QVERIFY2(editor.draft().text(listed.name) == listed.text,
                 qPrintable(QStringLiteral("seed %1: undone, not the listed bytes").arg(seed)));
        QVERIFY2(!editor.hasUnsentWork(editor.draft().durationText()),
                 qPrintable(QStringLiteral("seed %1: undone, still unsent").arg(seed)));
        for (; undone > 0; --undone)
            editor.redo();
        // Redoing every undone step must return to the state before the undos.
        QVERIFY2(editor.draft() == last,
                 qPrintable(QStringLiteral("seed %1: redone, not the last state").arg(seed)));
    }
}

QTEST_GUILESS_MAIN(PulseEditorTest)
#include "tst_pulse_editor.moc"
