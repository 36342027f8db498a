// The pulse being designed, widget-free: what a pulse text loads, what each edit does and does
// not change, and what is sent. Properties are checked over seeded random pulse texts and edit
// sequences; a failure names its seed and the shortest edit list that still shows it.
#include "core/pulse/pulse_draft.h"
#include "core/pulse/pulse_text.h"
#include "random_pulse_texts.h"
#include "worked_examples.h"

#include <QTest>
#include <functional>

using namespace random_pulses;

namespace {

// Luminance of a colour's three channels: the height a sample's bar must have and the level a
// generated curve must be drawn at.
int levelOf(ColorValue colour)
{
    return Luminance(Red(colour), Green(colour), Blue(colour));
}

// A colour as its red, green and blue channels in decimal, joined by commas, for failure messages.
QString colourText(ColorValue colour)
{
    return QStringLiteral("%1,%2,%3").arg(Red(colour)).arg(Green(colour)).arg(Blue(colour));
}

// A pulse text in one line: its values, and its samples counted.
QString textSummary(const QByteArray &text)
{
    // The text is parsed only to read its fields back. The first sample is read from index 0 of
    // each channel.
    PulseReading reading;
    ParsePulseText(text, reading);
    return QStringLiteral("pulse %1, duration \"%2\", level \"%3\", type \"%4\", first sample %5")
        .arg(QString::fromLatin1(PulseNameFromText(text)),
             QString::fromLatin1(reading.durationText), QString::fromLatin1(reading.maxLevelText),
             QString::fromLatin1(reading.typeName),
             colourText(RGBToColor(reading.red[0], reading.green[0], reading.blue[0])));
}

// One edit of the operator's.
struct Edit
{
    // Each kind uses only its own fields. Waveform uses wave; WaveformTyped uses wave and text as
    // the duration typed; Colour uses colour; Duration uses text; Load uses text as a whole pulse
    // text; Drawn uses samples.
    enum Kind { Waveform, WaveformTyped, Colour, Duration, Load, Drawn } kind;
    int wave = 0;
    QByteArray text;
    ColorValue colour = 0;
    std::vector<ColorValue> samples;

    // One line per edit, used by report to list the edits that show a problem.
    QString describe() const
    {
        switch (kind) {
        case Waveform:
            return QStringLiteral("waveform %1").arg(QString::fromLatin1(TypeWord(wave)));
        case WaveformTyped:
            return QStringLiteral("waveform %1 with duration \"%2\"")
                .arg(QString::fromLatin1(TypeWord(wave)), QString::fromLatin1(text));
        case Colour:
            return QStringLiteral("colour %1").arg(colourText(colour));
        case Duration:
            return QStringLiteral("duration \"%1\"").arg(QString::fromLatin1(text));
        case Load:
            return QStringLiteral("load ") + textSummary(text);
        case Drawn:
            return QStringLiteral("curve drawn, %1 samples").arg(samples.size());
        }
        return {};
    }

