/*
 * These tests cover the text form of a pulse: composing it with ComposePulseText, reading it with
 * ParsePulseText, and taking its name with PulseNameFromText. Composed texts are checked byte for
 * byte against the worked square and read back over every kind, several names and several
 * durations. Each reading starts from oldReading(), whose values differ from any text's. Cut,
 * reordered and malformed texts therefore show which fields the parser had already overwritten
 * when it threw. ConversionError marks unreadable values. Other LuxoraError refusals are reserved
 * for durations over 200 ms.
 */
#include "core/base/errors.h"
#include "core/pulse/pulse_text.h"
#include "worked_examples.h"

#include <QTest>

namespace {

// The worked square pulse: name TOP, duration 3, max level 146, type square, three orange samples
// 255;128;000.
const QByteArray &kTop = kWorkedPulseText;

// Reads means no exception. ConversionFails means a ConversionError. Refused means any other
// LuxoraError, whose message must mention 200.
enum class Outcome { Reads, ConversionFails, Refused };

// What the window held before the text was read.
PulseReading oldReading()
{
    // Every field holds a value no test text uses: duration 7, level "099", rampup, and all
    // samples at 9. After a failed parse, any field still holding these was never written.
    PulseReading reading;
    reading.durationText = "7";
    reading.duration = 7;
    reading.maxLevelText = "099";
    reading.maxLevel = 99;
    reading.typeName = "rampup";
    reading.waveformKind = kRampUp;
    reading.red.fill(9);
    reading.green.fill(9);
    reading.blue.fill(9);
    return reading;
}

PulseReading withDuration(PulseReading reading, const QByteArray &text, int duration)
{
    // Helpers like this one set one group of fields at a time. Expected partial readings are built
    // in the order the parser writes them.
    reading.durationText = text;
    reading.duration = duration;
    return reading;
}

PulseReading withMaxLevel(PulseReading reading)
{
    reading.maxLevelText = "146";
    reading.maxLevel = 146;
    return reading;
}

PulseReading withType(PulseReading reading, const QByteArray &typeName, int kind)
{
    reading.typeName = typeName;
    reading.waveformKind = kind;
    return reading;
}

PulseReading withSamples(PulseReading reading, int count)
{
    // Writes the worked square's orange into the first count samples. Samples from index count
    // onward keep their old 9.
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        reading.red[i] = 255;
        reading.green[i] = 128;
        reading.blue[i] = 0;
    }
    return reading;
}

// TOP read up to the type (kind 1), with `samples` samples of it read.
PulseReading topUpToSamples(int samples, const QByteArray &durationText = "3", int duration = 3)
{
    // The reading after TOP's duration, level 146 and type square are in, with only the given
    // number of samples written. The duration defaults to the worked 3.
    return withSamples(withType(withMaxLevel(withDuration(oldReading(), durationText, duration)),
                                "square", kSquare),
                       samples);
}

PulseReading topReading()
{
    // The complete reading of the worked text.
    return topUpToSamples(3);
}

QByteArray replacedOnce(QByteArray text, const QByteArray &before, const QByteArray &after)
{
    // Only the first occurrence is replaced. The assertion stops a test from silently building its
    // text from an unchanged kTop.
    const qsizetype at = text.indexOf(before);
    Q_ASSERT(at >= 0);
    return text.replace(at, before.size(), after);
}

QByteArray withSampleLines(const QByteArray &durationText, const QByteArray &lines)
{
    // The first "\r\n3\r\n" in kTop is the duration line, so both the duration and the three
    // sample lines of TOP are swapped out.
    return replacedOnce(replacedOnce(kTop, "\r\n3\r\n", "\r\n" + durationText + "\r\n"),
                        "255;128;000\r\n255;128;000\r\n255;128;000\r\n", lines);
}

std::vector<ColorValue> barColors(int count)
{
    std::vector<ColorValue> colors;
    // A distinct colour per index. Index 9, for example, is red 9, green 246, blue 63, since 9 × 7
    // = 63.
    for (int i = 0; i < count; ++i)
        colors.push_back(RGBToColor(i, 255 - i, (i * 7) % 256));
    return colors;
}

} // namespace

// Registered so QFETCH can carry these types through data rows.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(PulseReading)

