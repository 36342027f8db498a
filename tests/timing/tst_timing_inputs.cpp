// What the timing reads: UTC times, light curves, the pulse's light, the sequence, and the
// light an exposure collects.
#include "core/base/errors.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "core/timing/exposure_model.h"
#include "core/timing/flash_sequence.h"
#include "core/timing/light_curve.h"
#include "core/timing/pulse_light.h"
#include "core/timing/utc_time.h"

#include <QTest>

namespace {

// Builds pulse text in the tagged, CRLF-separated layout the pulse reader takes: the duration goes
// in its own tag and the sample line is written once per millisecond, so squarePulse("TOP", 3,
// "255;128;000") holds three identical wave lines. The maximum level is fixed at 255 and the type
// at square.
QByteArray squarePulse(const QByteArray &name, int duration, const QByteArray &sample)
{
    QByteArray text = "<impulse>\r\n" + name + ".imp\r\n<duration>\r\n"
        + QByteArray::number(duration) + "\r\n</duration>\r\n<maxlevel>\r\n255\r\n</maxlevel>\r\n"
        + "<type>\r\nsquare\r\n</type>\r\n<wave>\r\n";
    for (int i = 0; i < duration; ++i)
        text += sample + "\r\n";
    return text + "</wave>\r\n</impulse>";
}

// Only the pulse name, period and repeat vary between rows; the event name, start date and start
// time are fixed. The values stay raw text so that malformed values such as "1:0" or "00" reach
// the parser unchanged.
QByteArray sequenceText(const QByteArray &pulse, const QByteArray &period, const QByteArray &repeat)
{
    return ComposeEventText("SEQ", QDate(2026, 3, 20), QTime(21, 0, 0), pulse, period, repeat);
}

} // namespace

// QtTest runs each slot as a test. A slot ending in _data fills rows that QFETCH reads in the slot
// of the same name, which then runs once per row.
class TimingInputsTest : public QObject
{
    Q_OBJECT
private slots:
    void utcTimesAreRead_data();
    void utcTimesAreRead();
    void utcTextHasMicroseconds();
    void curveColumnsAreFound_data();
    void curveColumnsAreFound();
    void curveProblemsNameTheLine_data();
    void curveProblemsNameTheLine();
    void emptyCellsLeaveTheirFrameOut();
    void timesOfDayTakeTheDateAndCrossMidnight();
    void utf16WithItsMarkIsRead();
    void pulseLightIsTheSamplesLuminance();
    void exposureCollectsTheLightItOverlaps_data();
    void exposureCollectsTheLightItOverlaps();
    void sequenceMustFireItsPulse_data();
    void sequenceMustFireItsPulse();
};

// The seconds are floored and the fraction always lies in [0, 1), so "-1.25" reads as -2 plus
// 0.75. A time without a zone is taken as UTC (noon + 1), an offset is subtracted (14:00+02:00
// gives noon), and a comma works as the decimal mark.
void TimingInputsTest::utcTimesAreRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<double>("fraction");
    const qint64 noon = 1774008000; // 2026-03-20T12:00:00Z
    QTest::newRow("ISO, Z, microseconds")
        << "2026-03-20T12:00:00.123456Z" << true << noon << 0.123456;
    QTest::newRow("ISO, space, no zone") << "2026-03-20 12:00:01" << true << noon + 1 << 0.0;
    QTest::newRow("ISO, offset") << "2026-03-20T14:00:00.5+02:00" << true << noon << 0.5;
    QTest::newRow("ISO, comma") << "2026-03-20T12:00:00,25Z" << true << noon << 0.25;
    QTest::newRow("seconds") << "1774008000.000250" << true << noon << 0.00025;
    QTest::newRow("negative seconds") << "-1.25" << true << qint64(-2) << 0.75;
    // A time of day alone is refused, since it names no day.
    QTest::newRow("no date") << "12:00:00" << false << qint64(0) << 0.0;
    QTest::newRow("bad month") << "2026-13-20T12:00:00Z" << false << qint64(0) << 0.0;
    QTest::newRow("words") << "noon" << false << qint64(0) << 0.0;
}

// Presence is compared first and the other columns are read only for rows that should parse. The
// fraction is compared within 1e-9 because values such as 0.00025 have no exact double.
void TimingInputsTest::utcTimesAreRead()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<UtcTime> time = ParseUtcTime(text);
    QCOMPARE(bool(time), valid);
    if (!valid)
        return;
    QFETCH(qint64, seconds);
    QFETCH(double, fraction);
    QCOMPARE(time->seconds, seconds);
    QVERIFY(std::abs(time->fraction - fraction) < 1e-9);
}

