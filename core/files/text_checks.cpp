/*
 * Checks a pulse or event text against the exact line layout the device stores, and stops at the
 * first problem. TextLines walks the bytes one line at a time and checks each line's ending as it
 * takes it. Any failed step throws a Refusal whose message carries the line number. checkPulse and
 * checkEvent call the expect, value, name and number steps in the order the tags appear. problemOf
 * builds a fresh TextLines for each call and turns a caught Refusal into the returned text, so the
 * public functions give an empty text only when every step passed.
 */
#include "core/files/text_checks.h"

#include "core/protocol/device_layout.h"
#include "core/protocol/pulse_names.h"
#include "core/protocol/text_tags.h"
#include "core/pulse/pulse_text.h"
#include "core/pulse/waveforms.h"
#include "core/sequence/event_date_format.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QTime>

#include <algorithm>

namespace {

// Exists only to give tr() a translation context for the messages below.
struct TextChecks
{
    Q_DECLARE_TR_FUNCTIONS(TextChecks)
};

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kCustomType = QByteArrayLiteral("custom");
// The longest part of a line that a message quotes; shown() adds "..." when the line is longer.
constexpr qsizetype kShownBytes = 40;
// Serves both as the largest colour component and as the largest maximum level.
constexpr int kMaxComponent = 255;

// The first problem found; ends the check.
struct Refusal
{
    QString message;
};

// A line as it can be shown in one line of a message: at most kShownBytes bytes, control
// characters written out.
QString shown(QByteArrayView line)
{
    QByteArray text;
    // Only the first kShownBytes bytes are copied. CR and LF become \r and \n, and other control
    // bytes and DEL become a two-digit hex escape, so a tab (9) shows as \x09 and the message
    // stays on one line.
    for (const char c : line.first(std::min(line.size(), kShownBytes))) {
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (quint8(c) < 0x20 || c == 0x7F)
            text += "\\x" + QByteArray::number(quint8(c), 16).rightJustified(2, '0');
        else
            text += c;
    }
    if (line.size() > kShownBytes)
        text += "...";
    // Bytes from 0x80 up are kept and decoded as UTF-8, so a line cut at the limit in the middle
    // of a character ends with a replacement character.
    return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"');
}

// Gives true for an empty text, as std::all_of does on an empty range, so callers that need at
// least one digit test for emptiness first; with colonToo, ":" passes as well.
bool allDigits(const QByteArray &text, bool colonToo = false)
{
    return std::all_of(text.cbegin(), text.cend(), [colonToo](char c) {
        return (c >= '0' && c <= '9') || (colonToo && c == ':');
    });
}

// The value of a line of digits, however many leading zeros it has; -1 past a million.
int digitsValue(const QByteArray &digits)
{
    // Leading zeros are skipped but the last character is always kept, so "000" reads as "0".
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == '0')
        ++first;
    // More than six significant digits gives -1 without calling toInt, so no input width can
    // overflow int: "0001000000" keeps seven digits and gives -1, while "00003" gives 3.
    return digits.size() - first > 6 ? -1 : digits.mid(first).toInt();
}

// The text's lines, taken one after the other; each is checked to end with CR LF (the last one
// with nothing at all) when it is taken, so that the first problem is the one named.
class TextLines
{
public:
    // Holds a reference to the text, so the text must outlive this object; problemOf keeps both on
    // its stack for one check.
    explicit TextLines(const QByteArray &text)
        : m_text(text)
    {
        if (text.startsWith(kByteOrderMark)) {
            refuse(1,
                   TextChecks::tr("begins with a UTF-8 byte order mark (BOM); a device text "
                                  "begins with its first tag"));
        }
        // Thrown without a line number, since the problem lies in the whole text.
        if (text.size() > kMaxTextFileBytes) {
            throw Refusal {TextChecks::tr("is larger than %1 bytes, far more than any pulse or "
                                          "event text")
                               .arg(kMaxTextFileBytes)};
        }
    }

    // Every refusal throws, so nothing after a failed step runs.
    [[noreturn]] void refuse(int line, const QString &problem) const
    {
        throw Refusal {TextChecks::tr("line %1: %2").arg(line).arg(problem)};
    }
    [[noreturn]] void refuse(const QString &problem) const { refuse(m_number, problem); }