    // Any of these calls may throw PulseEditRefused; callers catch it. Load does not edit: it
    // replaces the whole draft by assignment, as loading a file would.
    void apply(PulseDraft &draft) const
    {
        switch (kind) {
        case Waveform:
            draft.setWaveform(wave);
            break;
        case WaveformTyped:
            draft.setWaveform(wave, text);
            break;
        case Colour:
            draft.setColour(colour);
            break;
        case Duration:
            draft.setDuration(text);
            break;
        case Load:
            draft = PulseDraft::fromText(text);
            break;
        case Drawn:
            draft.setSamples(samples);
            break;
        }
    }
};

// Picks one of the six kinds, then fills the fields that kind uses. The draft is passed in so a
// Colour edit can repeat the colour it already has.
Edit anyEdit(QRandomGenerator &random, const PulseDraft &draft)
{
    // Durations mixed to reach every branch: refused ones (0, empty), the bounds 1 and 200, values
    // above 200, and texts with leading zeros.
    static const QList<QByteArray> kDurations = {"0",     "",    "1",   "5",   "6",    "10",
                                                 "00012", "199", "200", "250", "9999", "007"};
    // Fields in declaration order: kind, wave, text, colour, samples.
    Edit edit {Edit::Kind(Between(random, 0, 5)), 0, {}, 0, {}};
    // A waveform is drawn for every kind, even kinds that ignore it.
    edit.wave = Between(random, kSquare, kRampDown);
    switch (edit.kind) {
    case Edit::WaveformTyped:
    case Edit::Duration:
        // Half the time a listed edge case, otherwise any number from 1 to 200.
        edit.text = Between(random, 0, 1) == 0 ? OneOf(random, kDurations)
                                               : QByteArray::number(Between(random, 1, 200));
        break;
    case Edit::Colour: {
        // A random colour, the draft's own colour (which must be no edit), and fixed colours at
        // the dark and bright ends.
        const QList<ColorValue> kinds = {AnyColour(random), draft.colour(), 0x000000,
                                         0x010101,          0xFFFFFF,       0x0000FF};
        edit.colour = OneOf(random, kinds);
        break;
    }
    case Edit::Load:
        // A whole pulse text under a random name, loaded as a file would be.
        edit.text = AnyPulse(random, AnyName(random)).text;
        break;
    case Edit::Drawn:
        // Three times in four a curve of 1 to 20 samples; otherwise the samples stay empty.
        if (Between(random, 0, 3) > 0)
            edit.samples = AnySamples(random, Between(random, 1, 20));
        break;
    default:
        break;
    }
    return edit;
}

// What the draft shows is what it sends: the chart's bars are the luminances of the samples
// sent, the level is the text's, the lamp the colour the text shows when listed again; a
// generator's curve is drawn in the pulse colour at that colour's level.
QString inconsistency(const PulseDraft &draft)
{
    // Copied once; every check below compares against this copy.
    const std::vector<ColorValue> samples = draft.samples();
    const int duration = draft.duration();
    // A generated curve must be exactly what the generator draws for the draft's waveform,
    // duration and colour, at that colour's own level.
    if (draft.curve() == PulseDraft::Curve::Generated) {
        const ColorValue colour = draft.pulseColour();
        if (draft.maxLevel() != levelOf(colour))
            return QStringLiteral("a waveform drawn at level %1 in a colour of level %2")
                .arg(draft.maxLevel())
                .arg(levelOf(colour));
        std::vector<ChartPoint> drawn =
            GenerateWave(draft.kind(), duration, draft.maxLevel(), Red(colour), Green(colour),
                         Blue(colour), colour);
        // Only the first duration points of the generator's output are compared with the samples.
        drawn.resize(std::size_t(duration));
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i].color != samples[i])
                return QStringLiteral("sample %1 is not the generator's").arg(i);
        }
        // A generated curve must be sent under its waveform's type word, so the text loads back as
        // the same waveform.
        if (draft.typeWord() != TypeWord(draft.kind()))
            return QStringLiteral("a generated curve is sent as \"%1\"")
                .arg(QString::fromLatin1(draft.typeWord()));
    }
    // Each bar must sit at its index, be as high as its sample's luminance, and be drawn in the
    // sample's colour.
    if (draft.points().size() != samples.size())
        return QStringLiteral("%1 bars for %2 samples")
            .arg(draft.points().size())
            .arg(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const ChartPoint &bar = draft.points()[i];
        if (bar.x != double(i) || bar.y != levelOf(samples[i]) || bar.color != samples[i])
            return QStringLiteral("bar %1 is not the luminance of sample %1 in its colour").arg(i);
    }
    // With no curve the lamp has nothing else to show, so it must match the pulse colour.
    if (draft.curve() == PulseDraft::Curve::None && draft.colour() != draft.pulseColour())
        return QStringLiteral("without a curve the lamp shows %1, not the pulse colour")
            .arg(colourText(draft.colour()));
    // A duration outside 1 to kMaxPulseDuration, or a draft with no curve, must not compose. A
    // refusal here counts as consistent, and the later checks are skipped because there is no text
    // to list again.
    if (duration < 1 || duration > kMaxPulseDuration || draft.curve() == PulseDraft::Curve::None) {
        try {
            draft.text("X");
            return QStringLiteral("a pulse of %1 ms without a curve was composed").arg(duration);
        } catch (const PulseEditRefused &) {
            return {};
        }
    }
    // From here the draft composes, so it must hold one sample per millisecond.
    if (int(samples.size()) != duration)
        return QStringLiteral("%1 samples for %2 ms").arg(samples.size()).arg(duration);
    // Listed again, the text shows what the draft shows.
    const PulseDraft again = PulseDraft::fromText(draft.text("X"));
    if (again.points() != draft.points())
        return QStringLiteral("the chart of the text listed again differs");
    if (again.colour() != draft.colour())
        return QStringLiteral("the lamp shows %1, the text listed again %2")
            .arg(colourText(draft.colour()), colourText(again.colour()));
    if (again.maxLevelText() != draft.maxLevelText())
        return QStringLiteral("the level shown is not the text's");
    // The composed text is parsed field by field and checked against what the draft shows.
    PulseReading sent;
    ParsePulseText(draft.text("X"), sent);
    if (sent.durationText != draft.durationText() || sent.maxLevelText != draft.maxLevelText())
        return QStringLiteral("the text's duration or level is not the one shown");
    if (sent.typeName != draft.typeWord())
        return QStringLiteral("the type word sent is \"%1\", the draft's \"%2\"")
            .arg(QString::fromLatin1(sent.typeName), QString::fromLatin1(draft.typeWord()));
    // Each sent sample is rebuilt from its three channels and must equal the sample the chart
    // shows.
    for (int i = 0; i < duration; ++i) {
        if (RGBToColor(sent.red[i], sent.green[i], sent.blue[i]) != samples[std::size_t(i)])
            return QStringLiteral("sample %1 sent is not the bar shown").arg(i);
    }
    return {};
}

