// The gate in front of texts from files: what passes is what the windows could show and send;
// the first problem is named with its line. The reader column tells which refused texts the
// device listing's reader takes in all the same: those the gate alone keeps from the device.
#include "core/files/text_checks.h"
#include "core/pulse/pulse_text.h"
#include "core/sequence/event_text.h"
#include "listing_texts.h"
#include "worked_examples.h"

#include <QTest>

namespace {

// The worked examples under short names. Rows edit copies of them with replaced, and each expected
// line number counts lines of the edited text.
const QByteArray &kTop = kWorkedPulseText;
const QByteArray &kSeq1 = kWorkedEventText;

// Replaces only the first match, unlike QByteArray::replace. When from is absent, qFatal stops the
// run, so a row whose edit no longer matches cannot pass silently as the unchanged text.
QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = text.indexOf(from);
    if (at < 0)
        qFatal("no \"%s\" in the text", from.constData());
    return text.replace(at, from.size(), to);
}

// True when the listing's pulse reader parses the text without a LuxoraError; this is compared
// with the readerTakesIt column.
bool pulseReaderTakes(const QByteArray &text)
{
    PulseReading reading;
    try {
        ParsePulseText(text, reading);
    } catch (const LuxoraError &) {
        return false;
    }
    return true;
}

// The same check through the event reader.
bool eventReaderTakes(const QByteArray &text)
{
    EventReading reading;
    try {
        ParseEventText(text, reading);
    } catch (const LuxoraError &) {
        return false;
    }
    return true;
}

// Every row in both data functions has these three columns, in this order.
void addColumns()
{
    QTest::addColumn<QByteArray>("text");
    // Empty when the text passes; otherwise the start of the problem.
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("readerTakesIt");
}

} // namespace

class TextChecksTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pulseTextsPassAsTheWindowsShowAndSendThem_data();
    void pulseTextsPassAsTheWindowsShowAndSendThem();
    void eventTextsPassAsTheWindowsShowAndSendThem_data();
    void eventTextsPassAsTheWindowsShowAndSendThem();
};

void TextChecksTest::initTestCase()
{
    // Makes numbers formatted through QLocale in the compared messages read the same on every
    // machine.
    QLocale::setDefault(QLocale::c());
}