    // The number of the line last taken.
    int lineNumber() const { return m_number; }

    QByteArray next(const QString &expected)
    {
        // The number goes up before the end check, so a text that stops early is refused with the
        // number of the line that does not come.
        ++m_number;
        if (m_position >= m_text.size()) {
            refuse(TextChecks::tr("the text ends where %1 is expected").arg(expected));
        }
        // A line ends at the next line end; a line with none runs to the end of the text and
        // counts as the last line.
        qsizetype end = m_text.indexOf(kLineEnd, m_position);
        const bool last = end < 0;
        if (last)
            end = m_text.size();
        const QByteArray line = m_text.mid(m_position, end - m_position);
        // Once the CR LF pairs are split off, a lone LF or CR can only remain inside the line, so
        // these two checks catch every other kind of line ending.
        if (line.contains('\n'))
            refuse(TextChecks::tr("ends with LF alone; lines end with CR LF"));
        if (line.contains('\r'))
            refuse(TextChecks::tr("holds a CR without LF; lines end with CR LF"));
        // After the last line the position equals the text's size, so the next call refuses. A
        // text that ends with CR LF also reaches the size, but with m_lastHadLineEnd set to true.
        m_position = last ? end : end + kLineEnd.size();
        m_lastHadLineEnd = !last;
        return line;
    }

    // Looks at the coming line without moving on, counting it or checking its ending; at the end
    // of the text it gives an empty line.
    QByteArray peek() const
    {
        const qsizetype end = m_text.indexOf(kLineEnd, m_position);
        return m_text.mid(m_position, end < 0 ? -1 : end - m_position);
    }

    void expect(QByteArrayView tag)
    {
        // The tag must match byte for byte and must be followed by CR LF, since more lines come
        // after an opening or inner tag.
        const QByteArray line = next(shown(tag));
        if (line != tag) {
            refuse(TextChecks::tr("%1 is expected, not %2").arg(shown(tag), shown(line)));
        }
        if (!m_lastHadLineEnd) {
            refuse(TextChecks::tr("the text ends after %1, without CR LF").arg(shown(tag)));
        }
    }

    // The closing tag of the whole text: its last line, with no CR LF after it.
    void expectLast(QByteArrayView tag)
    {
        const QByteArray line = next(shown(tag));
        if (line != tag)
            refuse(TextChecks::tr("%1 is expected, not %2").arg(shown(tag), shown(line)));
        // Only the closing tag may lack CR LF; a CR LF after it is refused, even with nothing more
        // after it.
        if (m_lastHadLineEnd) {
            refuse(TextChecks::tr("%1 ends the text: nothing may follow it, not even CR LF")
                       .arg(shown(tag)));
        }
    }

    // A value line; must be followed by a line.
    QByteArray value(const QString &what)
    {
        const QByteArray line = next(what);
        if (!m_lastHadLineEnd)
            refuse(TextChecks::tr("the text ends after the %1, without CR LF").arg(what));
        return line;
    }

    // Name + extension; the name follows the pulse-name rule, and may be empty only when
    // emptyAllowed.
    QByteArray name(const QString &what, QByteArrayView extension, bool emptyAllowed)
    {
        const QByteArray line = value(what);
        if (!line.endsWith(extension)) {
            refuse(TextChecks::tr("the %1 line %2 does not end with %3")
                       .arg(what, shown(line), shown(extension)));
        }
        // Only what is left after cutting the extension is checked. An event line of just ".eve"
        // gives an empty name, which is allowed for events only.
        const QByteArray name = line.chopped(extension.size());
        if (name.isEmpty() && emptyAllowed)
            return name;
        // Invalid UTF-8 decodes to replacement characters, so encoding it again no longer gives
        // the same bytes, and the name is refused before the pulse-name rule sees it.
        const QString decoded = QString::fromUtf8(name);
        if (decoded.toUtf8() != name)
            refuse(TextChecks::tr("the %1 %2 is not valid UTF-8").arg(what, shown(name)));
        const QString problem = PulseNameProblem(decoded);
        if (!problem.isEmpty())
            refuse(TextChecks::tr("the %1 %2: %3").arg(what, shown(name), problem));
        return name;
    }