class PulseTextTest : public QObject
{
    Q_OBJECT
private slots:
    void squarePulseIsComposedByteForByte();
    void squarePulseIsReadBack();
    void composedTextReadsBackTheSame_data();
    void composedTextReadsBackTheSame();
    void leadingZerosOfTheDurationStayInTheText();
    void unknownTypeWordLeavesTheKind();
    void composingRefusesWhatCannotBeSent_data();
    void composingRefusesWhatCannotBeSent();
    void nameIsLineTwoWithoutItsExtension_data();
    void nameIsLineTwoWithoutItsExtension();
    void badTextFailsClearlyOrReadsCorrectly_data();
    void badTextFailsClearlyOrReadsCorrectly();
};

void PulseTextTest::squarePulseIsComposedByteForByte()
{
    // The bars are not read for a square: the indicator colour is repeated.
    const QByteArray text =
        ComposePulseText("TOP", "3", "146", kSquare, RGBToColor(255, 128, 0), {});
    QCOMPARE(text, kTop);
    // 169 bytes breaks down as 120 fixed + 6 for "square" + 3 for the name + 1 for "3" + 3 × 13
    // bytes per sample line.
    QCOMPARE(text.size(), 169);
}

void PulseTextTest::squarePulseIsReadBack()
{
    PulseReading reading = oldReading();
    ParsePulseText(kTop, reading);
    QCOMPARE(reading.durationText, QByteArray("3"));
    QCOMPARE(reading.duration, 3);
    QCOMPARE(reading.maxLevelText, QByteArray("146"));
    QCOMPARE(reading.maxLevel, 146);
    QCOMPARE(reading.typeName, QByteArray("square"));
    QCOMPARE(reading.waveformKind, int(kSquare));
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(reading.red[i], quint8(255));
        QCOMPARE(reading.green[i], quint8(128));
        QCOMPARE(reading.blue[i], quint8(0));
    }
    // Only the three samples the text carries are written. Index 3 keeps its old 9.
    QCOMPARE(reading.red[3], quint8(9));
    QCOMPARE(PulseNameFromText(kTop), QByteArray("TOP"));
}

void PulseTextTest::composedTextReadsBackTheSame_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("duration");
    // Names with an inner dot and with non-ASCII bytes are included, to check they survive both
    // composing and name extraction.
    const QByteArray names[] = {"TOP", "A.B", "Lumière"};
    for (const QByteArray &name : names) {
        for (int kind = kNoWave; kind <= kRampDown; ++kind) {
            for (int duration : {0, 1, 10, 200})
                QTest::addRow("%s kind %d %d ms", name.constData(), kind, duration)
                    << name << kind << duration;
        }
    }
}

void PulseTextTest::composedTextReadsBackTheSame()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(int, duration);
    const ColorValue indicator = RGBToColor(12, 34, 56);
    const std::vector<ColorValue> bars = barColors(duration);
    const QByteArray durationText = QByteArray::number(duration);
    const QByteArray text = ComposePulseText(name, durationText, "077", kind, indicator, bars);
    QVERIFY(text.endsWith("</wave>\r\n</impulse>"));
    // A pulse with no kind writes an empty type element.
    QCOMPARE(text.contains("<type>\r\n</type>\r\n"), kind == kNoWave);
    // Size rule: 118 fixed bytes with no kind, or 120 plus the type word. Add the name and
    // duration text, and 13 bytes ("RRR;GGG;BBB\r\n") per sample.
    QCOMPARE(text.size(),
             (kind == kNoWave ? 118 : 120 + TypeWord(kind).size()) + name.size()
                 + durationText.size() + 13 * duration);

    PulseReading reading = oldReading();
    ParsePulseText(text, reading);
    QCOMPARE(reading.durationText, durationText);
    QCOMPARE(reading.duration, duration);
    QCOMPARE(reading.maxLevelText, QByteArray("077"));
    QCOMPARE(reading.maxLevel, 77);
    QCOMPARE(reading.typeName, TypeWord(kind));
    // The empty type word of kNoWave maps to no kind, so the old rampup stays.
    QCOMPARE(reading.waveformKind, kind == kNoWave ? int(kRampUp) : kind);
    for (std::size_t i = 0; i < std::size_t(duration); ++i) {
        // A square repeats the indicator colour in every sample. Other kinds send their bars.
        const ColorValue sent = kind == kSquare ? indicator : bars[i];
        QCOMPARE(RGBToColor(reading.red[i], reading.green[i], reading.blue[i]), sent);
    }
    // Nothing past the duration is written.
    QCOMPARE(reading.red[std::size_t(duration)], quint8(9));
    QCOMPARE(PulseNameFromText(text), name);
}

