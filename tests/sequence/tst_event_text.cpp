/*
 * Checks how event texts are composed and read back: exact bytes and lengths for given values,
 * round trips under several default locales, a fixed day/month/year start form, and how odd,
 * damaged or cut texts are read or refused. Each slot builds text with ComposeEventText, or
 * damages the worked example, then reads it with ParseEventText into an EventReading, and with
 * EventNameFromText and EventPulseName. DefaultLocale changes the process-wide default locale only
 * for one test's scope. A failed start conversion shows up as a thrown DateTimeConversionError,
 * whose message opens with the quoted text that failed.
 */
#include "core/base/errors.h"
#include "core/sequence/event_date_format.h"
#include "core/sequence/event_text.h"
#include "worked_examples.h"

#include <QLocale>
#include <QTest>

namespace {

// Alias for the shared worked example, which the draft tests also compare against.
const QByteArray &kSeq1 = kWorkedEventText;

// The worked example's start, written in the text as "18/02/2013@16:38:42".
const QDate kDate(2013, 2, 18);
const QTime kTime(16, 38, 42);

// Sets the default locale for one test and gives back the previous one.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }

private:
    // Default-constructed before the constructor body runs, so it holds the default locale that
    // was in effect before setDefault replaced it.
    QLocale m_previous;
};

} // namespace

class EventTextTest : public QObject
{
    Q_OBJECT
private slots:
    void composesTheWorkedExampleByteForByte();
    void readsTheWorkedExample();
    void lengthIsTheFixedPartPlusTheValues_data();
    void lengthIsTheFixedPartPlusTheValues();
    void roundTripsUnderEveryLocale_data();
    void roundTripsUnderEveryLocale();
    void startLineIsTheSameUnderEveryLocale_data();
    void startLineIsTheSameUnderEveryLocale();
    void emptyValuesGiveEmptyLines();
    void repeatTextsOtherThanZeroAreCounts_data();
    void repeatTextsOtherThanZeroAreCounts();
    void missingTagsCutAtFixedOffsets();
    void startThatDoesNotConvertIsRefusedNamingTheText_data();
    void startThatDoesNotConvertIsRefusedNamingTheText();
    void badTextsGiveAClearErrorOrAReading_data();
    void badTextsGiveAClearErrorOrAReading();
    void truncatedTextsNeverCrash();
};

// 150 bytes is the 138 fixed bytes plus 4 for SEQ1, 5 for FLASH, 2 for "10" and 1 for "0".
void EventTextTest::composesTheWorkedExampleByteForByte()
{
    const QByteArray text = ComposeEventText("SEQ1", kDate, kTime, "FLASH", "10", "0");
    QCOMPARE(text, kSeq1);
    QCOMPARE(text.size(), 150);
    QVERIFY(text.endsWith("</event>"));
    // With a '$' in front and a '%' behind, the text is exactly two bytes longer, and the frame
    // must touch "<event>\r\n" and "</event>" with nothing in between.
    const QByteArray framed = '$' + text + '%';
    QCOMPARE(framed.size(), 152);
    QVERIFY(framed.startsWith("$<event>\r\n"));
    QVERIFY(framed.endsWith("</event>%"));
    // indexOf plus one gives a 1-based position: 56 plus the 4 bytes of SEQ1 is 60.
    QCOMPARE(text.indexOf("<impulse>") + 1, 60);
}

void EventTextTest::readsTheWorkedExample()
{
    EventReading reading;
    ParseEventText(kSeq1, reading);
    QCOMPARE(reading.date, std::optional<QDate>(kDate));
    QCOMPARE(reading.time, std::optional<QTime>(kTime));
    QCOMPARE(reading.pulseName, std::optional<QByteArray>("FLASH"));
    QCOMPARE(reading.period, std::optional<QByteArray>("10"));
    QCOMPARE(reading.repeat, std::optional<QByteArray>("0"));
    // The name comes back without the ".eve" that follows it in the text.
    QCOMPARE(EventNameFromText(kSeq1), QByteArray("SEQ1"));
    QCOMPARE(EventPulseName(kSeq1), QByteArray("FLASH"));
}