void TextChecksTest::pulseTextsPassAsTheWindowsShowAndSendThem_data()
{
    addColumns();
    const QByteArray sinus = PulseText("LONG", 1, 2, 3, kSinus, 200);
    QTest::newRow("the worked example") << kTop << QString() << true;
    QTest::newRow("200 ms") << sinus << QString() << true;
    QTest::newRow("1 ms") << PulseText("ONE", 9, 9, 9, kSquare, 1) << QString() << true;
    QTest::newRow("triangle") << PulseText("T", 9, 80, 9, kTriangle, 20) << QString() << true;
    QTest::newRow("rampup") << PulseText("U", 9, 80, 9, kRampUp, 20) << QString() << true;
    QTest::newRow("rampdown") << PulseText("D", 9, 80, 9, kRampDown, 20) << QString() << true;
    QTest::newRow("custom") << replaced(kTop, "square", "custom") << QString() << true;
    // Removing the type word leaves an empty type line, which passes.
    QTest::newRow("no type line, as a pulse without a curve kind is written")
        << replaced(kTop, "<type>\r\nsquare\r\n", "<type>\r\n") << QString() << true;
    // Leading zeros pass: "00003" still reads as 3 ms, and "0146" below as the level 146.
    QTest::newRow("a duration written wider than one can type")
        << replaced(kTop, "\r\n3\r\n", "\r\n00003\r\n") << QString() << true;
    QTest::newRow("a level written wide") << replaced(kTop, "146", "0146") << QString() << true;
    QTest::newRow("a dotted name") << replaced(kTop, "TOP.imp", "A.B.imp") << QString() << true;
    // A nine-character name still passes the gate.
    QTest::newRow("a name longer than one can type")
        << replaced(kTop, "TOP.imp", "NINECHARS.imp") << QString() << true;
    QTest::newRow("a UTF-8 name") << replaced(kTop, "TOP.imp", "Lumi\xC3\xA8re.imp") << QString()
                                  << true;

    QTest::newRow("a byte order mark")
        << "\xEF\xBB\xBF" + kTop << QStringLiteral("line 1: begins with a UTF-8 byte order mark")
        << true;
    QTest::newRow("LF line ends") << QByteArray(kTop).replace("\r\n", "\n")
                                  << QStringLiteral("line 1: ends with LF alone") << false;
    QTest::newRow("a lone CR") << replaced(kTop, "146\r\n", "146\r\r\n")
                               << QStringLiteral("line 7: holds a CR without LF") << false;
    QTest::newRow("a duration of -5 without samples")
        << replaced(kTop, "3\r\n</duration>", "-5\r\n</duration>").replace("255;128;000\r\n", "")
        << QStringLiteral("line 4: the duration \"-5\" is not a whole number") << true;
    QTest::newRow("a duration of 0 without samples")
        << replaced(kTop, "3\r\n</duration>", "0\r\n</duration>").replace("255;128;000\r\n", "")
        << QStringLiteral("line 4: the duration 0 ms is not 1 to 200 ms") << true;
    QTest::newRow("a signed duration") << replaced(kTop, "\r\n3\r\n", "\r\n+3\r\n")
                                       << QStringLiteral("line 4: the duration \"+3\"") << true;
    // 201 is just above the 200 ms bound; both the gate and the reader refuse it.
    QTest::newRow("201 ms") << replaced(sinus, "\r\n200\r\n", "\r\n201\r\n")
                            << QStringLiteral("line 4: the duration 201 ms is not 1 to 200 ms")
                            << false;
    QTest::newRow("a level of 300") << replaced(kTop, "146", "300")
                                    << QStringLiteral("line 7: the maximum level 300 is not 0 to "
                                                      "255")
                                    << true;
    // An empty level line is not a whole number, and the reader refuses it as well.
    QTest::newRow("no level") << replaced(kTop, "146\r\n", "\r\n")
                              << QStringLiteral("line 7: the maximum level \"\" is not a whole")
                              << false;
    QTest::newRow("an unknown type word")
        << replaced(kTop, "square", "zigzag")
        << QStringLiteral("line 10: the type word \"zigzag\" is none of") << true;
    QTest::newRow("the frame's stop marker")
        << replaced(kTop, "square", "squ%re") << QStringLiteral("line 10: the type word") << true;
    QTest::newRow("a component of 300")
        << replaced(kTop, "255;128;000\r\n</wave>", "300;128;000\r\n</wave>")
        << QStringLiteral("line 15: the component 300 is above 255") << true;
    // "-01" does not match the sample line form at all, so it is reported as not a sample line
    // rather than as a value out of range.
    QTest::newRow("a component of -01")
        << replaced(kTop, "255;128;000\r\n</wave>", "-01;128;000\r\n</wave>")
        << QStringLiteral("line 15: \"-01;128;000\" is not a sample line") << true;
    // A fourth sample line for a duration of 3 is reported on its own line, 16.
    QTest::newRow("a sample line too many")
        << replaced(kTop, "</wave>", "255;128;000\r\n</wave>")
        << QStringLiteral("line 16: \"255;128;000\" is a sample line too many") << true;
    QTest::newRow("a sample line short")
        << replaced(kTop, "255;128;000\r\n</wave>", "</wave>")
        << QStringLiteral("line 15: \"</wave>\" after 2 sample lines; the duration 3 needs 3")
        << false;
    QTest::newRow("something after the closing tag")
        << kTop + "junk" << QStringLiteral("line 17: \"</impulse>\" is expected, not") << true;
    // Even a single trailing CR LF after the closing tag is refused by the gate, while the reader
    // takes it.
    QTest::newRow("CR LF after the closing tag")
        << kTop + "\r\n"
        << QStringLiteral("line 17: \"</impulse>\" ends the text") << true;
    // kMaxTextFileBytes spaces after a valid text push it past the limit; this message carries no
    // line number.
    QTest::newRow("larger than the limit") << kTop + QByteArray(kMaxTextFileBytes, ' ')
                                           << QStringLiteral("is larger than 16384 bytes") << true;
    QTest::newRow("a name with a folder") << replaced(kTop, "TOP.imp", "../x.imp")
                                          << QStringLiteral("line 2: the pulse name \"../x\": A "
                                                            "pulse name cannot hold \"/\"")
                                          << true;
    QTest::newRow("a name of spaces") << replaced(kTop, "TOP.imp", "  .imp")
                                      << QStringLiteral("line 2: the pulse name \"  \"") << true;
    QTest::newRow("a name without .imp")
        << replaced(kTop, "TOP.imp", "TOP")
        << QStringLiteral("line 2: the pulse name line \"TOP\" does not end with \".imp\"") << true;
    // The expected name is built with QString::fromUtf8, so it matches the way the message shows
    // the invalid byte.
    QTest::newRow("a name that is not UTF-8")
        << replaced(kTop, "TOP.imp", "T\xFFP.imp")
        << QString::fromUtf8("line 2: the pulse name \"T\xEF\xBF\xBDP\" is not valid UTF-8")
        << true;
    QTest::newRow("an event") << kSeq1 << QStringLiteral("line 1: \"<impulse>\" is expected")
                              << false;
    QTest::newRow("no text") << QByteArray()
                             << QStringLiteral("line 1: the text ends where \"<impulse>\"")
                             << false;
}