void PulseTextTest::leadingZerosOfTheDurationStayInTheText()
{
    // Leading zeros in the duration text are kept verbatim, while the number read is 10.
    const QByteArray text = ComposePulseText("Z", "010", "146", kSinus, 0, barColors(10));
    QVERIFY(text.contains("<duration>\r\n010\r\n</duration>\r\n"));
    PulseReading reading;
    ParsePulseText(text, reading);
    QCOMPARE(reading.durationText, QByteArray("010"));
    QCOMPARE(reading.duration, 10);
    // Blue 63 is barColors' value at index 9, showing the tenth sample was read.
    QCOMPARE(reading.blue[9], quint8(63));
}

void PulseTextTest::unknownTypeWordLeavesTheKind()
{
    PulseReading reading = oldReading();
    // An unrecognised type word is stored as text. The kind keeps its previous value, and the
    // samples are still read.
    ParsePulseText(replacedOnce(kTop, "square", "custom"), reading);
    QCOMPARE(reading.typeName, QByteArray("custom"));
    QCOMPARE(reading.waveformKind, int(kRampUp));
    QCOMPARE(reading.green[2], quint8(128));
}

void PulseTextTest::composingRefusesWhatCannotBeSent_data()
{
    QTest::addColumn<QByteArray>("durationText");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bars");
    QTest::addColumn<bool>("conversion");
    // The first three rows are refused with a message mentioning ms. The last two cannot be
    // converted: "1O" ends in a letter O, not a zero.
    QTest::newRow("fewer bars than samples") << QByteArray("10") << int(kSinus) << 9 << false;
    QTest::newRow("no bars, no kind") << QByteArray("1") << int(kNoWave) << 0 << false;
    QTest::newRow("over 200 ms") << QByteArray("201") << int(kSquare) << 300 << false;
    QTest::newRow("empty duration") << QByteArray() << int(kSquare) << 0 << true;
    QTest::newRow("not a number") << QByteArray("1O") << int(kSquare) << 10 << true;
}

void PulseTextTest::composingRefusesWhatCannotBeSent()
{
    QFETCH(QByteArray, durationText);
    QFETCH(int, kind);
    QFETCH(int, bars);
    QFETCH(bool, conversion);
    try {
        ComposePulseText("P", durationText, "100", kind, 0, barColors(bars));
        // QFAIL is reached only if composing returned normally.
        QFAIL("no error");
    } catch (const ConversionError &) {
        QVERIFY(conversion);
    } catch (const LuxoraError &error) {
        QVERIFY(!conversion);
        QVERIFY(error.message().contains("ms"));
    }
}

void PulseTextTest::nameIsLineTwoWithoutItsExtension_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("pulse") << kTop << QByteArray("TOP");
    // Only the ".imp" of "A.B.imp" goes; the inner dot stays. A bare trailing dot is kept as part
    // of the name.
    QTest::newRow("dotted") << replacedOnce(kTop, "TOP.imp", "A.B.imp") << QByteArray("A.B");
    QTest::newRow("trailing dot") << replacedOnce(kTop, "TOP.imp", "AB.") << QByteArray("AB.");
    QTest::newRow("no extension") << replacedOnce(kTop, "TOP.imp", "AB") << QByteArray("AB");
    QTest::newRow("empty text") << QByteArray() << QByteArray();
    // Without a <duration> tag, or with the text cut inside the name, no name is returned.
    QTest::newRow("no duration tag") << replacedOnce(kTop, "<duration>", "") << QByteArray();
    // The first 14 bytes are "<impulse>\r\nTOP", with no line end after the name.
    QTest::newRow("cut inside the name") << kTop.left(14) << QByteArray();
}

void PulseTextTest::nameIsLineTwoWithoutItsExtension()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, name);
    QCOMPARE(PulseNameFromText(text), name);
}