void EventTextTest::lengthIsTheFixedPartPlusTheValues_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("pulse");
    QTest::addColumn<QByteArray>("period");
    QTest::addColumn<QByteArray>("repeat");
    QTest::newRow("all empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("typical") << QByteArray("SEQ1") << QByteArray("FLASH") << QByteArray("10")
                             << QByteArray("0");
    QTest::newRow("long") << QByteArray("EVENING.SHOW") << QByteArray("A.B") << QByteArray("1:30")
                          << QByteArray("999");
    // Lengths are counted in bytes, not characters, so accented letters count for more than one.
    QTest::newRow("utf-8") << QByteArray("Séquence") << QByteArray("éclair") << QByteArray("5")
                           << QByteArray("12");
}

void EventTextTest::lengthIsTheFixedPartPlusTheValues()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, pulse);
    QFETCH(QByteArray, period);
    QFETCH(QByteArray, repeat);
    const QByteArray text = ComposeEventText(name, kDate, kTime, pulse, period, repeat);
    // For the typical row: 138 + 4 + 5 + 2 + 1 = 150; for all empty it is 138.
    QCOMPARE(text.size(), 138 + name.size() + pulse.size() + period.size() + repeat.size());
    // Only the name comes before the impulse element, so its 1-based position moves with the
    // name's length alone.
    QCOMPARE(text.indexOf("<impulse>") + 1, 56 + name.size());
    QCOMPARE(text.indexOf("<event>") + 1, 1);
    // The text ends on "</event>" with no line break after it.
    QVERIFY(!text.endsWith("\r\n"));
}

void EventTextTest::roundTripsUnderEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QByteArray>("pulse");
    QTest::addColumn<QByteArray>("period");
    QTest::addColumn<QByteArray>("repeat");
    const QList<QLocale> locales {QLocale::c(),
                                  QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Hungarian, QLocale::Hungary),
                                  QLocale(QLocale::Finnish, QLocale::Finland)};
    for (const QLocale &locale : locales) {
        // The locale name prefix keeps the row names unique across the loop.
        const QByteArray prefix = locale.name().toLatin1() + ' ';
        QTest::newRow(prefix + "worked example")
            << locale << QByteArray("SEQ1") << kDate << kTime << QByteArray("FLASH")
            << QByteArray("10") << QByteArray("0");
        QTest::newRow(prefix + "dots in names, empty period and repeat")
            << locale << QByteArray("A.B") << QDate(2024, 1, 5) << QTime(7, 4, 9)
            << QByteArray("A.B") << QByteArray() << QByteArray();
        // Day 1 and month 9 need zero padding to stay two digits, and the year 101 needs it to
        // stay four digits, so the text length stays fixed.
        QTest::newRow(prefix + "one-digit fields, midnight")
            << locale << QByteArray() << QDate(101, 9, 1) << QTime(0, 0, 0) << QByteArray()
            << QByteArray("1:5") << QByteArray("00");
        // The largest four-digit year and the last second of a day, at the top of each field's
        // range.
        QTest::newRow(prefix + "last second of the last year")
            << locale << QByteArray("X") << QDate(9999, 12, 31) << QTime(23, 59, 59)
            << QByteArray("F") << QByteArray("9999") << QByteArray("5");
    }
}

void EventTextTest::roundTripsUnderEveryLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, name);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QByteArray, pulse);
    QFETCH(QByteArray, period);
    QFETCH(QByteArray, repeat);
    // Restores the previous default even when a failing QCOMPARE returns early from this function.
    const DefaultLocale scoped(locale);

    const QByteArray text = ComposeEventText(name, date, time, pulse, period, repeat);
    QCOMPARE(text.size(), 138 + name.size() + pulse.size() + period.size() + repeat.size());
    EventReading reading;
    ParseEventText(text, reading);
    QCOMPARE(reading.date, std::optional<QDate>(date));
    QCOMPARE(reading.time, std::optional<QTime>(time));
    QCOMPARE(reading.pulseName, std::optional<QByteArray>(pulse));
    QCOMPARE(reading.period, std::optional<QByteArray>(period));
    QCOMPARE(reading.repeat, std::optional<QByteArray>(repeat));
    QCOMPARE(EventNameFromText(text), name);
    QCOMPARE(EventPulseName(text), pulse);
}

void EventTextTest::startLineIsTheSameUnderEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland);
    QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian, QLocale::Hungary);
}

// One device, many computers: a start means the same date on each.
void EventTextTest::startLineIsTheSameUnderEveryLocale()
{
    QFETCH(QLocale, locale);
    const DefaultLocale scoped(locale);
    // The composed bytes must match the worked example whatever the default locale is.
    QCOMPARE(ComposeEventText("SEQ1", kDate, kTime, "FLASH", "10", "0"), kSeq1);
    // Day first, then month, both zero-padded: 5 June 2027 is written "05/06/2027", and 7:08:09 is
    // "07:08:09".
    QVERIFY(ComposeEventText("E", QDate(2027, 6, 5), QTime(7, 8, 9), "P", "1", "0")
                .contains("<start>\r\n05/06/2027@07:08:09\r\n</start>"));

    EventReading reading;
    // Only the date inside the worked example changes, so the reading must give 5 June 2027 with
    // the old time.
    ParseEventText(QByteArray(kSeq1).replace("18/02/2013@16:38:42", "05/06/2027@16:38:42"),
                   reading);
    QCOMPARE(reading.date, std::optional<QDate>(QDate(2027, 6, 5)));
    QCOMPARE(reading.time, std::optional<QTime>(kTime));
    QCOMPARE(EventDateText(QDate(2027, 6, 5)), QByteArray("05/06/2027"));
    QCOMPARE(EventTimeText(QTime(0, 0, 0)), QByteArray("00:00:00"));
    QCOMPARE(ReadEventDate("05/06/2027"), std::optional<QDate>(QDate(2027, 6, 5)));
    // The forms other locales would write are not read as some other date.
    QCOMPARE(ReadEventDate("06.05.2027"), std::optional<QDate>());
    // An ISO-style date is refused, not reinterpreted.
    QCOMPARE(ReadEventDate("2027-06-05"), std::optional<QDate>());
    // Dots in place of colons make the time unreadable.
    QCOMPARE(ReadEventTime("16.38.42"), std::optional<QTime>());
}

void EventTextTest::emptyValuesGiveEmptyLines()
{
    // An empty name still leaves ".eve" on its line and an empty pulse leaves ".imp", while an
    // empty period or repeat leaves a blank line.
    const QByteArray text = ComposeEventText({}, kDate, kTime, {}, {}, {});
    QVERIFY(text.startsWith("<event>\r\n.eve\r\n<start>\r\n"));
    QVERIFY(text.contains("<impulse>\r\n.imp\r\n</impulse>"));
    QVERIFY(text.contains("<period>\r\n\r\n</period>"));
    QVERIFY(text.contains("<repeat>\r\n\r\n</repeat>"));
    EventReading reading;
    ParseEventText(text, reading);
    // Empty values come back as present but empty, not as missing.
    QCOMPARE(reading.pulseName, std::optional<QByteArray>(QByteArray()));
    QCOMPARE(reading.period, std::optional<QByteArray>(QByteArray()));
    QCOMPARE(reading.repeat, std::optional<QByteArray>(QByteArray()));
    QCOMPARE(EventNameFromText(text), QByteArray());
}

void EventTextTest::repeatTextsOtherThanZeroAreCounts_data()
{
    QTest::addColumn<QByteArray>("repeat");
    QTest::newRow("5") << QByteArray("5");
    QTest::newRow("00") << QByteArray("00");
    QTest::newRow("000") << QByteArray("000");
}