// An empty problem demands no problem at all; otherwise only the start of the message is compared.
// The reader's verdict is checked separately from the gate's.
void TextChecksTest::pulseTextsPassAsTheWindowsShowAndSendThem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QFETCH(bool, readerTakesIt);
    const QString found = PulseTextProblem(text);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(problem), qPrintable(found));
    QCOMPARE(pulseReaderTakes(text), readerTakesIt);
}

void TextChecksTest::eventTextsPassAsTheWindowsShowAndSendThem_data()
{
    addColumns();
    QTest::newRow("the worked example") << kSeq1 << QString() << true;
    QTest::newRow("as the window composes it") << EventText("A.B", "12") << QString() << true;
    // An event text with an empty event name passes.
    QTest::newRow("no event name, as before any listing")
        << replaced(kSeq1, "SEQ1.eve", ".eve") << QString() << true;
    QTest::newRow("no repeat") << replaced(kSeq1, "\r\n0\r\n", "\r\n\r\n") << QString() << true;
    QTest::newRow("a count of none")
        << replaced(kSeq1, "\r\n0\r\n", "\r\n00\r\n") << QString() << true;
    // A period with a colon passes, as does one written with leading zeros.
    QTest::newRow("a period with a colon")
        << replaced(kSeq1, "\r\n10\r\n", "\r\n1:30\r\n") << QString() << true;
    QTest::newRow("a period written wider than one can type")
        << replaced(kSeq1, "\r\n10\r\n", "\r\n000010\r\n") << QString() << true;

    QTest::newRow("a byte order mark")
        << "\xEF\xBB\xBF" + kSeq1 << QStringLiteral("line 1: begins with a UTF-8 byte order mark")
        << true;
    // Dashes instead of slashes make the start fail to convert, and the reader refuses it as well.
    QTest::newRow("a date that does not convert")
        << replaced(kSeq1, "18/02/2013", "18-02-2013")
        << QStringLiteral("line 4: the start \"18-02-2013@16:38:42\" is not a date and a time "
                          "such as 18/02/2013@16:38:42")
        << false;
    QTest::newRow("no pulse") << replaced(kSeq1, "FLASH.imp", ".imp")
                              << QStringLiteral("line 7: the pulse name \"\"") << true;
    QTest::newRow("a pulse name with a folder")
        << replaced(kSeq1, "FLASH.imp", "a/b.imp")
        << QStringLiteral("line 7: the pulse name \"a/b\": A pulse name cannot hold \"/\"") << true;
    // A "%" in the event name is refused with the same wording as for pulse names.
    QTest::newRow("the frame's stop marker")
        << replaced(kSeq1, "SEQ1.eve", "SEQ%.eve")
        << QStringLiteral("line 2: the event name \"SEQ%\": A pulse name cannot hold \"%\"")
        << true;
    QTest::newRow("no period") << replaced(kSeq1, "\r\n10\r\n", "\r\n\r\n")
                               << QStringLiteral("line 10: the period is empty") << true;
    QTest::newRow("a period with a letter")
        << replaced(kSeq1, "\r\n10\r\n", "\r\n1O\r\n")
        << QStringLiteral("line 10: the period \"1O\" holds other characters") << true;
    // The minus sign counts as a character other than those allowed, so -1 is refused.
    QTest::newRow("a negative repeat")
        << replaced(kSeq1, "\r\n0\r\n", "\r\n-1\r\n")
        << QStringLiteral("line 13: the repeat \"-1\" holds other characters") << true;
    QTest::newRow("CR LF after the closing tag")
        << kSeq1 + "\r\n"
        << QStringLiteral("line 15: \"</event>\" ends the text") << true;
    QTest::newRow("a pulse") << kTop << QStringLiteral("line 1: \"<event>\" is expected") << false;
}

// The same checks as for pulses, through EventTextProblem and the event reader.
void TextChecksTest::eventTextsPassAsTheWindowsShowAndSendThem()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QFETCH(bool, readerTakesIt);
    const QString found = EventTextProblem(text);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(problem), qPrintable(found));
    QCOMPARE(eventReaderTakes(text), readerTakesIt);
}

QTEST_GUILESS_MAIN(TextChecksTest)
#include "tst_text_checks.moc"