void PulseTextTest::badTextFailsClearlyOrReadsCorrectly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<PulseReading>("expected");

    const PulseReading old = oldReading();
    const PulseReading durationRead = withDuration(old, "3", 3);
    const PulseReading maxLevelRead = withMaxLevel(durationRead);
    QTest::newRow("empty text") << QByteArray() << Outcome::ConversionFails << old;

    // Each value counts once its closing tag is in; the samples only with "</wave>".
    const auto endOf = [](const QByteArray &tag) { return kTop.indexOf(tag) + tag.size(); };
    // Every prefix of kTop, from empty up to one byte short, is tried. Only prefixes holding
    // "</wave>" read without error, and the expected fields grow tag by tag.
    for (qsizetype length = 0; length < kTop.size(); ++length) {
        PulseReading expected = old;
        if (length >= endOf("</wave>"))
            expected = topReading();
        else if (length >= endOf("</type>"))
            expected = topUpToSamples(0);
        else if (length >= endOf("</maxlevel>"))
            expected = withType(maxLevelRead, QByteArray(), kRampUp);
        else if (length >= endOf("</duration>"))
            expected = durationRead;
        const Outcome outcome =
            length >= endOf("</wave>") ? Outcome::Reads : Outcome::ConversionFails;
        QTest::addRow("cut at %lld", qint64(length)) << kTop.left(length) << outcome << expected;
    }

    // An opening tag taken as position 0 makes its value start at a fixed offset from byte 1.
    const QByteArray fromByte8 = "e>\r\nTOP.imp\r\n<duration>\r\n3\r\n</duration>\r\n<maxlevel>\r\n"
                                 "146\r\n</maxlevel>\r\n\r\nsquare";
    // The outer impulse tags are not needed to read the values.
    QTest::newRow("no <impulse>") << replacedOnce(kTop, "<impulse>", "") << Outcome::Reads
                                  << topReading();
    QTest::newRow("no </impulse>")
        << replacedOnce(kTop, "</impulse>", "") << Outcome::Reads << topReading();
    // Without either duration tag nothing is written.
    QTest::newRow("no <duration>")
        << replacedOnce(kTop, "<duration>", "") << Outcome::ConversionFails << old;
    QTest::newRow("no </duration>")
        << replacedOnce(kTop, "</duration>", "") << Outcome::ConversionFails << old;
    // A missing max level tag stops the parse after the duration is stored.
    QTest::newRow("no <maxlevel>")
        << replacedOnce(kTop, "<maxlevel>", "") << Outcome::ConversionFails << durationRead;
    QTest::newRow("no </maxlevel>")
        << replacedOnce(kTop, "</maxlevel>", "") << Outcome::ConversionFails << durationRead;
    // With the type's opening tag gone, the type runs from the fixed offset to the line before
    // "</type>" and reads as the bytes in fromByte8. The kind stays rampup.
    QTest::newRow("no <type>") << replacedOnce(kTop, "<type>", "") << Outcome::Reads
                               << withSamples(withType(maxLevelRead, fromByte8, kRampUp), 3);
    QTest::newRow("no </type>") << replacedOnce(kTop, "</type>", "") << Outcome::Reads
                                << withSamples(withType(maxLevelRead, QByteArray(), kRampUp), 3);
    // Missing wave tags fail after the type is stored, with every sample untouched.
    QTest::newRow("no <wave>") << replacedOnce(kTop, "<wave>", "") << Outcome::ConversionFails
                               << topUpToSamples(0);
    QTest::newRow("no </wave>") << replacedOnce(kTop, "</wave>", "") << Outcome::ConversionFails
                                << topUpToSamples(0);

    const QByteArray durationElement = "<duration>\r\n3\r\n</duration>\r\n";
    const QByteArray typeElement = "<type>\r\nsquare\r\n</type>\r\n";
    // Elements are found by their tags, not their order. Moving the duration or the type still
    // gives the full reading.
    QTest::newRow("duration last") << replacedOnce(replacedOnce(kTop, durationElement, ""),
                                                   "</impulse>", durationElement + "</impulse>")
                                   << Outcome::Reads << topReading();
    QTest::newRow("type after wave") << replacedOnce(replacedOnce(kTop, typeElement, ""),
                                                     "</wave>\r\n", "</wave>\r\n" + typeElement)
                                     << Outcome::Reads << topReading();

    QTest::newRow("letter in duration")
        << replacedOnce(kTop, "\r\n3\r\n", "\r\n3a\r\n") << Outcome::ConversionFails << old;
    // A bad max level fails after the duration is stored.
    QTest::newRow("letter in max level")
        << replacedOnce(kTop, "146", "1x6") << Outcome::ConversionFails << durationRead;
    // A digit in the type word makes it an unknown type, not an error.
    QTest::newRow("digit in type") << replacedOnce(kTop, "square", "squ4re") << Outcome::Reads
                                   << withSamples(withType(maxLevelRead, "squ4re", kRampUp), 3);
    // A bad red in sample 1 fails after sample 0 is written. Sample 1 keeps its old 9 in every
    // component.
    PulseReading redFails = topUpToSamples(1);
    QTest::newRow("letter in a red")
        << withSampleLines("3", "255;128;000\r\n2x5;128;000\r\n255;128;000\r\n")
        << Outcome::ConversionFails << redFails;
    PulseReading greenFails = redFails;
    // Components are stored one by one. When sample 1's green fails, its red 255 is already in.
    greenFails.red[1] = 255;
    QTest::newRow("letter in a green")
        << withSampleLines("3", "255;128;000\r\n255;1 8;000\r\n255;128;000\r\n")
        << Outcome::ConversionFails << greenFails;
    PulseReading blueFails = topUpToSamples(2);
    // In sample 2, red and green are stored before the blue "-0x" fails.
    blueFails.red[2] = 255;
    blueFails.green[2] = 128;
    QTest::newRow("letter in a blue")
        << withSampleLines("3", "255;128;000\r\n255;128;000\r\n255;128;-0x\r\n")
        << Outcome::ConversionFails << blueFails;

    // Durations over 200 ms are refused before anything is written, so the old reading stays.
    QTest::newRow("9999 ms") << replacedOnce(kTop, "\r\n3\r\n", "\r\n9999\r\n") << Outcome::Refused
                             << old;
    QTest::newRow("201 ms") << replacedOnce(kTop, "\r\n3\r\n", "\r\n201\r\n") << Outcome::Refused
                            << old;
    // Duration 5 with only three sample lines writes the duration and the three samples, then
    // fails on the missing fourth.
    QTest::newRow("fewer lines than 5 ms") << replacedOnce(kTop, "\r\n3\r\n", "\r\n5\r\n")
                                           << Outcome::ConversionFails << topUpToSamples(3, "5", 5);
    QTest::newRow("0 ms") << withSampleLines("0", "") << Outcome::Reads
                          << topUpToSamples(0, "0", 0);
    // A negative duration reads like zero: no samples are read and no error is raised.
    QTest::newRow("negative duration")
        << withSampleLines("-1", "") << Outcome::Reads << topUpToSamples(0, "-1", -1);
    PulseReading lowBits = topReading();
    // 999 is stored in 8 bits as 999 − 3 × 256 = 231.
    lowBits.red[0] = 231;
    QTest::newRow("component above 255")
        << withSampleLines("3", "999;128;000\r\n255;128;000\r\n255;128;000\r\n") << Outcome::Reads
        << lowBits;
}

