// What the pulse window sends is what it shows, and only what the operator edited: the real
// window on the in-memory port, its controls found by name, the bytes written as witness.
// Cases the operator met first, then properties over seeded random listings and edit
// sequences; a failure names its seed and the shortest edit list that still shows it.
#include "core/pulse/pulse_text.h"
#include "dialog_answers.h"
#include "luxora_run.h"
#include "random_pulse_texts.h"
#include "ui/flash_lamp.h"
#include "ui/pulse_chart.h"
#include "windows/new_pulse/new_pulse.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <optional>

using namespace random_pulses;

namespace {

// Looks up a child of the design window, of this type and with this object name, through ChildOf;
// every helper below reaches a control by its object name this way.
template<typename Control>
Control *control(const char *name)
{
    return ChildOf<Control>(Form_PulseDesign, name);
}

QComboBox *pulseList()
{
    return control<QComboBox>("ComboBox_FichiersImp");
}

QLineEdit *durationField()
{
    return control<QLineEdit>("Edit_ImpulseDuration");
}

// The colour the flash lamp control reports, which the checks compare against the colour the
// pulse's samples give.
ColorValue lampColour()
{
    return control<FlashLamp>("uELED_FlashColor")->colorValue();
}

// The bars the chart shows: those of its series inside its time axis.
std::vector<ColorValue> barsShown()
{
    // Only points with x from 0 up to but not including the chart's upperX count. With an upperX
    // of 6, the points at x 0 to 5 are kept and any point at 6 or beyond is left out, so points
    // outside the axis never count as shown bars.
    const PulseChart *chart = control<PulseChart>("Chart_Impulse");
    std::vector<ColorValue> bars;
    for (const BarSeries *series : chart->series()) {
        for (const ChartPoint &point : series->points()) {
            if (point.x >= 0 && point.x < chart->upperX())
                bars.push_back(point.color);
        }
    }
    return bars;
}

// Keeps the duration and level both as the bytes of the text and as numbers. A check can then
// catch a field showing "20" where the text says "020", which the numbers alone would hide.
struct PulseValues
{
    QByteArray durationText;
    int duration = 0;
    QByteArray maxLevelText;
    int maxLevel = 0;
    QByteArray typeWord;
    std::vector<ColorValue> samples;
};

// Parses the text with ParsePulseText and builds one colour per millisecond from the first
// reading.duration entries of the red, green and blue arrays. A reading with a duration of 0 gives
// no samples.
PulseValues valuesOf(const QByteArray &text)
{
    PulseReading reading;
    ParsePulseText(text, reading);
    PulseValues values {reading.durationText, reading.duration, reading.maxLevelText,
                        reading.maxLevel,     reading.typeName, {}};
    for (int i = 0; i < reading.duration; ++i)
        values.samples.push_back(RGBToColor(reading.red[i], reading.green[i], reading.blue[i]));
    return values;
}

int kindOfWord(const QByteArray &word)
{
    for (int kind = kSquare; kind <= kRampDown; ++kind) {
        if (TypeWord(kind) == word)
            return kind;
    }
    return kNoWave;
}

// The colour a pulse of these samples shows: its brightest sample's, the later of equally
// bright ones; for a square one at its level when it has one.
ColorValue colourOfSamples(int kind, int maxLevel, const std::vector<ColorValue> &samples)
{
    // The channel arrays start zeroed, so entries past the sample count stay 0 for DrawWavePoints.
    SampleArray red {};
    SampleArray green {};
    SampleArray blue {};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        red[i] = quint8(Red(samples[i]));
        green[i] = quint8(Green(samples[i]));
        blue[i] = quint8(Blue(samples[i]));
    }
    const int count = int(samples.size());
    // The kind's own drawing is tried first. When it finds no colour, the samples are drawn again
    // as kNoWave, so a square with no colour at its level still shows the colour of its samples.
    DrawnWave drawn = DrawWavePoints(kind, count, maxLevel, red, green, blue);
    if (!drawn.colorFound)
        drawn = DrawWavePoints(kNoWave, count, maxLevel, red, green, blue);
    return RGBToColor(drawn.red, drawn.green, drawn.blue);
}

// GenerateWave is given the colour both as channels and as a whole. Only its first duration points
// are kept, so the result has at most duration colours.
std::vector<ColorValue> generated(int kind, int duration, int maxLevel, ColorValue colour)
{
    std::vector<ColorValue> samples;
    for (const ChartPoint &point :
         GenerateWave(kind, duration, maxLevel, Red(colour), Green(colour), Blue(colour), colour)) {
        if (int(samples.size()) < duration)
            samples.push_back(point.color);
    }
    return samples;
}

// The text with its name line for another name.
QByteArray renamed(const QByteArray &text, const QByteArray &name)
{
    // The head is rebuilt from the name the text already carries, so its length marks where the
    // name line ends. For "<impulse>\r\nCU.imp\r\n" followed by the body, renaming to "CV" gives
    // "<impulse>\r\nCV.imp\r\n" and the same body, byte for byte.
    const QByteArray head = "<impulse>\r\n" + PulseNameFromText(text) + ".imp\r\n";
    return "<impulse>\r\n" + name + ".imp\r\n" + text.mid(head.size());
}

// The body of the one upload in what was written; empty when there is none.
QByteArray uploaded(const QByteArray &written)
{
    // Only the first "$<impulse>" is taken. The body runs from after the '$' up to the next '%'.
    // In "$E<impuls/CU.imp>%$<impulse>...%", the erase command does not match, because it reads
    // "<impuls/" and not "<impulse>", so only the upload's body is returned.
    const qsizetype start = written.indexOf("$<impulse>");
    return start < 0 ? QByteArray()
                     : written.mid(start + 1, written.indexOf('%', start) - start - 1);
}