// Repeat is kept as text, so "00" and "000" come back verbatim and are not turned into "0".
void EventTextTest::repeatTextsOtherThanZeroAreCounts()
{
    QFETCH(QByteArray, repeat);
    const QByteArray text = ComposeEventText("SEQ1", kDate, kTime, "FLASH", "10", repeat);
    QVERIFY(text.contains("<repeat>\r\n" + repeat + "\r\n</repeat>"));
    EventReading reading;
    ParseEventText(text, reading);
    QCOMPARE(reading.repeat, std::optional<QByteArray>(repeat));
    QVERIFY(*reading.repeat != "0");
}

void EventTextTest::missingTagsCutAtFixedOffsets()
{
    // Without "<impulse>" the pulse cut starts at character 11; without "</period>" the
    // period's length is negative.
    QByteArray text = kSeq1;
    text.replace("<impulse>", "<IMPULSE>");
    text.replace("</period>", "</PERIOD>");
    EventReading reading;
    ParseEventText(text, reading);
    // "<event>\r\n" is 9 bytes, so index 10, the 11th character, falls just after the 'S' of SEQ1;
    // the cut runs up to ".imp\r\n</impulse>".
    const QByteArray fromCharacter11 = text.mid(10, text.indexOf(".imp\r\n</impulse>") - 10);
    QVERIFY(fromCharacter11.startsWith("EQ1.eve\r\n<start>"));
    QCOMPARE(reading.pulseName, std::optional<QByteArray>(fromCharacter11));
    // The period comes back present but empty, and the repeat, whose tags are intact, is still
    // read.
    QCOMPARE(reading.period, std::optional<QByteArray>(QByteArray()));
    QCOMPARE(reading.repeat, std::optional<QByteArray>("0"));

    // Without any tags the name and pulse come back empty; nothing is thrown.
    QCOMPARE(EventNameFromText("no tags"), QByteArray());
    QCOMPARE(EventPulseName("no tags"), QByteArray());
}

void EventTextTest::startThatDoesNotConvertIsRefusedNamingTheText_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QString>("named");
    // Whether the date had already converted when the time failed.
    QTest::addColumn<bool>("dateRead");
    // The quoted text is a fixed-width cut, ten bytes for the date and eight for the time, so a
    // short field pulls in the next byte: "18/2/2013@" here and "9:38:42\r" for the short hour.
    QTest::newRow("one-digit month")
        << QByteArray("18/2/2013@16:38:42") << "\"18/2/2013@\"" << false;
    QTest::newRow("other separator")
        << QByteArray("18.02.2013@16:38:42") << "\"18.02.2013\"" << false;
    // The form is right, but the date does not exist.
    QTest::newRow("no such day") << QByteArray("31/02/2013@16:38:42") << "\"31/02/2013\"" << false;
    QTest::newRow("year 0") << QByteArray("18/02/0000@16:38:42") << "\"18/02/0000\"" << false;
    QTest::newRow("hours without a leading zero")
        << QByteArray("18/02/2013@9:38:42") << "\"9:38:42\r\"" << true;
    QTest::newRow("hour 24") << QByteArray("18/02/2013@24:00:00") << "\"24:00:00\"" << true;
    QTest::newRow("signs in the time")
        << QByteArray("18/02/2013@+1:-3:42") << "\"+1:-3:42\"" << true;
}

void EventTextTest::startThatDoesNotConvertIsRefusedNamingTheText()
{
    QFETCH(QByteArray, start);
    QFETCH(QString, named);
    QFETCH(bool, dateRead);
    QByteArray text = kSeq1;
    text.replace("18/02/2013@16:38:42", start);
    EventReading reading;
    try {
        ParseEventText(text, reading);
        // Reached only if no DateTimeConversionError was thrown.
        QFAIL("the start was read");
    } catch (const DateTimeConversionError &error) {
        QVERIFY2(error.message().startsWith(named), qPrintable(error.message()));
    }
    // The date is filled in only if it converted before the time failed. The time and every later
    // value stay empty, because reading stops at the throw.
    QCOMPARE(reading.date.has_value(), dateRead);
    QVERIFY(!reading.time);
    QVERIFY(!reading.pulseName);
    QVERIFY(!reading.period);
    QVERIFY(!reading.repeat);
}