// UtcText rounds to the nearest microsecond. Here 0.0000015 s prints as .000002, and 0.9999996 s
// carries into the next whole second instead of printing seven digits. UtcTime::at takes a
// negative fraction and moves it into the previous second: -0.25 becomes .750000 one second
// earlier.
void TimingInputsTest::utcTextHasMicroseconds()
{
    QCOMPARE(UtcText(UtcTime {1774008000, 0.0000015}),
             QStringLiteral("2026-03-20T12:00:00.000002Z"));
    QCOMPARE(UtcText(UtcTime {1774008000, 0.9999996}),
             QStringLiteral("2026-03-20T12:00:01.000000Z"));
    QCOMPARE(UtcText(UtcTime::at(1774008000, -0.25)),
             QStringLiteral("2026-03-20T11:59:59.750000Z"));
}

// The chosen list holds the signal, frame and time column names in that order; an empty name lets
// the reader pick. The timed column says whether camera times are expected, which in these rows
// happens only when a time column is named.
void TimingInputsTest::curveColumnsAreFound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("chosen"); // signal, frame, time as asked
    QTest::addColumn<QString>("signalColumn");
    QTest::addColumn<QList<double>>("signal");
    QTest::addColumn<QList<qint64>>("frames");
    QTest::addColumn<bool>("timed");
    const QStringList defaults {QString(), QString(), QString()};
    // Note is text, so the last numeric column, Signal, is taken. FrameNo is not named, so the
    // frames are the row indexes counted from 0, not the file's 1 and 2.
    QTest::newRow("CSV, last numeric column, row order")
        << QByteArray("# exported\nFrameNo,Time,Signal,Note\n1,a,10.5,x\n2,b,11,y\n") << defaults
        << "Signal" << QList<double> {10.5, 11} << QList<qint64> {0, 1} << false;
    // The flux by its name, not the sky beside it.
    QTest::newRow("TSV with comments and blank lines")
        << QByteArray("#a\n\nframe\tflux\tsky\r\n5\t1\t2\r\n# b\n6\t3\t4\r\n") << defaults << "flux"
        << QList<double> {1, 3} << QList<qint64> {0, 1} << false;
    // Lines before the header need no # to be passed over. The named FrameNo column gives frames 7
    // and 8, and with no time column named the bracketed times are not read.
    QTest::newRow("preamble without #, Tangra-like names")
        << QByteArray(
               "Tangra export\nObject: flash\n\nFrameNo,Time (UT),Signal (1),Background (1)\n"
               "7,[20:59:58.000],100,5\n8,[20:59:58.040],120,6\n")
        << QStringList {QString(), "FrameNo", QString()} << "Signal (1)" << QList<double> {100, 120}
        << QList<qint64> {7, 8} << false;
    // With semicolons as separators a comma is a decimal mark, so 1234,5 reads as 1234.5. Flux is
    // picked by name over Centroid X and Bkg.
    QTest::newRow("European: semicolons and decimal commas")
        << QByteArray("Frame;Centroid X;Flux;Bkg\n1;10,5;1234,5;7,25\n2;10,6;1300,25;7,5\n")
        << QStringList {QString(), "Frame", QString()} << "Flux" << QList<double> {1234.5, 1300.25}
        << QList<qint64> {1, 2} << false;
    // Bare CR ends each line. The target column is chosen over the comparison column beside it,
    // though both hold numbers.
    QTest::newRow("target among many columns, CR line ends")
        << QByteArray("FrameNum,x,y,appsum-comp,appsum-target,bg\r1,2,3,50,60,4\r2,2,3,51,61,4\r")
        << QStringList {QString(), "FrameNum", QString()} << "appsum-target"
        << QList<double> {60, 61} << QList<qint64> {1, 2} << false;
    // Names match in any case, so "flux" finds Flux and "N" finds n. The time column mixes ISO
    // text and epoch seconds, 0.04 s apart, and frame numbers may skip a value (10, 12).
    QTest::newRow("semicolons, named columns, any case")
        << QByteArray("n;Flux;T\n10;7;2026-03-20T12:00:00Z\n12;8;1774008000.04\n")
        << QStringList {"flux", "N", "t"} << "Flux" << QList<double> {7, 8}
        << QList<qint64> {10, 12} << true;
    // Quotes keep the comma in "a,b" inside one field and are stripped from the header name and
    // from the number 3.5.
    QTest::newRow("quoted fields")
        << QByteArray("\"a,b\",\"signal\"\n\"x,y\",\"3.5\"\n\"z\",4\n") << defaults << "signal"
        << QList<double> {3.5, 4} << QList<qint64> {0, 1} << false;
}