void PulseTextTest::badTextFailsClearlyOrReadsCorrectly()
{
    QFETCH(QByteArray, text);
    QFETCH(Outcome, outcome);
    QFETCH(PulseReading, expected);
    PulseReading reading = oldReading();
    Outcome actual = Outcome::Reads;
    try {
        // The parse writes straight into reading. On an exception, the fields already written stay
        // as they are.
        ParsePulseText(text, reading);
    } catch (const ConversionError &) {
        actual = Outcome::ConversionFails;
    } catch (const LuxoraError &error) {
        actual = Outcome::Refused;
        QVERIFY(error.message().contains("200"));
    }
    QCOMPARE(actual, outcome);
    QCOMPARE(reading.durationText, expected.durationText);
    QCOMPARE(reading.duration, expected.duration);
    QCOMPARE(reading.maxLevelText, expected.maxLevelText);
    QCOMPARE(reading.maxLevel, expected.maxLevel);
    QCOMPARE(reading.typeName, expected.typeName);
    QCOMPARE(reading.waveformKind, expected.waveformKind);
    // The whole sample arrays are compared, including indices past the duration that must keep the
    // old 9.
    QVERIFY(reading.red == expected.red);
    QVERIFY(reading.green == expected.green);
    QVERIFY(reading.blue == expected.blue);
}

QTEST_APPLESS_MAIN(PulseTextTest)
#include "tst_pulse_text.moc"
