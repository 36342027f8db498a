// The read-out of a sequence at a fixed time: its lines for the clock, the fields, the next
// firings and the checks, and their rich text.
#include "app/translations.h"
#include "core/sequence/event_text.h"
#include "core/sequence/readout_html.h"
#include "core/sequence/sequence_readout.h"
#include "readout_firing_lines.h"

#include <QLocale>
#include <QTest>
#include <QTextDocument>

namespace {

// Half a second into the minute: the read-out counts in whole seconds.
const QDateTime kNow(QDate(2024, 6, 30), QTime(12, 0, 0, 500), Qt::UTC);
// A fixed offset of two hours, so local times here are UTC plus 2 h with no daylight change.
const QTimeZone kParis(2 * 3600);
// The pulses the device lists; GHOST is not among them, which the pulse check relies on.
const QStringList kDevicePulses {QStringLiteral("FLASH"), QStringLiteral("RED")};

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QDateTime today(int hour, int minute, int second)
{
    // Every start built with today shares kNow's date.
    return utc(2024, 6, 30, hour, minute, second);
}

QByteArray heldEvent(const QDateTime &start, const QByteArray &pulse, const QByteArray &period,
                     const QByteArray &repeat)
{
    // The event text as the device lists it, named SEQ1; the read-out compares it field by field
    // with the draft.
    return ComposeEventText("SEQ1", start.date(), start.time(), pulse, period, repeat);
}

// The buttons as a listed event with that repeat text sets them.
SequenceDraft draft(const QDateTime &start, const QString &pulse, const QString &period,
                    const QString &repeat)
{
    SequenceDraft set;
    set.startDate = start.date();
    set.startTime = start.time();
    set.pulseName = pulse;
    set.period = period;
    set.repeat = repeat;
    // Only the exact text 0 means endless; "00", an empty text and an unreadable one stay a count,
    // so the read-out has to judge them.
    set.repeatChoice = repeat == QLatin1String("0") ? RepeatChoice::Endless : RepeatChoice::Count;
    return set;
}

// A pulse length below 0 is one the listing does not tell.
DeviceHolding holding(bool listed, const QByteArray &held, int length)
{
    // The fourth member is the pulse length, left unset unless length is 0 or more.
    DeviceHolding device {listed, held, kDevicePulses, std::nullopt};
    if (length >= 0)
        device.pulseLengthMs = length;
    return device;
}

// Firings every 10 s from 12:00:10 today, five of them shown.
QStringList firingsEvery10s(const QStringList &after)
{
    // Now reads as 12:00:00 in whole seconds, so the first firing at 12:00:10 is 10 s away.
    return QStringList {QStringLiteral("Next firing: #1 in 10 s"), firing(1, "2024-06-30 12:00:10"),
                        firing(2, "2024-06-30 12:00:20"),          firing(3, "2024-06-30 12:00:30"),
                        firing(4, "2024-06-30 12:00:40"),          firing(5, "2024-06-30 12:00:50")}
    + after;
}

// The only firing line when the period or the repeat leaves nothing to fire.
const QString kNoList = QStringLiteral("No firing list (see the checks).");

} // namespace

class SequenceReadoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firingsAndWarningsAtAFixedTime_data();
    void firingsAndWarningsAtAFixedTime();
    void sequenceLinesShowTheFields_data();
    void sequenceLinesShowTheFields();
    void clockShowsUtcAndLocalTime_data();
    void clockShowsUtcAndLocalTime();
    void unusableLocalZoneShowsUtcAndSaysSo();
    void richTextHoldsEveryLineUnderItsTitle();
};

void SequenceReadoutTest::initTestCase()
{
    // Makes the C locale the default for every test, whatever the machine's own locale.
    QLocale::setDefault(QLocale::c());
    // As the program shows English: the source texts with their plural forms.
    QVERIFY(!InstallTranslations(qApp, QLocale::c()));
}