// The "r,g,b" form the failure messages use.
QString colourText(ColorValue colour)
{
    return QStringLiteral("%1,%2,%3").arg(Red(colour)).arg(Green(colour)).arg(Blue(colour));
}

// The operator at the window: answers each modal dialog while it lives. Message boxes are read
// and closed, the colour dialog is given the colour asked for, the name dialog the name.
class Operator
{
public:
    // Polls every 5 ms for the active modal widget. A modal dialog runs its own event loop, and
    // the timer keeps firing inside it, so each dialog opened by a click gets an answer before the
    // click returns.
    Operator()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    // The colour and the choice are stored before the click, because the dialog that the click
    // opens is answered from them.
    void chooseColour(const QColor &colour, bool confirm)
    {
        m_colour = colour;
        m_confirm = confirm;
        QTest::mouseClick(control<FlashLamp>("uELED_FlashColor"), Qt::LeftButton);
    }
    // The name is stored first for the same reason: the name dialog opened by the Rename button
    // reads it.
    void rename(const QString &name)
    {
        m_name = name;
        QTest::mouseClick(control<QToolButton>("SpeedButton_Rename"), Qt::LeftButton);
    }
    // What the window told since last asked, in message boxes or its error report.
    QStringList takeTold(LuxoraRun &run)
    {
        // Gathers message-box texts and the run's reports together, then clears both, so each call
        // returns only what was said since the previous one.
        QStringList told = m_told + run.reports;
        m_told.clear();
        run.reports.clear();
        return told;
    }

private:
    void answer()
    {
        // When no modal widget is open, none of the branches applies and the tick does nothing.
        QWidget *const modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_told << box->text();
            // Each box is recorded and then accepted, so its text reaches takeTold even though the
            // box closes at once.
            box->accept();
        } else if (auto *dialog = qobject_cast<QColorDialog *>(modal)) {
            // The colour is set in the dialog even for a cancel, so a cancelled choice must still
            // change nothing.
            dialog->setCurrentColor(m_colour);
            if (m_confirm)
                dialog->accept();
            else
                dialog->reject();
        } else if (modal != nullptr && modal == Form_NewPulse) {
            // Selecting all first makes the typed name replace whatever name the dialog proposed.
            Form_NewPulse->Edit_Name->selectAll();
            QTest::keyClicks(Form_NewPulse->Edit_Name, m_name);
            QTest::keyClick(Form_NewPulse->Edit_Name, Qt::Key_Return);
        }
    }

    QTimer m_timer;
    // Message-box texts not yet taken by takeTold.
    QStringList m_told;
    QColor m_colour;
    // Whether the colour dialog is accepted (true) or cancelled (false).
    bool m_confirm = true;
    QString m_name;
};

void click(const char *button)
{
    QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
}

void typeDuration(const QByteArray &text, bool enter)
{
    // Select all, then Backspace, empties the field even when the text to type is empty. That is
    // how the "empty" duration cases are made.
    durationField()->selectAll();
    QTest::keyClick(durationField(), Qt::Key_Backspace);
    QTest::keyClicks(durationField(), QString::fromLatin1(text));
    // Without Enter the field only holds the text. The window applies it later, when a waveform,
    // colour, Update or Rename acts on it.
    if (enter)
        QTest::keyClick(durationField(), Qt::Key_Return);
}

// Chooses an entry of the pulse list with the keyboard, as the operator does; the entry chosen
// already is chosen again by way of its neighbour.
void choose(int entry)
{
    // Moves one step at a time with the arrow keys, so the list is never set directly. When the
    // entry is already current, a step to a neighbour comes first: for entry 0 that is Down to 1
    // and then Up back to 0, so the window sees the choice made again.
    QComboBox *list = pulseList();
    if (list->currentIndex() == entry)
        QTest::keyClick(list, entry > 0 ? Qt::Key_Up : Qt::Key_Down);
    while (list->currentIndex() < entry)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > entry)
        QTest::keyClick(list, Qt::Key_Up);
}