// What an edit may change: only what it names.
QString overreach(const Edit &edit, const PulseDraft &before, const PulseDraft &after)
{
    // Load and Drawn replace the curve outright, so nothing they keep is checked.
    switch (edit.kind) {
    case Edit::Colour:
        // A colour keeps the duration text and the waveform.
        if (after.durationText() != before.durationText() || after.kind() != before.kind())
            return QStringLiteral("a colour changed the duration or the waveform");
        // Only a curve given as samples with no waveform is recoloured in place. The pairwise
        // check allows ties either way but no reversal. For example, old levels 10 and 40 becoming
        // 50 and 30 is reported.
        if (before.curve() == PulseDraft::Curve::Samples && before.kind() == kNoWave) {
            // The curve keeps its shape: no sample brighter than one that was brighter.
            const std::vector<ColorValue> old = before.samples();
            const std::vector<ColorValue> now = after.samples();
            if (old.size() != now.size())
                return QStringLiteral("a colour changed the number of samples");
            for (std::size_t i = 0; i < old.size(); ++i) {
                for (std::size_t j = 0; j < old.size(); ++j) {
                    if (levelOf(old[i]) < levelOf(old[j]) && levelOf(now[i]) > levelOf(now[j]))
                        return QStringLiteral("a colour changed the curve's shape");
                }
            }
        }
        break;
    case Edit::Duration:
        // A waveform drawn again for it takes its colour's level.
        if (after.pulseColour() != before.pulseColour() || after.kind() != before.kind()
            || after.typeWord() != before.typeWord()
            || (after.maxLevelText() != before.maxLevelText()
                && after.maxLevel() != levelOf(after.pulseColour())))
            return QStringLiteral("a duration changed the colour, the level or the waveform");
        break;
    case Edit::Waveform:
        // A plain waveform must keep the duration text. A typed one may change it, so only the
        // shared colour check is done for both.
        if (after.durationText() != before.durationText())
            return QStringLiteral("a waveform changed the duration");
        [[fallthrough]];
    case Edit::WaveformTyped:
        if (after.pulseColour() != before.pulseColour())
            return QStringLiteral("a waveform changed the pulse colour");
        break;
    default:
        break;
    }
    return {};
}

// The first problem of the edits applied in turn to the loaded text; empty when none.
QString problemOf(const QByteArray &loaded, const std::vector<Edit> &edits)
{
    // Before any edit, the loaded text composed under its own name must match byte for byte.
    PulseDraft draft = PulseDraft::fromText(loaded);
    if (draft.text(PulseNameFromText(loaded)) != loaded)
        return QStringLiteral("the text loaded is not sent back byte for byte");
    for (std::size_t step = 0; step < edits.size(); ++step) {
        const Edit &edit = edits[step];
        // Kept so a refused edit can be shown to leave the draft as it was, and so overreach can
        // compare.
        const PulseDraft before = draft;
        try {
            edit.apply(draft);
        } catch (const PulseEditRefused &refused) {
            if (draft != before)
                return QStringLiteral("a refused edit changed the draft");
            // A refusal must say why. The bare arithmetic message is reported as no reason.
            if (refused.message() == QLatin1String("Division by zero"))
                return QStringLiteral("refused saying only \"Division by zero\"");
            // An empty or zero duration (toInt gives 0 for "", "0" and "000") must be refused with
            // the range in the message.
            if ((edit.kind == Edit::Duration || edit.kind == Edit::WaveformTyped)
                && (edit.text.isEmpty() || edit.text.toInt() == 0)
                && !refused.message().contains(QLatin1String("1 to 200 ms")))
                return QStringLiteral("a duration of 0 was refused as: ") + refused.message();
            // A refused edit left the draft as it was, so there is nothing new to check.
            continue;
        }
        // The same zero durations must never be accepted.
        if ((edit.kind == Edit::Duration || edit.kind == Edit::WaveformTyped)
            && (edit.text.isEmpty() || edit.text.toInt() == 0))
            return QStringLiteral("a duration of \"%1\" was taken")
                .arg(QString::fromLatin1(edit.text));
        // After each accepted edit the draft must agree with itself, and the edit must have
        // changed only what it names.
        if (const QString wrong = inconsistency(draft); !wrong.isEmpty())
            return wrong;
        if (const QString wrong = overreach(edit, before, draft); !wrong.isEmpty())
            return wrong;
    }
    return {};
}