void SequenceReadoutTest::firingsAndWarningsAtAFixedTime_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("pulse");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<QStringList>("firings");
    QTest::addColumn<QStringList>("warnings");
    // True only where every firing lies before now.
    QTest::addColumn<bool>("allOver");

    const QDateTime soon = today(12, 0, 10);
    // Held events with the draft's pulse, so only the period, repeat and start given can differ.
    const auto same = [](const QDateTime &start, const QByteArray &period,
                         const QByteArray &repeat) {
        return heldEvent(start, "FLASH", period, repeat);
    };

    // Twelve firings 10 s apart end at 12:02:00, 110 s or 1 min 50 s after the first; only five
    // are listed before the last.
    QTest::newRow("future start, repeat count")
        << soon << "FLASH" << 20 << "10"
        << "12" << true << same(soon, "10", "12")
        << firingsEvery10s({lastFiring(12, "2024-06-30 12:02:00"),
                            QStringLiteral("Span: 1 min 50 s from the first firing to the last")})
        << QStringList() << false;

    const QDateTime tomorrow = utc(2024, 7, 1, 21, 0, 0);
    // From 12:00:00 on 30 June to 21:00 on 1 July is 33 h, shown as 1 d 09 h; an endless sequence
    // has no last firing or span line.
    QTest::newRow("future start, endless, period changed")
        << tomorrow << "FLASH" << 20 << "3600"
        << "0" << true << same(tomorrow, "10", "0")
        << QStringList {"Next firing: #1 in 1 d 09 h 00 min 00 s", firing(1, "2024-07-01 21:00:00"),
                        firing(2, "2024-07-01 22:00:00"),          firing(3, "2024-07-01 23:00:00"),
                        firing(4, "2024-07-02 00:00:00"),          firing(5, "2024-07-02 01:00:00")}
        << QStringList {"Not sent yet: the device's sequence differs in the period."} << false;

    const QDateTime minuteAgo = today(11, 59, 0);
    // Firings at 11:59:00, 11:59:25 and 11:59:50 are over, so the list starts at #4, 12:00:15, 15
    // s away.
    QTest::newRow("past start, endless: counted from now")
        << minuteAgo << "FLASH" << 20 << "25"
        << "0" << true << same(minuteAgo, "25", "0")
        << QStringList {"Next firing: #4 in 15 s",        firing(4, "2024-06-30 12:00:15"),
                        firing(5, "2024-06-30 12:00:40"), firing(6, "2024-06-30 12:01:05"),
                        firing(7, "2024-06-30 12:01:30"), firing(8, "2024-06-30 12:01:55")}
        << QStringList {"The start is in the past: 3 firings are over; the list starts at the next "
                        "one, #4."}
        << false;

    // With five firings the last is #5 at 12:00:40, four periods or 100 s after the first, hence a
    // span of 1 min 40 s.
    QTest::newRow("past start, some firings over")
        << minuteAgo << "FLASH" << 20 << "25"
        << "5" << true << same(minuteAgo, "25", "5")
        << QStringList {"Next firing: #4 in 15 s", firing(4, "2024-06-30 12:00:15"),
                        firing(5, "2024-06-30 12:00:40"), lastFiring(5, "2024-06-30 12:00:40"),
                        "Span: 1 min 40 s from the first firing to the last"}
        << QStringList {"The start is in the past: 3 of 5 firings are over."} << false;

    const QDateTime design = utc(2013, 2, 18, 16, 38, 42);
    // All twelve firings, the last at 16:40:32, lie years before now: there is no next firing, and
    // allOver is set.
    QTest::newRow("past start, all firings over")
        << design << "FLASH" << 20 << "10"
        << "12" << true << same(design, "10", "12")
        << QStringList {"No firing to come.", lastFiring(12, "2013-02-18 16:40:32"),
                        "Span: 1 min 50 s from the first firing to the last"}
        << QStringList {"The start is in the past and all 12 firings are over."} << true;

    // One firing makes a span of 0 s and a singular wording.
    QTest::newRow("past start, its one firing over")
        << today(11, 0, 0) << "FLASH" << 20 << "10"
        << "1" << true << same(today(11, 0, 0), "10", "1")
        << QStringList {"No firing to come.", lastFiring(1, "2024-06-30 11:00:00"),
                        "Span: 0 s from the first firing to the last"}
        << QStringList {"The start is in the past and its one firing is over."} << true;

    // Now is half a second past the start, yet the firing at this very second is shown as now
    // rather than over.
    QTest::newRow("start at this second fires now")
        << today(12, 0, 0) << "FLASH" << 20 << "10"
        << "2" << true << same(today(12, 0, 0), "10", "2")
        << QStringList {"Next firing: #1 now", firing(1, "2024-06-30 12:00:00"),
                        firing(2, "2024-06-30 12:00:10"), lastFiring(2, "2024-06-30 12:00:10"),
                        "Span: 10 s from the first firing to the last"}
        << QStringList() << false;

    // A period of 0 gives one check and no firing list.
    QTest::newRow("period of zero: one check")
        << soon << "FLASH" << 20 << "0"
        << "0" << true << same(soon, "0", "0") << QStringList {kNoList}
        << QStringList {"The period is 0 s: nothing fires."} << false;

    QTest::newRow("empty period") << soon << "FLASH" << 20 << ""
                                  << "0" << true << same(soon, "", "0") << QStringList {kNoList}
                                  << QStringList {"The period is empty: nothing fires."} << false;

    QTest::newRow("period with a colon")
        << soon << "FLASH" << 20 << "1:30"
        << "0" << true << same(soon, "1:30", "0") << QStringList {kNoList}
        << QStringList {"The period \"1:30\" cannot be read as whole seconds."} << false;

    // "00" chose a count in draft(), so it is read as the number zero and quoted as typed.
    QTest::newRow("repeat count of zero")
        << soon << "FLASH" << 20 << "10"
        << "00" << true << same(soon, "10", "00") << QStringList {kNoList}
        << QStringList {"The repeat count 00 is zero: nothing fires."} << false;

    // An empty repeat also chose a count in draft().
    QTest::newRow("empty repeat") << soon << "FLASH" << 20 << "10"
                                  << "" << true << same(soon, "10", "") << QStringList {kNoList}
                                  << QStringList {"The repeat count is empty: nothing fires."}
                                  << false;

    QTest::newRow("repeat with a colon")
        << soon << "FLASH" << 20 << "10"
        << "1:2" << true << same(soon, "10", "1:2") << QStringList {kNoList}
        << QStringList {"The repeat count \"1:2\" cannot be read."} << false;

    // Without a pulse the firings are still listed, and the empty pulse also differs from the held
    // FLASH.
    QTest::newRow("no pulse chosen")
        << soon << "" << -1 << "10"
        << "12" << true << same(soon, "10", "12")
        << firingsEvery10s({lastFiring(12, "2024-06-30 12:02:00"),
                            QStringLiteral("Span: 1 min 50 s from the first firing to the last")})
        << QStringList {"No pulse chosen.",
                        "Not sent yet: the device's sequence differs in the pulse."}
        << false;

    // The held event names GHOST too, so only the pulse check speaks; repeat 0 is endless, with no
    // last or span line.
    QTest::newRow("pulse not on the device")
        << soon << "GHOST" << -1 << "10"
        << "0" << true << heldEvent(soon, "GHOST", "10", "0") << firingsEvery10s({})
        << QStringList {"The pulse GHOST is not on the device."} << false;

    // Every differing field is named in one sentence, in the order date, time, period.
    QTest::newRow("fields changed since the upload")
        << soon << "FLASH" << 20 << "10"
        << "0" << true << heldEvent(utc(2024, 7, 1, 13, 0, 0), "FLASH", "20", "0")
        << firingsEvery10s({})
        << QStringList {"Not sent yet: the device's sequence differs in the start date, the "
                        "start time and the period."}
        << false;

    QTest::newRow("device holds no sequence")
        << soon << "FLASH" << 20 << "10"
        << "0" << true << QByteArray() << firingsEvery10s({})
        << QStringList {"Not sent yet: the device holds no sequence."} << false;

    // An event text that holds only a name fails at its date; the check quotes the text it tried
    // to read.
    QTest::newRow("device's sequence unreadable")
        << soon << "FLASH" << 20 << "10"
        << "0" << true << QByteArray("<event>\r\nSEQ1.eve\r\n</event>") << firingsEvery10s({})
        << QStringList {"The sequence listed by the device cannot be read: \" SEQ1.eve \" is not a "
                        "valid date."}
        << false;

    // With the device not listed, the unknown pulse and the empty held text raise no check of
    // their own.
    QTest::newRow("device not connected: nothing compared")
        << soon << "GHOST" << -1 << "10"
        << "0" << false << QByteArray() << firingsEvery10s({})
        << QStringList {"The device is not connected: its pulses and its sequence are not "
                        "checked."}
        << false;

    // Firing #2 is 9999 s, or 2 h 46 min 39 s, after 12:00:10; the last, #2000000000, falls
    // 1999999999 × 9999 s after the first, beyond the year 9999, yet that span of 19997999990001 s
    // is still written out as 231458333 d 05 h 13 min 21 s.
    QTest::newRow("last firing past the year 9999")
        << soon << "FLASH" << 20 << "9999"
        << "2000000000" << true << same(soon, "9999", "2000000000")
        << QStringList {"Next firing: #1 in 10 s",
                        firing(1, "2024-06-30 12:00:10"),
                        firing(2, "2024-06-30 14:46:49"),
                        firing(3, "2024-06-30 17:33:28"),
                        firing(4, "2024-06-30 20:20:07"),
                        firing(5, "2024-06-30 23:06:46"),
                        "Last firing: #2000000000 after the year 9999",
                        "Span: 231458333 d 05 h 13 min 21 s from the first firing to the last"}
        << QStringList() << false;
}