// A pulse file in the folder, named after the pulse it holds.
QString pulseFile(const QTemporaryDir &folder, const QByteArray &text)
{
    // The file name comes from the name line of the text. When the file cannot be opened nothing
    // is written, but the path is still returned.
    const QString path =
        folder.filePath(QString::fromLatin1(PulseNameFromText(text)) + QStringLiteral(".imp"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

void trigger(const char *action)
{
    // Actions are found by object name among the design window's children. A missing one stops the
    // whole test run through qFatal.
    auto *found = Form_PulseDesign->findChild<QAction *>(QString::fromLatin1(action));
    if (found == nullptr)
        qFatal("no action %s", action);
    found->trigger();
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file reads as empty, which callers take to mean nothing was saved.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the window differs from the pulse text: what it shows against what it was loaded
// from, or sent. Empty when it shows the text.
QString shownDiffers(const QByteArray &text, bool curveFromItsSamples)
{
    // Checks in a fixed order: the duration field, then the level label, then the chart bars, then
    // the lamp. It returns the first difference only. The field and the label are compared as
    // bytes against the text's own digits.
    const PulseValues values = valuesOf(text);
    if (durationField()->text().toUtf8() != values.durationText)
        return QStringLiteral("the duration field shows %1, the text says %2")
            .arg(durationField()->text(), QString::fromLatin1(values.durationText));
    if (control<QLabel>("Label_ImpulseMaxLevel")->text().toUtf8() != values.maxLevelText)
        return QStringLiteral("the level shown is %1, the text's %2")
            .arg(control<QLabel>("Label_ImpulseMaxLevel")->text(),
                 QString::fromLatin1(values.maxLevelText));
    const std::vector<ColorValue> bars = barsShown();
    // When the counts match but the colours differ, the message says so, telling a wrong colour
    // apart from a wrong length.
    if (bars != values.samples)
        return QStringLiteral("the chart shows %1 bars, the text has %2 samples%3")
            .arg(bars.size())
            .arg(values.samples.size())
            .arg(bars.size() == values.samples.size() ? QStringLiteral(" of other colours")
                                                      : QString());
    if (curveFromItsSamples) {
        // The lamp is expected to show the colour colourOfSamples derives from the text's own type
        // word, level and samples. A "custom" word draws as kNoWave.
        const ColorValue expected =
            colourOfSamples(kindOfWord(values.typeWord), values.maxLevel, values.samples);
        if (lampColour() != expected)
            return QStringLiteral("the lamp shows %1, the pulse's colour is %2")
                .arg(colourText(lampColour()), colourText(expected));
    }
    return {};
}

// --- Random edit sequences ---

// One thing the operator does.
struct Action
{
    // All fields below are drawn for every action, but each kind reads only its own. For example,
    // entry is read by Choose, wave by Waveform, text by Duration and LoadFile.
    enum Kind { Choose, Waveform, Colour, Duration, Update, Rename, SaveLoadUpdate, LoadFile };
    Kind kind = Update;
    int entry = 0;
    int wave = kSquare;
    QColor colour;
    bool confirm = true;
    QByteArray text;
    // Whether Return is pressed after typing the duration.
    bool enter = false;

    // The line the failure report prints for this action.
    QString describe() const
    {
        switch (kind) {
        case Choose:
            return QStringLiteral("choose entry %1").arg(entry);
        case Waveform:
            return QStringLiteral("click %1").arg(QString::fromLatin1(TypeWord(wave)));
        case Colour:
            return QStringLiteral("colour %1,%2,%3 %4")
                .arg(colour.red())
                .arg(colour.green())
                .arg(colour.blue())
                .arg(confirm ? QStringLiteral("confirmed") : QStringLiteral("cancelled"));
        case Duration:
            return QStringLiteral("type duration \"%1\"%2")
                .arg(QString::fromLatin1(text),
                     enter ? QStringLiteral(" and Enter") : QStringLiteral(" without Enter"));
        case Update:
            return QStringLiteral("Update");
        case Rename:
            return QStringLiteral("Rename");
        case SaveLoadUpdate:
            return QStringLiteral("Save Pulse, Load Pulse of that file, Update");
        case LoadFile: {
            const PulseValues values = valuesOf(text);
            return QStringLiteral("Load Pulse of %1 (%2 ms, level \"%3\", type \"%4\")")
                .arg(QString::fromLatin1(PulseNameFromText(text)))
                .arg(values.duration)
                .arg(QString::fromLatin1(values.maxLevelText),
                     QString::fromLatin1(values.typeWord));
        }
        }
        return {};
    }
};

Action anyAction(QRandomGenerator &random, int entries)
{
    // Besides plain values, the list holds zero, an empty text, a leading zero, and durations
    // above 200, so refusals and byte-exact display are exercised.
    static const QList<QByteArray> kDurations = {"0",   "",    "6",   "10",  "3",
                                                 "020", "200", "250", "9999"};
    Action action;
    // With the roll from 0 to 99, the kinds take these ranges: Choose 0–14, Waveform 15–29, Colour
    // 30–44, Duration 45–62, Update 63–84, Rename 85–89, SaveLoadUpdate 90–94, and LoadFile the
    // rest.
    const int roll = Between(random, 0, 99);
    action.kind = roll < 15 ? Action::Choose
        : roll < 30         ? Action::Waveform
        : roll < 45         ? Action::Colour
        : roll < 63         ? Action::Duration
        : roll < 85         ? Action::Update
        : roll < 90         ? Action::Rename
        : roll < 95         ? Action::SaveLoadUpdate
                            : Action::LoadFile;
    action.entry = Between(random, 0, entries - 1);
    action.wave = Between(random, kSquare, kRampDown);
    // When Between of 0 to 5 gives 0, the fixed colour RGBToColor(0, 0, 6) is used instead of a
    // random one.
    const ColorValue colour = Between(random, 0, 5) == 0 ? RGBToColor(0, 0, 6) : AnyColour(random);
    action.colour = QColor(Red(colour), Green(colour), Blue(colour));
    // The colour is cancelled only when Between of 0 to 4 gives 0.
    action.confirm = Between(random, 0, 4) > 0;
    action.enter = Between(random, 0, 1) == 0;
    // Half the time the duration is a listed one, otherwise a number from 1 to 200.
    if (action.kind == Action::Duration)
        action.text = Between(random, 0, 1) == 0 ? OneOf(random, kDurations)
                                                 : QByteArray::number(Between(random, 1, 200));
    if (action.kind == Action::LoadFile)
        action.text = AnyPulse(random, "F" + AnyName(random).left(7)).text;
    return action;
}

// What the program should have done, as the operator knows it.
struct Expectation
{
    // The text the device holds for each list entry. An accepted upload replaces its entry's text,
    // so a later Choose expects the uploaded version.
    QList<QByteArray> texts;
    // The text the design was loaded from, and whether it has been edited since.
    QByteArray loaded;
    bool edited = false;
    // The generator that drew the curve since it was loaded; none for the loaded samples.
    int generator = kNoWave;
    // The duration the window shows, which a typed one must be applied over.
    QString shownDuration;
    // Counts Renames, so each rename gets a fresh name: "rn1", "rn2" and so on.
    int renames = 0;
};

class EditRun
{
public:
    // Each run shows the window, connects a new LuxoraRun and lists the pulses, dropping what that
    // wrote. It needs at least two pulses, because entry 1 is taken as loaded; the random test
    // draws 2 to 4.
    explicit EditRun(const QList<RandomPulse> &pulses)
    {
        Form_PulseDesign->show();
        m_run.connectDevice();
        for (const RandomPulse &pulse : pulses)
            m_expected.texts << pulse.text;
        m_run.list(m_expected.texts);
        m_run.takeWritten();
        // The listing's end chooses the second entry.
        loaded(m_expected.texts.at(1));
    }

    // The first rule the window breaks while the actions are done; empty when none.
    QString problemOf(const std::vector<Action> &actions)
    {
        // The state right after the listing is checked before any action. The loop then stops at
        // the first action that leaves a problem, so later actions run only while everything still
        // holds.
        QString problem = shownDiffers(m_expected.loaded, true);
        for (const Action &action : actions) {
            if (!problem.isEmpty())
                return problem;
            problem = perform(action);
        }
        return problem;
    }

private:
    void loaded(const QByteArray &text)
    {
        // Loading resets the expectation: nothing is edited, no generator has drawn since, and the
        // duration shown is whatever the field holds now.
        m_expected.loaded = text;
        m_expected.edited = false;
        m_expected.generator = kNoWave;
        m_expected.shownDuration = durationField()->text();
    }

    int loadedKind() const { return kindOfWord(valuesOf(m_expected.loaded).typeWord); }

    // A duration typed and not applied was applied by the action. Gives the problem with how.
    QString applyTypedDuration(const QString &typed, const QStringList &told, bool *refused)
    {
        *refused = false;
        // A field that still shows the applied duration means nothing was typed, so there is
        // nothing to apply.
        if (typed == m_expected.shownDuration)
            return {};
        // QString::toInt gives 0 for text that is no number, so an empty text, "0" or any
        // non-numeric text counts as zero, while "020" counts as 20.
        const bool zero = typed.isEmpty() || typed.toInt() == 0;
        if (zero) {
            *refused = true;
            // A zero duration must be refused by a message containing "1 to 200 ms". Any other
            // message, or none, is reported together with everything that was told.
            const bool said = std::any_of(told.begin(), told.end(), [](const QString &text) {
                return text.contains(QStringLiteral("1 to 200 ms"));
            });
            return said ? QString()
                        : QStringLiteral("a duration of \"%1\" was not refused saying a pulse "
                                         "lasts 1 to 200 ms (told: %2)")
                              .arg(typed, told.join(QStringLiteral(" | ")));
        }
        // A non-zero duration that brought any message, such as 250 or 9999, counts as refused,
        // without checking the message's wording.
        if (!told.isEmpty()) {
            *refused = true;
            return {};
        }
        // An accepted duration is an edit. It brings in a generator when the length differs from
        // the loaded one, or when a generator already drew the curve. A 10 ms sine typed as 6 must
        // then be sent as the sine generated for 6 ms. Typed as 10 with no generator, it keeps the
        // loaded samples.
        m_expected.edited = true;
        const int kind = m_expected.generator ? m_expected.generator : loadedKind();
        if (typed.toInt() != valuesOf(m_expected.loaded).duration || m_expected.generator)
            m_expected.generator = kind;
        return {};
    }

    static QString saidOnlyDivisionByZero(const QStringList &told)
    {
        // Only a box whose whole text is "Division by zero" counts, since the list match is exact.
        return told.contains(QStringLiteral("Division by zero"))
            ? QStringLiteral("a box said only \"Division by zero\"")
            : QString();
    }

    // What an upload sent, checked against what the window shows.
    QString checkUpload(const QByteArray &text, const QByteArray &name, bool asLoaded)
    {
        const PulseValues sent = valuesOf(text);
        // Whatever was edited, no upload may fall outside 1 to kMaxPulseDuration milliseconds.
        if (sent.duration < 1 || sent.duration > kMaxPulseDuration)
            return QStringLiteral("a pulse of %1 ms was sent").arg(sent.duration);
        // With no edit since loading, the upload must be the loaded text byte for byte, with only
        // the name line changed to the name sent under.
        if (asLoaded && text != renamed(m_expected.loaded, name))
            return QStringLiteral("with no edit, the bytes sent are not the pulse as loaded");
        const bool fromSamples = m_expected.generator == kNoWave;
        // The lamp is the colour of the samples sent, whoever made them.
        if (const QString differs = shownDiffers(text, true); !differs.isEmpty())
            return QStringLiteral("what is sent is not what is shown: ") + differs;
        // The type word must be the generator's when one drew the curve, and otherwise the word
        // the loaded text carried, even an unknown one.
        const QByteArray word = m_expected.generator ? TypeWord(m_expected.generator)
                                                     : valuesOf(m_expected.loaded).typeWord;
        if (sent.typeWord != word)
            return QStringLiteral("the type word sent is \"%1\", not \"%2\"")
                .arg(QString::fromLatin1(sent.typeWord), QString::fromLatin1(word));
        // A waveform is drawn in the pulse colour, at that colour's level.
        const ColorValue colour = Form_PulseDesign->draft().pulseColour();
        // Only for a generated curve: the level must be the luminance of the pulse colour, and the
        // samples must be exactly what generated draws from that colour at that level.
        if (!fromSamples
            && (sent.maxLevel != Luminance(Red(colour), Green(colour), Blue(colour))
                || sent.samples
                    != generated(m_expected.generator, sent.duration, sent.maxLevel, colour)))
            return QStringLiteral("the samples sent are not the %1 the pulse colour draws")
                .arg(QString::fromLatin1(word));
        return {};
    }

    QString perform(const Action &action)
    {
        // The field is read before acting, because a duration typed without Enter is only applied
        // by the action that follows it.
        const QString typed = durationField()->text();
        if (const QString problem = act(action, typed); !problem.isEmpty())
            return problem;
        // Only uploads and choices write to the device, and they were read.
        const QByteArray written = m_run.takeWritten();
        if (!written.isEmpty() && written != "$G%")
            return QStringLiteral("an edit wrote to the device: ") + QString::fromLatin1(written);
        return {};
    }

    QString act(const Action &action, const QString &typed)
    {
        switch (action.kind) {
        case Action::Choose:
            choose(action.entry);
            // A choice's writes and messages are dropped before the new entry becomes the
            // expectation.
            m_run.takeWritten();
            m_operator.takeTold(m_run);
            loaded(m_expected.texts.at(action.entry));
            // The chosen entry's current text, which may be an earlier upload, must be what the
            // window shows.
            return shownDiffers(m_expected.loaded, true);
        case Action::Waveform: {
            // The list is indexed by the wave value itself, with an empty name at position 0, and
            // the name picked is appended to "SpeedButton_" to find the button.
            click(
                QByteArray("SpeedButton_")
                    .append(
                        QByteArrayList {"", "Square", "Sinus", "Triangle", "RampUp", "RampDown"}.at(
                            action.wave))
                    .constData());
            const QStringList told = m_operator.takeTold(m_run);
            bool refused = false;
            const QString problem = applyTypedDuration(typed, told, &refused);
            if (!problem.isEmpty())
                return problem;
            // The waveform takes effect only when no duration was refused and no message appeared.
            if (!refused && told.isEmpty()) {
                m_expected.edited = true;
                m_expected.generator = action.wave;
            }
            // The shown duration is taken afresh whether or not the click was taken, because the
            // field may have been reset.
            m_expected.shownDuration = durationField()->text();
            return saidOnlyDivisionByZero(told);
        }
        case Action::Colour: {
            // Lamp, pulse colour and level are recorded before the dialog, so a colour that is not
            // taken can be checked to change none of them.
            const ColorValue before = lampColour();
            const ColorValue pulseBefore = Form_PulseDesign->draft().pulseColour();
            const QByteArray levelBefore =
                control<QLabel>("Label_ImpulseMaxLevel")->text().toUtf8();
            m_operator.chooseColour(action.colour, action.confirm);
            const QStringList told = m_operator.takeTold(m_run);
            const bool unchanged = lampColour() == before
                && control<QLabel>("Label_ImpulseMaxLevel")->text().toUtf8() == levelBefore;
            if (!action.confirm) {
                // Cancel is no edit: nothing changes, not even what was typed.
                if (!unchanged || durationField()->text() != typed)
                    return QStringLiteral("a cancelled colour changed the pulse");
                return saidOnlyDivisionByZero(told);
            }
            // A duration typed is drawn with the colour.
            bool refused = false;
            if (const QString problem = applyTypedDuration(typed, told, &refused);
                !problem.isEmpty())
                return problem;
            // When nothing was typed, a colour must leave the duration field as it was.
            if (typed == m_expected.shownDuration && durationField()->text() != typed)
                return QStringLiteral("a colour changed the duration");
            m_expected.shownDuration = durationField()->text();
            const ColorValue chosen =
                RGBToColor(action.colour.red(), action.colour.green(), action.colour.blue());
            // A colour counts as not taken when the duration was refused, when it equals the pulse
            // colour already set, or when any message appeared. In each of these cases the lamp
            // and level must not move.
            if (refused || chosen == pulseBefore || !told.isEmpty()) {
                if (!unchanged)
                    return QStringLiteral("a colour not taken changed the lamp or the level");
                return saidOnlyDivisionByZero(told);
            }
            m_expected.edited = true;
            // A colour taken on loaded samples brings in the loaded type word's generator. For a
            // "custom" or unknown word loadedKind gives kNoWave, so the samples are still checked
            // as samples, in the new colour.
            if (m_expected.generator == kNoWave)
                m_expected.generator = loadedKind();
            return {};
        }
        case Action::Duration: {
            // Without Enter the typed text is left pending for whatever action comes next.
            typeDuration(action.text, false);
            if (!action.enter)
                return {};
            // The text is read back from the field, because the field may hold something other
            // than the text typed.
            const QString entered = durationField()->text();
            QTest::keyClick(durationField(), Qt::Key_Return);
            const QStringList told = m_operator.takeTold(m_run);
            bool refused = false;
            const QString problem = applyTypedDuration(entered, told, &refused);
            // The shown duration is refreshed before the problem is returned, so later actions
            // start from what the field now holds.
            m_expected.shownDuration = durationField()->text();
            if (!problem.isEmpty())
                return problem;
            return saidOnlyDivisionByZero(told);
        }
        case Action::Update:
        case Action::Rename: {
            const bool rename = action.kind == Action::Rename;
            // The entry and its name are read before the click, because a rename changes the
            // list's text.
            const int entry = pulseList()->currentIndex();
            const QByteArray oldName = pulseList()->currentText().toUtf8();
            const QByteArray name =
                rename ? "rn" + QByteArray::number(++m_expected.renames) : oldName;
            if (rename)
                m_operator.rename(QString::fromLatin1(name));
            else
                click("SpeedButton_Send");
            // The writes are taken before the messages, and both before the typed duration is
            // judged, since a refusal must still show up as nothing sent.
            const QByteArray written = m_run.takeWritten();
            const QStringList told = m_operator.takeTold(m_run);
            bool refused = false;
            if (const QString problem = applyTypedDuration(typed, told, &refused);
                !problem.isEmpty())
                return problem;
            m_expected.shownDuration = durationField()->text();
            const QByteArray text = uploaded(written);
            // An upload with no "$<impulse>" body is acceptable only when the window said
            // something; a message saying only "Division by zero" is still a problem.
            if (text.isEmpty()) {
                if (told.isEmpty())
                    return QStringLiteral("nothing was sent, and nothing said why");
                return saidOnlyDivisionByZero(told);
            }
            if (refused)
                return QStringLiteral("a refused duration was sent");
            // A rename must first write an erase of the old file name, in exactly this form,
            // before its upload.
            if (rename && !written.startsWith("$E<impuls/" + oldName + ".imp>%"))
                return QStringLiteral("Rename did not erase the old name first");
            if (const QString problem = checkUpload(text, name, !m_expected.edited);
                !problem.isEmpty())
                return problem;
            // The device now holds the sent text for this entry. The upload is answered before the
            // next action.
            m_expected.texts[entry] = text;
            m_run.answerUpload();
            return {};
        }
        case Action::SaveLoadUpdate: {
            // The file is named after the current entry and removed first, so an empty read
            // afterwards means this save wrote nothing.
            const QString path = m_folder.filePath(pulseList()->currentText() + ".imp");
            QFile::remove(path);
            {
                // The same path is given twice: one answer for the save dialog and one for the
                // load dialog. The answers end with this block, before Update.
                FileDialogAnswers answers({path, path});
                trigger("Action_SavePulse");
                const QStringList told = m_operator.takeTold(m_run);
                bool refused = false;
                if (const QString problem = applyTypedDuration(typed, told, &refused);
                    !problem.isEmpty())
                    return problem;
                const QByteArray saved = fileContents(path);
                // An empty file is no problem when the window gave a reason, and the action ends
                // there.
                if (saved.isEmpty())
                    return told.isEmpty() ? QStringLiteral("nothing saved, and nothing said why")
                                          : QString();
                trigger("Action_LoadPulse");
                // A file the window could not take back leaves the design as it was, which
                // is what was saved.
                if (m_operator.takeTold(m_run).isEmpty()) {
                    loaded(saved);
                    if (const QString differs = shownDiffers(saved, true); !differs.isEmpty())
                        return QStringLiteral("the saved file is not shown as saved: ") + differs;
                }
            }
            // Read again after the block, because Update must send exactly the bytes on disk.
            const QByteArray saved = fileContents(path);
            click("SpeedButton_Send");
            const QByteArray text = uploaded(m_run.takeWritten());
            m_operator.takeTold(m_run);
            if (text != saved)
                return QStringLiteral("Update after Save and Load did not send the saved text");
            // The device's text is recorded under the entry current after the load.
            m_expected.texts[pulseList()->currentIndex()] = text;
            m_run.answerUpload();
            return {};
        }
        case Action::LoadFile: {
            // The file is written under the name carried by its own text, so the pulse's name is
            // the file's name.
            const QString path = pulseFile(m_folder, action.text);
            FileDialogAnswers answers({path});
            trigger("Action_LoadPulse");
            // A file the window turned down with a message leaves the expectation untouched.
            if (!m_operator.takeTold(m_run).isEmpty())
                return {};
            loaded(action.text);
            return shownDiffers(action.text, true);
        }
        }
        return {};
    }

    LuxoraRun m_run;
    Operator m_operator;
    QTemporaryDir m_folder;
    Expectation m_expected;
};

// The actions without those that the problem does not need, one taken out at a time.
std::vector<Action> shortest(const QList<RandomPulse> &pulses, std::vector<Action> actions)
{
    // Works from the last action to the first. Each action is taken out in turn, and the rest is
    // replayed in a fresh EditRun; the removal is kept if any problem still appears. With four
    // actions of which only the second matters, the fourth, third and first are dropped and the
    // second stays.
    for (std::size_t i = actions.size(); i-- > 0;) {
        std::vector<Action> fewer = actions;
        fewer.erase(fewer.begin() + qsizetype(i));
        if (!EditRun(pulses).problemOf(fewer).isEmpty())
            actions = std::move(fewer);
    }
    return actions;
}

// The shortened list is replayed once more to print the problem it now shows, which may word
// itself differently from the first failure.
QString report(quint32 seed, const QList<RandomPulse> &pulses, const std::vector<Action> &actions)
{
    QStringList lines {
        QStringLiteral("seed %1: %2").arg(seed).arg(EditRun(pulses).problemOf(actions))};
    for (int i = 0; i < pulses.size(); ++i) {
        const PulseValues values = valuesOf(pulses[i].text);
        lines << QStringLiteral("  entry %1: %2, %3 ms (\"%4\"), level \"%5\", type \"%6\"")
                     .arg(i)
                     .arg(QString::fromLatin1(pulses[i].name))
                     .arg(values.duration)
                     .arg(QString::fromLatin1(values.durationText),
                          QString::fromLatin1(values.maxLevelText),
                          QString::fromLatin1(values.typeWord));
    }
    // Matches the EditRun constructor, which takes entry 1 as loaded after the listing.
    lines << QStringLiteral("  listed; entry 1 chosen");
    for (const Action &action : actions)
        lines << QStringLiteral("  then ") + action.describe();
    return lines.join(QLatin1Char('\n'));
}

// --- The cases met first ---

const ColorValue kRed = RGBToColor(255, 0, 0);
// The colour the sine pulses in the fixed cases are generated in.
const ColorValue kExample = RGBToColor(200, 100, 50);

// Builds the text a generator would send: the level is the colour's luminance, written with
// Digits3, and the samples are those that generated draws at that level.
QByteArray generatorText(const QByteArray &name, int kind, int duration, ColorValue colour)
{
    const int level = Luminance(Red(colour), Green(colour), Blue(colour));
    return PulseTextFrom(name, QByteArray::number(duration), Digits3(level), TypeWord(kind),
                         generated(kind, duration, level, colour));
}

// A 5 ms white square named "SQ", listed first in most cases so that later choices move away from
// it.
const QByteArray kSquare5 = generatorText("SQ", kSquare, 5, RGBToColor(255, 255, 255));
// Six values for a six-millisecond curve, brightest at the third and dimmest at both ends; the
// colour test relies on that shape.
const QList<int> kShape {10, 40, 100, 70, 40, 10};

QByteArray customText(const QByteArray &name, const QByteArray &word)
{
    // A six-sample pulse with level text "130" and whatever type word is given, so the same curve
    // can be listed as custom, with no word, or with an unknown one.
    return PulseTextFrom(name, "6", "130", word, OfOneColour(RGBToColor(10, 200, 30), kShape));
}

// The window shown and a device that listed these pulses; the listing's end chose the second.
struct Listed
{
    // Unlike EditRun, it keeps no expectation; each case checks the window and the writes itself.
    explicit Listed(const QList<QByteArray> &texts)
    {
        Form_PulseDesign->show();
        run.connectDevice();
        run.list(texts);
        run.takeWritten();
    }
    // Chooses an entry; the GPS status request it writes is left out.
    void choose(int entry)
    {
        ::choose(entry);
        // Drops what the choice wrote, so the next takeWritten sees only the action under test.
        run.takeWritten();
    }
    // The listing and device for the case.
    LuxoraRun run;
    // Answers the case's dialogs for as long as the Listed object lives.
    Operator person;
};

} // namespace

class PulseWhatIsSentTest : public QObject
{
    Q_OBJECT
private slots:
    void pulseWithoutAWaveformChosenAfterASquareIsSentAsListed_data();
    void pulseWithoutAWaveformChosenAfterASquareIsSentAsListed();
    void squareDimmerThanItsLevelShowsAndSendsItsOwnColour();
    void loadPulseOfACustomFileWhileASquareIsChosenSendsTheFile();
    void durationTypedWithoutEnterIsDrawnBeforeUpdate();
    void colourOfAPulseWithoutAWaveformColoursItsCurve();
    void durationZeroIsRefusedSayingAPulseLasts1To200Ms_data();
    void durationZeroIsRefusedSayingAPulseLasts1To200Ms();
    void randomEditsSendWhatTheWindowShows();
};

// Three ways for the second pulse to carry no generator: "custom", an empty word, and a word that
// matches no generator byte for byte.
void PulseWhatIsSentTest::pulseWithoutAWaveformChosenAfterASquareIsSentAsListed_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("custom") << QByteArray("custom");
    QTest::newRow("no type word") << QByteArray();
    QTest::newRow("an unknown word") << QByteArray("Sinus");
}

void PulseWhatIsSentTest::pulseWithoutAWaveformChosenAfterASquareIsSentAsListed()
{
    QFETCH(QByteArray, word);
    const QByteArray custom = customText("CU", word);
    Listed listed({kSquare5, custom});
    // Choosing the square and then the custom pulse must leave no square state behind.
    listed.choose(0);
    listed.choose(1);
    QCOMPARE(shownDiffers(custom, true), QString());
    click("SpeedButton_Send");
    // An unedited pulse goes out exactly as listed, between "$" and "%".
    QCOMPARE(listed.run.takeWritten(), "$" + custom + "%");
    listed.run.answerUpload();

    // Rename changes the name and nothing else.
    listed.choose(0);
    listed.choose(1);
    listed.person.rename(QStringLiteral("CV"));
    // The erase of "CU" comes first, then the same text under the new name, with no message in
    // between.
    QCOMPARE(listed.run.takeWritten(), "$E<impuls/CU.imp>%$" + renamed(custom, "CV") + "%");
    QCOMPARE(listed.person.takeTold(listed.run), QStringList());
}

void PulseWhatIsSentTest::squareDimmerThanItsLevelShowsAndSendsItsOwnColour()
{
    // A red square whose level lies above its samples' brightness (54).
    const QByteArray dim = PulseTextFrom("DIM", "4", "200", "square", {kRed, kRed, kRed, kRed});
    Listed listed({generatorText("SINE", kSinus, 10, kExample), dim});
    // Update of a shortened sine, then the square, then back.
    listed.choose(0);
    // Enter applies 6 ms to the sine before Update, so the device then holds a shortened sine.
    typeDuration("6", true);
    click("SpeedButton_Send");
    const QByteArray shortened = uploaded(listed.run.takeWritten());
    QCOMPARE(valuesOf(shortened).duration, 6);
    listed.run.answerUpload();
    listed.choose(1);
    // The lamp shows the square's samples' own red, not a colour tied to its level of 200.
    QCOMPARE(lampColour(), kRed);
    click("SpeedButton_Send");
    QCOMPARE(listed.run.takeWritten(), "$" + dim + "%");
    listed.run.answerUpload();
    listed.choose(0);
    click("SpeedButton_Send");
    // Coming back to entry 0 must send the shortened sine the device was last given, not the one
    // first listed.
    QCOMPARE(listed.run.takeWritten(), "$" + shortened + "%");
    QCOMPARE(listed.person.takeTold(listed.run), QStringList());
}

void PulseWhatIsSentTest::loadPulseOfACustomFileWhileASquareIsChosenSendsTheFile()
{
    Listed listed({kSquare5, generatorText("SINE", kSinus, 10, kExample)});
    // Loading happens while the square is chosen, so no square state may leak into the loaded
    // file.
    listed.choose(0);
    QTemporaryDir folder;
    const QByteArray file = customText("FILE", "custom");
    {
        FileDialogAnswers answers({pulseFile(folder, file)});
        trigger("Action_LoadPulse");
    }
    QCOMPARE(shownDiffers(file, true), QString());
    // Loading alone writes nothing to the device.
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    click("SpeedButton_Send");
    // The file's content goes out under the name of the current entry, "SQ".
    QCOMPARE(listed.run.takeWritten(), "$" + renamed(file, "SQ") + "%");
}

void PulseWhatIsSentTest::durationTypedWithoutEnterIsDrawnBeforeUpdate()
{
    // No choice is made: the listing leaves entry 1, the sine, current.
    Listed listed({kSquare5, generatorText("SINE", kSinus, 10, kExample)});
    typeDuration("6", false);
    click("SpeedButton_Send");
    const PulseValues sent = valuesOf(uploaded(listed.run.takeWritten()));
    QCOMPARE(sent.duration, 6);
    QCOMPARE(sent.typeWord, QByteArray("sinus"));
    // The whole sinus for 6 ms, not the rising half of the one for 10, and shown so.
    QCOMPARE(sent.samples, generated(kSinus, 6, 118, kExample));
    QCOMPARE(barsShown(), sent.samples);
    QCOMPARE(durationField()->text(), QStringLiteral("6"));
}

void PulseWhatIsSentTest::colourOfAPulseWithoutAWaveformColoursItsCurve()
{
    const QByteArray custom = customText("CU", "custom");
    Listed listed({kSquare5, custom});
    const ColorValue blue = RGBToColor(0, 0, 255);
    listed.person.chooseColour(QColor(0, 0, 255), true);
    QCOMPARE(lampColour(), blue);
    click("SpeedButton_Send");
    const QByteArray text = uploaded(listed.run.takeWritten());
    const PulseValues sent = valuesOf(text);
    QCOMPARE(sent.typeWord, QByteArray("custom"));
    // The level text is three digits, zero-padded; pure blue gives "018".
    QCOMPARE(sent.maxLevelText, QByteArray("018"));
    QCOMPARE(sent.duration, 6);
    // The curve keeps its shape in the new colour: brightest where it was, dark where it was.
    QCOMPARE(sent.samples[2], blue);
    // The shape must survive recolouring: the first sample dimmer than the second, and the fourth
    // dimmer than the brightest third.
    QVERIFY(Blue(sent.samples[0]) < Blue(sent.samples[1]));
    QVERIFY(Blue(sent.samples[3]) < Blue(sent.samples[2]));
    QCOMPARE(shownDiffers(text, true), QString());
}

void PulseWhatIsSentTest::durationZeroIsRefusedSayingAPulseLasts1To200Ms_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("then");
    // Each row types zero or nothing and then applies it in a different way: Enter, a waveform
    // button, or Update.
    QTest::newRow("0, Enter") << QByteArray("0") << QByteArray("enter");
    QTest::newRow("0, a waveform") << QByteArray("0") << QByteArray("SpeedButton_Triangle");
    QTest::newRow("0, Update") << QByteArray("0") << QByteArray("SpeedButton_Send");
    QTest::newRow("empty, a waveform") << QByteArray() << QByteArray("SpeedButton_Square");
    QTest::newRow("empty, Update") << QByteArray() << QByteArray("SpeedButton_Send");
}

void PulseWhatIsSentTest::durationZeroIsRefusedSayingAPulseLasts1To200Ms()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, then);
    const QByteArray sine = generatorText("SINE", kSinus, 10, kExample);
    Listed listed({kSquare5, sine});
    typeDuration(typed, then == "enter");
    // For the non-Enter rows, the object name in then is the button clicked to apply the typed
    // text.
    if (then != "enter")
        click(then.constData());
    const QStringList told = listed.person.takeTold(listed.run);
    // Exactly one message, so a refusal that also adds "Division by zero" or a second box fails.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("A pulse lasts 1 to 200 ms")),
             qPrintable(told.first()));
    // A refused duration writes nothing, not even a partial upload.
    QCOMPARE(listed.run.takeWritten(), QByteArray());
    // The pulse is as it was, and shown so; Update sends it as listed.
    QCOMPARE(shownDiffers(sine, true), QString());
    click("SpeedButton_Send");
    QCOMPARE(listed.run.takeWritten(), "$" + sine + "%");
}

void PulseWhatIsSentTest::randomEditsSendWhatTheWindowShows()
{
    // Seeds run consecutively from FirstSeed, so a reported seed replays its run alone when it is
    // given as the first seed.
    const quint32 first = FirstSeed();
    const int runs = RunCount(60);
    for (int run = 0; run < runs; ++run) {
        const quint32 seed = first + quint32(run);
        QRandomGenerator random(seed);
        // Pulses are drawn before the action count and the actions, so one seed always rebuilds
        // the same listing and the same edits.
        const QList<RandomPulse> pulses = AnyPulses(random, Between(random, 2, 4));
        std::vector<Action> actions;
        for (int step = Between(random, 1, 10); step > 0; --step)
            actions.push_back(anyAction(random, int(pulses.size())));
        // A failure replays the actions in fresh EditRuns to shorten them, then reports the seed
        // with the shortened list.
        if (!EditRun(pulses).problemOf(actions).isEmpty())
            QFAIL(qPrintable(report(seed, pulses, shortest(pulses, actions))));
    }
}

// Runs every private slot of the test class as a Qt test.
QTEST_MAIN(PulseWhatIsSentTest)
#include "tst_pulse_what_is_sent.moc"