// The curve's containers are copied into QLists so QCOMPARE can print them on mismatch. cameraTime
// holds either nothing or one time per signal value.
void TimingInputsTest::curveColumnsAreFound()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, chosen);
    QFETCH(QString, signalColumn);
    QFETCH(QList<double>, signal);
    QFETCH(QList<qint64>, frames);
    QFETCH(bool, timed);
    const LightCurve curve =
        ParseLightCurve(text, LightCurveColumns {chosen[0], chosen[1], chosen[2]}, "curve");
    QCOMPARE(curve.signalColumn, signalColumn);
    QCOMPARE(QList<double>(curve.signal.begin(), curve.signal.end()), signal);
    QCOMPARE(QList<qint64>(curve.frame.begin(), curve.frame.end()), frames);
    QCOMPARE(curve.cameraTime.size(), timed ? curve.signal.size() : 0);
    if (timed)
        QVERIFY(std::abs(curve.cameraTime[1].since(curve.cameraTime[0].seconds) - 0.04) < 1e-9);
}

// Each row gives the text, the frame column to name, and a fragment the error message must
// contain. Messages begin with the source name passed in ("curve") and count lines from 1, header
// included.
void TimingInputsTest::curveProblemsNameTheLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("frameColumn");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty") << QByteArray("# only a comment\n") << QString()
                           << "curve: holds no header row";
    // A header without data rows is refused.
    QTest::newRow("no rows") << QByteArray("a,b\n") << QString() << "holds no frame";
    // The message lists the columns that do exist, separated by commas.
    QTest::newRow("no such column") << QByteArray("a,b\n1,2\n") << "frame"
                                    << "has no column \"frame\"; its columns are a, b";
    QTest::newRow("no number to take") << QByteArray("a,b\n1,x\n3,y\n") << "a"
                                       << "curve: line 2: no column holds a number";
    // UTF-16 bytes without a byte-order mark are refused rather than guessed at.
    QTest::newRow("UTF-16 without its mark")
        << QByteArray::fromHex("66002c0073000a0031002c0032000a00") << QString() << "is not text";
    QTest::newRow("frames backwards") << QByteArray("f,s\n5,1\n4,2\n") << "f"
                                      << "line 3: the frame number 4 does not follow 5";
    // A row with fewer fields than the header is refused and its field count is named.
    QTest::newRow("short row") << QByteArray("f,s\n5,1\n6\n") << "f"
                               << "line 3: has 1 fields";
}

// The parse must throw LightCurveError; a return reaches QFAIL. On mismatch QVERIFY2 prints the
// whole message, and any other exception type escapes and fails the test.
void TimingInputsTest::curveProblemsNameTheLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, frameColumn);
    QFETCH(QString, problem);
    try {
        (void)ParseLightCurve(text, LightCurveColumns {QString(), frameColumn, QString()}, "curve");
        QFAIL("read");
    } catch (const LightCurveError &error) {
        QVERIFY2(error.message().contains(problem), qPrintable(error.message()));
    }
}

// One empty or NaN cell leaves its frame out, counted, not the whole file.
void TimingInputsTest::emptyCellsLeaveTheirFrameOut()
{
    const LightCurve curve =
        ParseLightCurve("frame,signal\n0,10\n1,\n2,nan\n3,NaN\n4,13\n",
                        LightCurveColumns {QString(), QStringLiteral("frame"), QString()}, "curve");
    QCOMPARE(QList<double>(curve.signal.begin(), curve.signal.end()), (QList<double> {10, 13}));
    QCOMPARE(QList<qint64>(curve.frame.begin(), curve.frame.end()), (QList<qint64> {0, 4}));
    QCOMPARE(curve.skippedRows, 3);
    QCOMPARE(curve.firstSkippedLine, 3);
}