void SequenceReadoutTest::firingsAndWarningsAtAFixedTime()
{
    QFETCH(QDateTime, start);
    QFETCH(QString, pulse);
    QFETCH(int, length);
    QFETCH(QString, period);
    QFETCH(QString, repeat);
    QFETCH(bool, listed);
    QFETCH(QByteArray, held);
    QFETCH(QStringList, firings);
    QFETCH(QStringList, warnings);
    QFETCH(bool, allOver);

    // Each row reads out at kNow with the fixed two-hour zone.
    const SequenceReadout readout = ReadOutSequence(draft(start, pulse, period, repeat),
                                                    holding(listed, held, length), kNow, kParis);
    QCOMPARE(readout.firings, firings);
    QCOMPARE(readout.warnings, warnings);
    QCOMPARE(readout.allFiringsOver, allOver);
}

void SequenceReadoutTest::sequenceLinesShowTheFields_data()
{
    QTest::addColumn<QString>("pulse");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QStringList>("lines");

    // Only this row matches the held FLASH, 10, 12, and only it gets the Device line.
    QTest::newRow("as the device holds it")
        << "FLASH" << 20 << "10"
        << "12"
        << QStringList {"Pulse: FLASH, 20 ms", "Period: 10 s", "Repeat: 12 firings",
                        "Device: holds this sequence"};
    // Without a known length the pulse line gives only the name; an unreadable period is quoted as
    // typed.
    QTest::newRow("no pulse, unreadable period, endless")
        << "" << -1 << "1:30"
        << "0" << QStringList {"Pulse: none chosen", "Period: \"1:30\"", "Repeat: endless cycle"};
    // Repeat 1 takes the singular.
    QTest::newRow("pulse of unknown length, empty period, one firing")
        << "GHOST" << -1 << ""
        << "1" << QStringList {"Pulse: GHOST", "Period: empty", "Repeat: 1 firing"};
    // The period 010 reads as 10 s; the repeat 1:2 is quoted.
    QTest::newRow("leading zero, unreadable repeat")
        << "RED" << 50 << "010"
        << "1:2" << QStringList {"Pulse: RED, 50 ms", "Period: 10 s", "Repeat: \"1:2\""};
    // An empty repeat chose a count in draft() and shows as empty.
    QTest::newRow("empty repeat") << "RED" << 50 << "5"
                                  << ""
                                  << QStringList {"Pulse: RED, 50 ms", "Period: 5 s",
                                                  "Repeat: empty"};
}

