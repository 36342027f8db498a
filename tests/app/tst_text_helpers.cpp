/*
 * Tests the text helpers without a GUI application. They cover cutting a byte string after the
 * first or the last occurrence of a marker, stripping the final extension, and left zero padding
 * for both QString and QByteArray. They also cover strict decimal-to-int conversion, which throws
 * a ConversionError that quotes the refused text. Every test is data-driven, with one row per
 * case.
 */
#include "core/base/errors.h"
#include "core/base/text_helpers.h"

#include <QTest>

class TextHelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void cutsAroundMarkers_data();
    void cutsAroundMarkers();
    void stripsTheLastExtension_data();
    void stripsTheLastExtension();
    void zeroPadsWithoutCutting_data();
    void zeroPadsWithoutCutting();
    void decimalTextConverts_data();
    void decimalTextConverts();
    void nonDecimalTextIsRefusedNamingTheText_data();
    void nonDecimalTextIsRefusedNamingTheText();
};

void TextHelpersTest::cutsAroundMarkers_data()
{
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("afterFirst");
    QTest::addColumn<QByteArray>("afterLast");
    // afterFirst is the text after the first marker and afterLast the text after the last; an
    // absent marker, a marker at the very end and an empty marker all give an empty result.
    QTest::newRow("dots") << QByteArray(".") << QByteArray("a.b.c") << QByteArray("b.c")
                          << QByteArray("c");
    QTest::newRow("absent") << QByteArray(".") << QByteArray("abc") << QByteArray() << QByteArray();
    QTest::newRow("at the end") << QByteArray(".") << QByteArray("abc.") << QByteArray()
                                << QByteArray();
    // Lowercase "x" does not match "X", so both cuts fall at the single uppercase X.
    QTest::newRow("case-sensitive")
        << QByteArray("X") << QByteArray("axbXc") << QByteArray("c") << QByteArray("c");
    QTest::newRow("long marker") << QByteArray("<a>") << QByteArray("1<a>2<a>3")
                                 << QByteArray("2<a>3") << QByteArray("3");
    // In "aaaab" the first "aa" starts at index 0, leaving "aab"; the last starts at index 2,
    // leaving "b".
    QTest::newRow("overlapping") << QByteArray("aa") << QByteArray("aaaab") << QByteArray("aab")
                                 << QByteArray("b");
    QTest::newRow("empty marker") << QByteArray() << QByteArray("abc") << QByteArray()
                                  << QByteArray();
}

void TextHelpersTest::cutsAroundMarkers()
{
    QFETCH(QByteArray, marker);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, afterFirst);
    QFETCH(QByteArray, afterLast);
    QCOMPARE(TextAfterFirst(marker, text), afterFirst);
    QCOMPARE(TextAfterLast(marker, text), afterLast);
}

void TextHelpersTest::stripsTheLastExtension_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("stripped");
    QTest::newRow("pulse file") << QByteArray("FLASH.imp") << QByteArray("FLASH");
    // Only the text after the last dot is removed.
    QTest::newRow("two dots") << QByteArray("a.b.c") << QByteArray("a.b");
    QTest::newRow("no dot") << QByteArray("abc") << QByteArray("abc");
    // A dot with nothing after it is kept, while a name that is only an extension, like ".eve",
    // becomes empty.
    QTest::newRow("trailing dot") << QByteArray("abc.") << QByteArray("abc.");
    QTest::newRow("only extension") << QByteArray(".eve") << QByteArray("");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TextHelpersTest::stripsTheLastExtension()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, stripped);
    QCOMPARE(StripExtension(text), stripped);
}

void TextHelpersTest::zeroPadsWithoutCutting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");
    // Width is a minimum: shorter text gets leading zeros, as "7" becomes "007", and text at or
    // beyond the width is returned as it is.
    QTest::newRow("7") << "7" << 3 << "007";
    QTest::newRow("empty") << "" << 3 << "000";
    QTest::newRow("longer") << "1234" << 3 << "1234";
    QTest::newRow("exact") << "255" << 3 << "255";
}

void TextHelpersTest::zeroPadsWithoutCutting()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, padded);
    QCOMPARE(ZeroPad(text, width), padded);
    // The byte-array overload must pad the same way.
    QCOMPARE(ZeroPad(text.toLatin1(), width), padded.toLatin1());
}

void TextHelpersTest::decimalTextConverts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("146") << 146;
    QTest::newRow("leading zeros") << QByteArray("010") << 10;
    QTest::newRow("negative") << QByteArray("-47") << -47;
    QTest::newRow("plus") << QByteArray("+5") << 5;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // The smallest int is written as -2147483647 - 1 so that the expression stays an int.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
}

void TextHelpersTest::decimalTextConverts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(decimalToInt(text), value);
}

void TextHelpersTest::nonDecimalTextIsRefusedNamingTheText_data()
{
    QTest::addColumn<QByteArray>("text");
    // Each row must throw: no digits, a leading space, a sign alone, one past the largest int, far
    // beyond it, and a hex prefix.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("letters") << QByteArray("abc");
    QTest::newRow("space") << QByteArray(" 12");
    QTest::newRow("sign only") << QByteArray("-");
    QTest::newRow("too large") << QByteArray("2147483648");
    QTest::newRow("huge") << QByteArray("99999999999999999999999");
    QTest::newRow("hex") << QByteArray("0x10");
}

void TextHelpersTest::nonDecimalTextIsRefusedNamingTheText()
{
    QFETCH(QByteArray, text);
    try {
        decimalToInt(text);
        QFAIL("no error");
    } catch (const ConversionError &e) {
        // The message must contain the refused text inside double quotes.
        QVERIFY(e.message().contains(QString::fromUtf8("\"" + text + "\"")));
    }
}

QTEST_APPLESS_MAIN(TextHelpersTest)
#include "tst_text_helpers.moc"