// HH:MM:SS.sss, bracketed or not, on the date given; past midnight the next day. Without a
// date such a time is refused: it cannot be a camera time.
void TimingInputsTest::timesOfDayTakeTheDateAndCrossMidnight()
{
    // The first time is bracketed and the second is not. The third is earlier in the day than the
    // second, so it must fall on the following day.
    const QByteArray text = "n,t,s\n1,[23:59:59.960],5\n2,23:59:59.999,6\n3,[00:00:00.040],7\n";
    const LightCurveColumns columns {QString(), QStringLiteral("n"), QStringLiteral("t")};
    // The date is a fourth argument and is needed only for times of day.
    const LightCurve curve = ParseLightCurve(text, columns, "curve", QDate(2026, 3, 20));
    QCOMPARE(curve.cameraTime.size(), std::size_t(3));
    QCOMPARE(UtcText(curve.cameraTime[0]), QStringLiteral("2026-03-20T23:59:59.960000Z"));
    // 00:00:00.040 after 23:59:59.999 lands on the day after the given date.
    QCOMPARE(UtcText(curve.cameraTime[2]), QStringLiteral("2026-03-21T00:00:00.040000Z"));
    // The same text with no date must throw rather than return times without a day.
    try {
        (void)ParseLightCurve(text, columns, "curve");
        QFAIL("read without a date");
    } catch (const LightCurveError &error) {
        QVERIFY2(error.message().contains("a time of day without a date"),
                 qPrintable(error.message()));
    }
}

// The text is written as UTF-16 with a leading byte-order mark. Tabs, decimal commas and CRLF line
// ends show that it is read as text after decoding.
void TimingInputsTest::utf16WithItsMarkIsRead()
{
    const QString text = QStringLiteral("Frame\tSignal\r\n1\t2,5\r\n2\t3,5\r\n");
    QByteArray utf16("\xff\xfe");
    // Each UTF-16 unit is two bytes, so size() * 2 bytes are appended.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // Default columns: the reader picks Signal and reads 2,5 as 2.5.
    const LightCurve curve = ParseLightCurve(utf16, LightCurveColumns {}, "curve");
    QCOMPARE(curve.signalColumn, QStringLiteral("Signal"));
    QCOMPARE(QList<double>(curve.signal.begin(), curve.signal.end()), (QList<double> {2.5, 3.5}));
}

// Samples are the luminance of their colours, unrounded (the window shows 146, the camera sees
// the light itself), constant through their millisecond.
void TimingInputsTest::pulseLightIsTheSamplesLuminance()
{
    // The first, second and third colour channels are weighted 0.2126, 0.7152 and 0.0722, so
    // "255;128;000" gives the level computed on the next line, not a rounded integer.
    const PulseLight light = PulseLight::fromPulseText(squarePulse("TOP", 3, "255;128;000"));
    const double level = 255 * 0.2126 + 128 * 0.7152;
    QCOMPARE(light.durationMs(), 3);
    QCOMPARE(light.levels(), (std::vector<double> {level, level, level}));
    QCOMPARE(light.total(), 3 * level);
    // lightBefore integrates the level up to a time in ms: 1.25 ms at a constant level gives 1.25
    // × level.
    QCOMPARE(light.lightBefore(1.25), level * 1.25);
    QCOMPARE(light.levelAt(2.99), level);
    // 2.99 ms is still inside the last millisecond; 3.0 ms is the pulse's end and gives 0.
    QCOMPARE(light.levelAt(3.0), 0.0);
    // A flat pulse has its centroid at half its duration.
    QCOMPARE(light.centroidMs(), 1.5);
    const PulseLight dim = PulseLight::fromPulseText(squarePulse("DIM", 2, "000;000;003"));
    // Only the third channel is lit: 2 ms × 3 × 0.0722.
    QCOMPARE(dim.total(), 2 * 3 * 0.0722);
    const PulseLight ramp(std::vector<double> {10, 20, 30});
    // Two whole milliseconds (10 + 20) plus half of the third (30 × 0.5 = 15) give 45.
    QCOMPARE(ramp.lightBefore(2.5), 10 + 20 + 15.0);
    // Each millisecond is weighted at its midpoint: (5 + 30 + 75) / 60 ≈ 1.833 ms.
    QCOMPARE(ramp.centroidMs(), (0.5 * 10 + 1.5 * 20 + 2.5 * 30) / 60);
}