void EventTextTest::badTextsGiveAClearErrorOrAReading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("reads");
    // Moves the impulse element from its place to just before "</event>".
    QByteArray reordered = kSeq1;
    reordered.replace("<impulse>\r\nFLASH.imp\r\n</impulse>\r\n", "");
    reordered.replace("</event>", "<impulse>\r\nFLASH.imp\r\n</impulse>\r\n</event>");
    // Removes "</repeat>" from its place and puts it in front of the whole text.
    QByteArray closingBeforeOpening = kSeq1;
    closingBeforeOpening.replace("</repeat>", "");
    closingBeforeOpening.prepend("</repeat>");

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no tags") << QByteArray("just some words that are long enough") << false;
    QTest::newRow("a pulse text") << QByteArray("<impulse>\r\nA.imp\r\n</impulse>\r\n") << false;
    QTest::newRow("not a date") << QByteArray(kSeq1).replace("18/02/2013", "yesterday!") << false;
    // "<start>" is the last thing in the text, so no date follows it.
    QTest::newRow("start at the very end") << QByteArray("<event>\r\n<start>") << false;
    QTest::newRow("elements reordered") << reordered << true;
    QTest::newRow("closing tag first") << closingBeforeOpening << true;
    // Holds only the start, which still reads; the other values come back empty.
    QTest::newRow("only the start") << QByteArray("<start>\r\n18/02/2013@16:38:42\r\n") << true;
}

void EventTextTest::badTextsGiveAClearErrorOrAReading()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, reads);
    EventReading reading;
    try {
        ParseEventText(text, reading);
        QVERIFY(reads);
        QCOMPARE(reading.date, std::optional<QDate>(kDate));
        QCOMPARE(reading.time, std::optional<QTime>(kTime));
        // A text that reads must give every value, even if some are empty.
        QVERIFY(reading.pulseName && reading.period && reading.repeat);
    } catch (const DateTimeConversionError &error) {
        QVERIFY2(!reads, qPrintable(error.message()));
        // Every refusal names its text in quotes first.
        QVERIFY(error.message().startsWith(QLatin1Char('"')));
    }
    // Only this row's empty values are checked here; the other rows that read keep their values.
    if (text == QByteArrayLiteral("<start>\r\n18/02/2013@16:38:42\r\n")) {
        QCOMPARE(reading.pulseName, std::optional<QByteArray>(QByteArray()));
        QCOMPARE(reading.repeat, std::optional<QByteArray>(QByteArray()));
    }
}

void EventTextTest::truncatedTextsNeverCrash()
{
    // Cut after every byte: the start converts only once both date and time are whole, and
    // then the other values are cut from whatever is left.
    const qsizetype timeEnd = kSeq1.indexOf("16:38:42") + 8;
    // Runs from the empty text up to and including the whole text.
    for (qsizetype length = 0; length <= kSeq1.size(); ++length) {
        const QByteArray text = kSeq1.left(length);
        EventReading reading;
        try {
            ParseEventText(text, reading);
            QVERIFY2(length >= timeEnd, qPrintable(QString::number(length)));
            QCOMPARE(reading.time, std::optional<QTime>(kTime));
        } catch (const DateTimeConversionError &) {
            QVERIFY2(length < timeEnd, qPrintable(QString::number(length)));
        }
        // The results are ignored; these calls only have to return on every cut.
        EventNameFromText(text);
        EventPulseName(text);
    }
    EventReading reading;
    // Without its closing tag the repeat comes back empty, while the earlier pulse still reads in
    // full.
    ParseEventText(kSeq1.left(kSeq1.indexOf("</repeat>")), reading);
    QCOMPARE(reading.repeat, std::optional<QByteArray>(QByteArray()));
    QCOMPARE(reading.pulseName, std::optional<QByteArray>("FLASH"));
}

// Builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(EventTextTest)
#include "tst_event_text.moc"