// The edits without those that the problem does not need, one taken out at a time.
std::vector<Edit> shortest(const QByteArray &loaded, std::vector<Edit> edits)
{
    // Goes from the last edit back, so erasing index i leaves the indices still to try unchanged.
    // An edit is dropped when the problem remains without it. For example, with edits A, B, C
    // where only A matters: C goes, then B; A stays because the list would then show nothing.
    for (std::size_t i = edits.size(); i-- > 0;) {
        std::vector<Edit> fewer = edits;
        fewer.erase(fewer.begin() + qsizetype(i));
        if (!problemOf(loaded, fewer).isEmpty())
            edits = std::move(fewer);
    }
    return edits;
}

QString report(quint32 seed, const QByteArray &loaded, const std::vector<Edit> &edits)
{
    // problemOf is run again on the shortened list, so the message is the problem that list shows,
    // which may differ from the first one found.
    QStringList lines {QStringLiteral("seed %1: %2").arg(seed).arg(problemOf(loaded, edits)),
                       QStringLiteral("chosen: ") + textSummary(loaded)};
    for (const Edit &edit : edits)
        lines << QStringLiteral("  then ") + edit.describe();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Each slot is run by QtTest in turn. A slot ending in _data supplies the rows for the slot of the
// same name.
class PulseDraftTest : public QObject
{
    Q_OBJECT
private slots:
    void workedExampleIsSentBackByteForByteAndRenamedByItsNameAlone();
    void loadingReplacesEverything_data();
    void loadingReplacesEverything();
    void squareDimmerThanItsLevelShowsItsOwnColour();
    void durationRefusedOutsideOneTo200_data();
    void durationRefusedOutsideOneTo200();
    void durationOfACurveGivenAsSamplesIsItsOwn();
    void colourOfACurveGivenAsSamplesKeepsItsShape();
    void darkColourIsRefusedWithAReason();
    void cancelledOrSameColourIsNoEdit();
    void randomEditsKeepWhatIsShownWhatIsSent();
};

void PulseDraftTest::workedExampleIsSentBackByteForByteAndRenamedByItsNameAlone()
{
    // The worked text is loaded and checked for an exact round trip, a rename that changes only
    // its name, and each field it shows.
    const PulseDraft draft = PulseDraft::fromText(kWorkedPulseText);
    QCOMPARE(draft.text("TOP"), kWorkedPulseText);
    // Renaming changes only the name inside the text; every other byte stays as loaded.
    QCOMPARE(draft.text("TIP"), QByteArray(kWorkedPulseText).replace("TOP.imp", "TIP.imp"));
    QCOMPARE(draft.duration(), 3);
    QCOMPARE(draft.maxLevelText(), QByteArray("146"));
    QCOMPARE(draft.kind(), int(kSquare));
    QCOMPARE(draft.colour(), RGBToColor(255, 128, 0));
    QVERIFY(draft.isAsLoaded());
    // Drawn again as it stands, the square composes the same text.
    PulseDraft redrawn = draft;
    // Choosing the same square again counts as an edit, yet composes the same bytes.
    redrawn.setWaveform(kSquare);
    QVERIFY(!redrawn.isAsLoaded());
    QCOMPARE(redrawn.text("TOP"), kWorkedPulseText);
}

void PulseDraftTest::loadingReplacesEverything_data()
{
    QTest::addColumn<QByteArray>("typeWord");
    QTest::addColumn<int>("kind");
    // Only the exact lower-case word loads as a sinus. Capitalised, unknown or missing type words
    // load as no waveform but are kept as typed.
    QTest::newRow("custom") << QByteArray("custom") << int(kNoWave);
    QTest::newRow("no type line") << QByteArray() << int(kNoWave);
    QTest::newRow("unknown word") << QByteArray("Sinus") << int(kNoWave);
    QTest::newRow("sinus") << QByteArray("sinus") << int(kSinus);
}

void PulseDraftTest::loadingReplacesEverything()
{
    QFETCH(QByteArray, typeWord);
    QFETCH(int, kind);
    const std::vector<ColorValue> samples = OfOneColour(0x3366FF, {10, 40, 100, 70, 20});
    // A pulse named C of 5 samples at level text "9" in one colour, shaped by the five values
    // given.
    const QByteArray text = PulseTextFrom("C", "5", "9", typeWord, samples);
    // Whatever was designed before: a white square of 20 ms.
    PulseDraft draft;
    draft.setColour(0xFFFFFF);
    draft.setWaveform(kSquare, "20");
    // The earlier white square must leave no trace once the text is loaded.
    draft = PulseDraft::fromText(text);
    QCOMPARE(draft.kind(), kind);
    QCOMPARE(draft.typeWord(), typeWord);
    QCOMPARE(draft.samples(), samples);
    // The lamp takes the third sample, the one given 100, the largest value of the shape.
    QCOMPARE(draft.colour(), samples[2]);
    QCOMPARE(draft.text("C"), text);
    // Composed under another name, only the name differs from the text built with D.
    QCOMPARE(draft.text("D"), PulseTextFrom("D", "5", "9", typeWord, samples));
}

void PulseDraftTest::squareDimmerThanItsLevelShowsItsOwnColour()
{
    // A red square whose level lies above its samples' brightness.
    const std::vector<ColorValue> samples(4, RGBToColor(255, 0, 0));
    const QByteArray text = PulseTextFrom("S", "4", "200", "square", samples);
    PulseDraft draft;
    draft.setColour(RGBToColor(0, 0, 255));
    // The lamp shows the samples' own red, not the blue set before loading, even though the level
    // text is above their brightness.
    draft = PulseDraft::fromText(text);
    QCOMPARE(draft.colour(), RGBToColor(255, 0, 0));
    QCOMPARE(draft.text("S"), text);
}

void PulseDraftTest::durationRefusedOutsideOneTo200_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("taken");
    // An empty taken value means the typed duration must be refused; otherwise it is the duration
    // text that must result.
    QTest::newRow("0") << QByteArray("0") << QByteArray();
    QTest::newRow("000") << QByteArray("000") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("250 is 200") << QByteArray("250") << QByteArray("200");
    QTest::newRow("leading zeros stay") << QByteArray("012") << QByteArray("012");
}