void SequenceReadoutTest::sequenceLinesShowTheFields()
{
    QFETCH(QString, pulse);
    QFETCH(int, length);
    QFETCH(QString, period);
    QFETCH(QString, repeat);
    QFETCH(QStringList, lines);

    const QDateTime start = today(23, 30, 10);
    const SequenceReadout readout =
        ReadOutSequence(draft(start, pulse, period, repeat),
                        holding(true, heldEvent(start, "FLASH", "10", "12"), length), kNow, kParis);
    // The local start is the next day in Paris.
    QCOMPARE(readout.sequence,
             QStringList({"Start: 2024-06-30 23:30:10 UTC",
                          "Start, local time: 2024-07-01 01:30:10 (UTC+02:00)"})
                 + lines);
}

void SequenceReadoutTest::clockShowsUtcAndLocalTime_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("local");
    // Each local time is kNow's whole-second 12:00:00 plus the offset.
    QTest::newRow("east") << 2 * 3600 << "Local time: 2024-06-30 14:00:00 (UTC+02:00)";
    // Minus 3 h 30 min gives 08:30:00 and a minus sign in the offset.
    QTest::newRow("west, half hour")
        << -(3 * 3600 + 1800) << "Local time: 2024-06-30 08:30:00 (UTC-03:30)";
    // Plus 13 h crosses midnight into 1 July.
    QTest::newRow("next day") << 13 * 3600 << "Local time: 2024-07-01 01:00:00 (UTC+13:00)";
    // A zero offset is named UTC, with no +00:00.
    QTest::newRow("UTC itself") << 0 << "Local time: 2024-06-30 12:00:00 (UTC)";
}