    // Digits alone, leading zeros allowed; the value from minimum to maximum, with its unit.
    int number(const QString &what, int minimum, int maximum, const QString &unit = QString())
    {
        const QByteArray line = value(what);
        // An empty line is refused here because allDigits accepts it.
        if (line.isEmpty() || !allDigits(line)) {
            refuse(
                TextChecks::tr("the %1 %2 is not a whole number of digits").arg(what, shown(line)));
        }
        const int value = digitsValue(line);
        // The test value < 0 catches the -1 that digitsValue gives for seven or more digits. For a
        // maximum level of "0300" the message reads: the maximum level 0300 is not 0 to 255. The
        // input is quoted as written, with its leading zeros.
        if (value < minimum || value > maximum || value < 0) {
            const QString withUnit =
                unit.isEmpty() ? QStringLiteral("%1") : QStringLiteral("%1 ") + unit;
            refuse(TextChecks::tr("the %1 %2 is not %3 to %4")
                       .arg(what, withUnit.arg(QString::fromLatin1(line.left(kShownBytes))),
                            QString::number(minimum), withUnit.arg(maximum)));
        }
        return value;
    }

private:
    const QByteArray &m_text;
    qsizetype m_position = 0;
    int m_number = 0;
    bool m_lastHadLineEnd = true;
};

// Checks only the width and the two separators; the caller checks that the components are digits.
// The size test comes first, so a shorter line is never indexed.
bool looksLikeSample(const QByteArray &line)
{
    return line.size() == 11 && line[3] == ';' && line[7] == ';';
}

// "RRR;GGG;BBB": the reader takes the components at fixed places in lines of exactly this width.
void checkSample(TextLines &lines, int sample, int duration)
{
    const QByteArray line =
        lines.value(TextChecks::tr("sample line %1 of %2").arg(sample + 1).arg(duration));
    // A closing tag where a sample is due gets its own message with the count. With duration 5, a
    // "</wave>" in place of the fourth sample line reports 3 sample lines and that 5 are needed.
    if (line == kWaveTag.close) {
        lines.refuse(TextChecks::tr("\"</wave>\" after %1 sample lines; the duration %2 needs %2")
                         .arg(sample)
                         .arg(duration));
    }
    // The line must be exactly eleven bytes, with ";" at offsets 3 and 7 and digits in the other
    // nine places, so both "255;128;0" and "255,128,000" fail here.
    const bool shaped = looksLikeSample(line) && allDigits(line.left(3))
        && allDigits(line.mid(4, 3)) && allDigits(line.mid(8, 3));
    if (!shaped) {
        lines.refuse(TextChecks::tr("%1 is not a sample line: three components of three digits "
                                    "separated by \";\", such as 255;128;000")
                         .arg(shown(line)));
    }
    // Each three-digit field is at most 999, so toInt always succeeds; "256;000;000" is refused as
    // a component of 256, above 255.
    for (const qsizetype start : {0, 4, 8}) {
        if (line.mid(start, 3).toInt() > kMaxComponent) {
            lines.refuse(TextChecks::tr("the component %1 is above %2")
                             .arg(QString::fromLatin1(line.mid(start, 3)))
                             .arg(kMaxComponent));
        }
    }
}

bool isTypeWord(const QByteArray &word)
{
    if (word == kCustomType)
        return true;
    // Accepts "custom", or the word TypeWord gives for any kind from kSquare through kRampDown;
    // the comparison is exact, so case must match.
    for (int kind = kSquare; kind <= kRampDown; ++kind) {
        if (word == TypeWord(kind))
            return true;
    }
    return false;
}