void PulseDraftTest::durationRefusedOutsideOneTo200()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, taken);
    PulseDraft draft;
    draft.setColour(RGBToColor(200, 100, 50));
    draft.setWaveform(kSinus);
    const PulseDraft before = draft;
    // Each typed duration is tried both alone and together with a waveform, each from the same
    // sinus draft.
    for (const bool withWaveform : {false, true}) {
        draft = before;
        try {
            if (withWaveform)
                draft.setWaveform(kTriangle, typed);
            else
                draft.setDuration(typed);
            QVERIFY2(!taken.isEmpty(), "refused");
            QCOMPARE(draft.durationText(), taken);
            // One sample per millisecond: "012" gives 12 samples and "250" gives 200.
            QCOMPARE(int(draft.samples().size()), taken.toInt());
        } catch (const PulseEditRefused &refused) {
            QVERIFY(taken.isEmpty());
            QVERIFY2(refused.message().contains(QLatin1String("A pulse lasts 1 to 200 ms")),
                     qPrintable(refused.message()));
            // A refusal must leave the draft exactly as it was.
            QVERIFY(draft == before);
        }
    }
}

void PulseDraftTest::durationOfACurveGivenAsSamplesIsItsOwn()
{
    const QByteArray text = PulseTextFrom(
        "C", "10", "100", "custom", OfOneColour(0xFFFFFF, {0, 50, 100, 50, 0, 0, 50, 100, 50, 0}));
    PulseDraft draft = PulseDraft::fromText(text);
    for (const char *typed : {"6", "12"}) {
        // A curve given as samples has its own length, so any other duration is refused and the
        // text is left unchanged.
        QVERIFY_THROWS_EXCEPTION(PulseEditRefused, draft.setDuration(typed));
        QCOMPARE(draft.text("C"), text);
    }
    // Only the text, not the length: "010" is still 10 samples.
    draft.setDuration("010");
    // The duration line is expected between CRLF line ends; only that line changes.
    QCOMPARE(draft.text("C"), QByteArray(text).replace("\r\n10\r\n", "\r\n010\r\n"));
    // A waveform draws it for any duration.
    draft.setWaveform(kRampUp, "6");
    QCOMPARE(draft.samples().size(), std::size_t(6));
    QCOMPARE(draft.typeWord(), QByteArray("rampup"));
}