// The light is the level times the milliseconds the exposure overlaps. The slope is how fast that
// light changes as the start moves, per second: while one edge sweeps over the lit pulse it is
// ±255 × 1000.
void TimingInputsTest::exposureCollectsTheLightItOverlaps_data()
{
    QTest::addColumn<double>("startMs"); // after the first firing
    QTest::addColumn<double>("exposureMs");
    QTest::addColumn<double>("light");
    QTest::addColumn<double>("slope"); // per second
    // A 10 ms pulse of level 255 every 10 s, three firings.
    QTest::newRow("before") << -50.0 << 40.0 << 0.0 << 0.0;
    // The window -35..+5 ms overlaps 0..5 ms; a later start adds light, so the slope is positive.
    QTest::newRow("its first 5 ms") << -35.0 << 40.0 << 5 * 255.0 << 255000.0;
    // The window -20..+20 ms covers the whole pulse, so a small shift changes nothing.
    QTest::newRow("all of it") << -20.0 << 40.0 << 10 * 255.0 << 0.0;
    // The window 7.5..47.5 ms overlaps 7.5..10 ms; a later start loses light.
    QTest::newRow("its last 2.5 ms") << 7.5 << 40.0 << 2.5 * 255.0 << -255000.0;
    // The window 2..6 ms sits inside the flat pulse, so both edges move within the same level and
    // the slope is 0.
    QTest::newRow("inside it") << 2.0 << 4.0 << 4 * 255.0 << 0.0;
    // The third firing is at 20000 ms; 19997..20002 ms overlaps its first 2 ms.
    QTest::newRow("the third firing") << 20000 - 3.0 << 5.0 << 2 * 255.0 << 255000.0;
    // Repeat "3" allows three firings, so nothing is lit at 30000 ms.
    QTest::newRow("no fourth firing") << 30000 - 3.0 << 5.0 << 0.0 << 0.0;
}

// The origin is 7 s before the schedule's start, so model time 7 s is the first firing. startMs
// and exposureMs are turned into seconds for the model. The light is compared within 1e-6, and the
// slope with QCOMPARE.
void TimingInputsTest::exposureCollectsTheLightItOverlaps()
{
    QFETCH(double, startMs);
    QFETCH(double, exposureMs);
    QFETCH(double, light);
    QFETCH(double, slope);
    const FlashSequence sequence = FlashSequenceFromTexts(sequenceText("WHITE", "10", "3"),
                                                          squarePulse("WHITE", 10, "255;255;255"));
    const qint64 origin = sequence.schedule.start() - 7;
    const ExposureModel model(sequence, origin, exposureMs / 1000);
    const ExposureLight collected = model.at(7 + startMs / 1000);
    QVERIFY2(std::abs(collected.light - light) < 1e-6,
             qPrintable(QString::number(collected.light)));
    QCOMPARE(collected.slope, slope);
}

// Each row gives event text, pulse text and a fragment the error message must contain.
void TimingInputsTest::sequenceMustFireItsPulse_data()
{
    QTest::addColumn<QByteArray>("eventText");
    QTest::addColumn<QByteArray>("pulseText");
    QTest::addColumn<QString>("problem");
    const QByteArray white = squarePulse("WHITE", 10, "255;255;255");
    // A zero period is refused, as are a period with a colon and a repeat of "00".
    QTest::newRow("period 0") << sequenceText("WHITE", "0", "3") << white << "period \"0\"";
    QTest::newRow("period with a colon")
        << sequenceText("WHITE", "1:0", "3") << white << "period \"1:0\"";
    QTest::newRow("repeat 00") << sequenceText("WHITE", "10", "00") << white << "repeat \"00\"";
    // The sequence must fire the pulse whose text is given, and the message names both pulses.
    QTest::newRow("another pulse") << sequenceText("OTHER", "10", "0") << white
                                   << "fires the pulse OTHER, the pulse text is WHITE";
    // All-zero samples give no light, so nothing could be timed.
    QTest::newRow("dark pulse") << sequenceText("DARK", "10", "0")
                                << squarePulse("DARK", 10, "000;000;000") << "is dark";
}

// The base error type is caught so that a problem found in either the sequence or the pulse
// passes; returning at all reaches QFAIL.
void TimingInputsTest::sequenceMustFireItsPulse()
{
    QFETCH(QByteArray, eventText);
    QFETCH(QByteArray, pulseText);
    QFETCH(QString, problem);
    try {
        FlashSequenceFromTexts(eventText, pulseText);
        QFAIL("accepted");
    } catch (const LuxoraError &error) {
        QVERIFY2(error.message().contains(problem), qPrintable(error.message()));
    }
}

// These tests need no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TimingInputsTest)
#include "tst_timing_inputs.moc"