void SequenceReadoutTest::clockShowsUtcAndLocalTime()
{
    QFETCH(int, offset);
    QFETCH(QString, local);
    const SequenceReadout readout =
        ReadOutSequence(draft(today(12, 0, 10), "FLASH", "10", "0"), {}, kNow, QTimeZone(offset));
    QCOMPARE(readout.clock,
             (QStringList {"Computer clock: 2024-06-30 12:00:00 UTC", local,
                           "The device fires by its own GPS time, not by this clock."}));
}

void SequenceReadoutTest::unusableLocalZoneShowsUtcAndSaysSo()
{
    const SequenceReadout readout =
        ReadOutSequence(draft(today(12, 0, 10), "FLASH", "10", "2"),
                        holding(true, QByteArray(), 20), kNow, QTimeZone());
    // Appended after the UTC time on each local line.
    const QString unusable = QStringLiteral(" UTC (the computer's time zone cannot be used)");
    QCOMPARE(readout.clock[1], QStringLiteral("Local time: 2024-06-30 12:00:00") + unusable);
    QCOMPARE(readout.sequence[1],
             QStringLiteral("Start, local time: 2024-06-30 12:00:10") + unusable);
    // Here the firing lines are spelled out, each with its UTC time alone.
    QCOMPARE(readout.firings,
             (QStringList {"Next firing: #1 in 10 s", "#1 2024-06-30 12:00:10 UTC",
                           "#2 2024-06-30 12:00:20 UTC", "Last firing: #2 2024-06-30 12:00:20 UTC",
                           "Span: 10 s from the first firing to the last"}));
}

void SequenceReadoutTest::richTextHoldsEveryLineUnderItsTitle()
{
    SequenceReadout readout;
    readout.clock = QStringList {"Computer clock: 2024-06-30 12:00:00 UTC"};
    // A value with markup and an entity, to show that ReadoutHtml escapes it instead of rendering
    // it.
    readout.sequence = QStringList {"Pulse: <b>&amp;", "Period: 10 s"};
    readout.firings = QStringList {"#1 2024-06-30 12:00:10 UTC"};
    readout.warnings =
        QStringList {"No pulse chosen.", "The start is in the past: 3 of 5 firings are over."};

    QTextDocument document;
    const QString html = ReadoutHtml(readout);
    document.setHtml(html);
    // Each title comes before its group in the order Clock, Sequence as set, Firings, Checks, and
    // the escaped value reads back exactly as given.
    QCOMPARE(document.toPlainText(),
             QStringLiteral("Clock\nComputer clock: 2024-06-30 12:00:00 UTC\n"
                            "Sequence as set\nPulse: <b>&amp;\nPeriod: 10 s\n"
                            "Firings\n#1 2024-06-30 12:00:10 UTC\n"
                            "Checks\nNo pulse chosen.\n"
                            "The start is in the past: 3 of 5 firings are over."));
    // The label of a line is bold, its value not; a check is a sentence, with no label.
    QVERIFY(html.contains(QStringLiteral("<b>Pulse:</b> &lt;b&gt;&amp;amp;")));
    // A firing line has no label.
    QVERIFY(!html.contains(QStringLiteral("<b>#1")));
    QVERIFY(!html.contains(QStringLiteral("<b>The start")));

    // With no checks the Checks title still appears, followed by one line saying nothing is amiss.
    readout.warnings.clear();
    document.setHtml(ReadoutHtml(readout));
    QVERIFY(document.toPlainText().endsWith(QStringLiteral("Checks\nNothing amiss.")));
}

QTEST_MAIN(SequenceReadoutTest)
#include "tst_sequence_readout.moc"