void checkPulse(TextLines &lines)
{
    // The steps follow the order of the tags in the stored text, and each takes the next line, so
    // a line out of place is refused at its own number.
    lines.expect(kImpulseTag.open);
    lines.name(TextChecks::tr("pulse name"), kPulseExtension, false);
    lines.expect(kDurationTag.open);
    // The duration is kept so the sample lines below can be counted against it.
    const int duration =
        lines.number(TextChecks::tr("duration"), 1, kMaxPulseDuration, TextChecks::tr("ms"));
    lines.expect(kDurationTag.close);
    lines.expect(kMaxLevelTag.open);
    lines.number(TextChecks::tr("maximum level"), 0, kMaxComponent);
    lines.expect(kMaxLevelTag.close);
    lines.expect(kTypeTag.open);
    // A pulse without a waveform kind has no type line.
    if (lines.peek() != kTypeTag.close) {
        // A text that ends right after the type tag fails here, with the missing-line message,
        // because peek then gives an empty line that is not the closing tag.
        const QByteArray word = lines.value(TextChecks::tr("type word"));
        if (!isTypeWord(word)) {
            lines.refuse(TextChecks::tr("the type word %1 is none of square, sinus, triangle, "
                                        "rampup, rampdown and custom")
                             .arg(shown(word)));
        }
    }
    lines.expect(kTypeTag.close);
    lines.expect(kWaveTag.open);
    // Takes exactly duration sample lines; checkSample finds the case where there are too few.
    for (int sample = 0; sample < duration; ++sample)
        checkSample(lines, sample, duration);
    // An extra line shaped like a sample is named with the next line's number, since peek did not
    // move on; any other extra line fails at the closing tag instead.
    if (looksLikeSample(lines.peek())) {
        lines.refuse(lines.lineNumber() + 1,
                     TextChecks::tr("%1 is a sample line too many: the duration is %2")
                         .arg(shown(lines.peek()), QString::number(duration)));
    }
    lines.expect(kWaveTag.close);
    lines.expectLast(kImpulseTag.close);
}

void checkStart(TextLines &lines)
{
    const QByteArray line = lines.value(TextChecks::tr("start"));
    // The line must be exactly 19 bytes: a 10-byte date, "@" at offset 10 and the last 8 bytes as
    // the time, and both readers must accept their part. The length test also guards the index.
    const bool readable = line.size() == 19 && line[10] == '@' && ReadEventDate(line.left(10))
        && ReadEventTime(line.mid(11));
    if (!readable) {
        // The example is built with EventDateText and EventTimeText rather than typed in, so it
        // follows their format.
        const QByteArray example =
            EventDateText(QDate(2013, 2, 18)) + '@' + EventTimeText(QTime(16, 38, 42));
        lines.refuse(TextChecks::tr("the start %1 is not a date and a time such as %2")
                         .arg(shown(line), QString::fromLatin1(example)));
    }
}

// Digits and ":", as the sequence window lets one type them.
void checkSequenceField(TextLines &lines, const QString &what, bool emptyAllowed)
{
    const QByteArray line = lines.value(what);
    // An empty line passes allDigits, so only this check can refuse it; the repeat may stay empty.
    if (line.isEmpty() && !emptyAllowed)
        lines.refuse(TextChecks::tr("the %1 is empty").arg(what));
    // Only the characters are checked, not how the digits and colons are arranged, so "::" passes.
    if (!allDigits(line, true)) {
        lines.refuse(TextChecks::tr("the %1 %2 holds other characters than digits and \":\"")
                         .arg(what, shown(line)));
    }
}

void checkEvent(TextLines &lines)
{
    // Walks the event's tags the same way checkPulse walks a pulse's; the event name may be empty.
    lines.expect(kEventTag.open);
    lines.name(TextChecks::tr("event name"), kEventExtension, true);
    lines.expect(kStartTag.open);
    checkStart(lines);
    lines.expect(kStartTag.close);
    lines.expect(kImpulseTag.open);
    lines.name(TextChecks::tr("pulse name"), kPulseExtension, false);
    lines.expect(kImpulseTag.close);
    lines.expect(kPeriodTag.open);
    checkSequenceField(lines, TextChecks::tr("period"), false);
    lines.expect(kPeriodTag.close);
    lines.expect(kRepeatTag.open);
    checkSequenceField(lines, TextChecks::tr("repeat"), true);
    lines.expect(kRepeatTag.close);
    lines.expectLast(kEventTag.close);
}

// Each call gets its own TextLines, so no state carries over from one text to the next. Only a
// Refusal is caught; any other exception reaches the caller.
QString problemOf(const QByteArray &text, void (*check)(TextLines &))
{
    try {
        TextLines lines(text);
        check(lines);
    } catch (const Refusal &refusal) {
        return refusal.message;
    }
    return {};
}

} // namespace

// An empty result means the text passed every step of checkPulse.
QString PulseTextProblem(const QByteArray &text)
{
    return problemOf(text, checkPulse);
}

QString EventTextProblem(const QByteArray &text)
{
    return problemOf(text, checkEvent);
}