void PulseDraftTest::colourOfACurveGivenAsSamplesKeepsItsShape()
{
    const QList<int> shape {0, 25, 50, 100, 75, 25};
    // A curve with no type word, in blue, with the level text "014".
    const QByteArray text =
        PulseTextFrom("C", "6", "014", "", OfOneColour(RGBToColor(0, 0, 200), shape));
    PulseDraft draft = PulseDraft::fromText(text);
    const ColorValue green = RGBToColor(0, 200, 0);
    draft.setColour(green);
    QCOMPARE(draft.colour(), green);
    // Recoloured, the level text follows the new colour, while the empty type word, the lack of a
    // waveform and the shape are all kept.
    QCOMPARE(draft.maxLevelText(), QByteArray("143"));
    QCOMPARE(draft.typeWord(), QByteArray());
    QCOMPARE(draft.kind(), int(kNoWave));
    QCOMPARE(draft.samples(), OfOneColour(green, shape));
    QCOMPARE(draft.text("C"), PulseTextFrom("C", "6", "143", "", OfOneColour(green, shape)));
}

void PulseDraftTest::darkColourIsRefusedWithAReason()
{
    PulseDraft draft;
    draft.setColour(RGBToColor(200, 100, 50));
    draft.setWaveform(kSinus);
    const PulseDraft before = draft;
    try {
        // A sinus needs a level above 0 to draw its steps, so this near-black colour is refused.
        draft.setColour(RGBToColor(0, 0, 6));
        QFAIL("a sinus of level 0 was drawn");
    } catch (const PulseEditRefused &refused) {
        QVERIFY2(refused.message().contains(QLatin1String("level 0")),
                 qPrintable(refused.message()));
    }
    QVERIFY(draft == before);
    // A square has no steps to divide: it takes black.
    draft.setWaveform(kSquare);
    draft.setColour(0);
    // Black is taken for a square: ten black samples, the duration the draft has here.
    QCOMPARE(draft.samples(), std::vector<ColorValue>(10, 0));
}

void PulseDraftTest::cancelledOrSameColourIsNoEdit()
{
    const PulseDraft loaded = PulseDraft::fromText(kWorkedPulseText);
    PulseDraft draft = loaded;
    // Setting the colour the draft already has must leave it equal to the loaded draft, still
    // composing the loaded bytes.
    draft.setColour(loaded.colour());
    QVERIFY(draft == loaded);
    QCOMPARE(draft.text("TOP"), kWorkedPulseText);
}

void PulseDraftTest::randomEditsKeepWhatIsShownWhatIsSent()
{
    const quint32 first = FirstSeed();
    const int runs = RunCount(400);
    // Seeds are consecutive from FirstSeed, so a reported seed reruns on its own.
    for (int run = 0; run < runs; ++run) {
        const quint32 seed = first + quint32(run);
        QRandomGenerator random(seed);
        const QByteArray loaded = AnyPulse(random, AnyName(random)).text;
        std::vector<Edit> edits;
        // This draft only steers the choice of each next edit; problemOf replays the edits from
        // the loaded text.
        PulseDraft draft = PulseDraft::fromText(loaded);
        for (int step = Between(random, 1, 12); step > 0; --step) {
            edits.push_back(anyEdit(random, draft));
            try {
                // Refusals are expected while edits are drawn; problemOf checks what each refusal
                // left behind.
                edits.back().apply(draft);
            } catch (const PulseEditRefused &) {
            }
        }
        if (!problemOf(loaded, edits).isEmpty())
            QFAIL(qPrintable(report(seed, loaded, shortest(loaded, edits))));
    }
}

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(PulseDraftTest)
#include "tst_pulse_draft.moc"
