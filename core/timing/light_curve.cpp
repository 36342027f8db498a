/*
 * Reads a light curve table from text or a file into a LightCurve. The text is made UTF-8 with
 * newline ends and its blank and # lines are dropped. The delimiter, field count and header row
 * are then found from the table's lines. CurveReader resolves the frame, time and signal columns
 * and reads each later row, leaving out rows with an unreadable signal or time and throwing
 * LightCurveError, prefixed by the source, for other faults. It keeps state across rows, so each
 * parse builds a new one.
 */
#include "core/timing/light_curve.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <map>
#include <optional>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(LightCurve)
};

// Fields between delimiters; a field in double quotes may hold the delimiter, and "" in it
// stands for one quote.
std::vector<QByteArray> splitFields(const QByteArray &line, char delimiter)
{
    std::vector<QByteArray> fields;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Traced with a comma delimiter, a,"b,c","""" gives the fields a, b,c and a single
            // quote.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote opens quoting anywhere in a field, not only at its start.
            quoted = true;
        } else if (c == delimiter) {
            fields.push_back(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always pushed, so an empty line yields one empty field; trimming after
    // unquoting also strips spaces that were inside quotes.
    fields.push_back(field.trimmed());
    return fields;
}

std::optional<double> number(QByteArray field, bool decimalComma)
{
    // With a decimal comma every comma becomes a point before parsing, so 12,5 reads as 12.5.
    if (decimalComma)
        field.replace(',', '.');
    bool ok = false;
    const double value = field.toDouble(&ok);
    // Infinite and NaN values are refused like unreadable text.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The text as UTF-8 with "\n" line ends: UTF-16 read by its byte-order mark, a UTF-8 mark
// dropped, CR LF and lone CR made "\n".
QByteArray normalised(const QByteArray &text, const QString &source)
{
    QByteArray utf8 = text;
    if (text.startsWith("\xff\xfe") || text.startsWith("\xfe\xff")) {
        QStringDecoder decoder(text.startsWith("\xff\xfe") ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE);
        utf8 = QString(decoder(text.mid(2))).toUtf8();
    } else if (text.startsWith("\xef\xbb\xbf")) {
        utf8 = text.mid(3);
    } else if (text.count('\0') > text.size() / 4) {
        throw LightCurveError(source
                              + Texts::tr(": is not text (UTF-16 without its byte-order mark?): "
                                          "save it as UTF-8 or CSV"));
    }
    // CR LF is replaced before lone CR; the other order would turn each CR LF into two line ends.
    utf8.replace("\r\n", "\n");
    utf8.replace('\r', '\n');
    return utf8;
}

// A time of day, bracketed or not: 23:59:59.875 or [23:59:59,875].
std::optional<double> timeOfDay(QByteArray text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\[?(\\d{1,2}):(\\d{2}):(\\d{2}(?:[.,]\\d+)?)\\]?$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(text.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    // The fraction takes a point or a comma, each bracket is optional, and 23:59:59.875 gives
    // 86399.875 seconds after midnight.
    const double seconds = match.captured(3).replace(u',', u'.').toDouble();
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    if (hours > 23 || minutes > 59 || seconds >= 61)
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

// Whether a header names a signal, best first: 0 plainly (signal, flux, appsum, intensity, with
// (1), 1, T1 or target after it), 1 one of those with target in it, 2 starting with one; -1 not.
int signalRank(const QString &name)
{
    static const QRegularExpression plain(
        QStringLiteral("^(signal|flux|appsum|intensity)([\\s_-]*(\\(1\\)|1|t1|\\(?target\\)?))?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression word(QStringLiteral("^(signal|flux|appsum|intensity)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = name.trimmed();
    // Flux_T1 and signal(target) rank 0, Signal target2 ranks 1 and flux2 ranks 2, all matched
    // whatever the case.
    if (plain.match(trimmed).hasMatch())
        return 0;
    if (word.match(trimmed).hasMatch()
        && trimmed.contains(QLatin1String("target"), Qt::CaseInsensitive))
        return 1;
    if (word.match(trimmed).hasMatch())
        return 2;
    return -1;
}

class CurveReader
{
public:
    CurveReader(const LightCurveColumns &columns, const QString &source, const QDate &date)
        : m_columns(columns)
        , m_source(source)
        , m_date(date)
    {
    }

    LightCurve read(const QByteArray &raw)
    {
        // Line numbers are counted before blank and comment lines are dropped, so errors name
        // lines of the file as given.
        const QList<QByteArray> all = normalised(raw, m_source).split('\n');
        std::vector<std::pair<int, QByteArray>> lines;
        for (int i = 0; i < all.size(); ++i) {
            const QByteArray line = all[i].trimmed();
            if (!line.isEmpty() && !line.startsWith('#'))
                lines.emplace_back(i + 1, line);
        }
        const auto first = std::size_t(findTable(lines));
        // findTable returns the index after the header, so the header is first - 1; lines above it
        // are ignored.
        m_lineNumber = lines[first - 1].first;
        readHeader(lines[first - 1].second);
        for (std::size_t i = first; i < lines.size(); ++i) {
            m_lineNumber = lines[i].first;
            readRow(splitFields(lines[i].second, m_delimiter));
        }
        if (m_curve.rows() == 0)
            fail(Texts::tr("holds no frame after its header row"));
        return std::move(m_curve);
    }

private:
    [[noreturn]] void fail(const QString &problem) const
    {
        throw LightCurveError(m_source + QStringLiteral(": ") + problem);
    }
    [[noreturn]] void failAtLine(const QString &problem) const
    {
        fail(Texts::tr("line %1: %2").arg(m_lineNumber).arg(problem));
    }

    // A row of numbers: as many fields as the table's last line, most of them numbers.
    bool numeric(const QByteArray &line, char delimiter, int fields, bool decimalComma) const
    {
        const std::vector<QByteArray> split = splitFields(line, delimiter);
        if (int(split.size()) != fields)
            return false;
        int numbers = 0;
        for (const QByteArray &field : split)
            numbers += number(field, decimalComma) || timeOfDay(field)
                || ParseUtcTime(QString::fromUtf8(field));
        // At least half the fields must read as a number, a time of day or a UTC time: 2 of 4 is
        // enough.
        return 2 * numbers >= fields;
    }

    // The table: the separator and the field count most of its last lines have, then its
    // header, the last line of that many fields that is not numbers above one that is.
    // Returns the index of the header's next line.
    int findTable(const std::vector<std::pair<int, QByteArray>> &lines)
    {
        if (lines.empty())
            fail(Texts::tr("holds no header row"));
        // Only the last 20 lines are polled, so a preamble above the table does not sway the
        // delimiter.
        const std::size_t from = lines.size() > 20 ? lines.size() - 20 : 0;
        int fields = 1;
        // Tab, semicolon and comma are tried in that order; the first whose most common field
        // count is 2 or more wins. If none does, the delimiter stays a comma and fields stays 1.
        for (const char delimiter : {'\t', ';', ','}) {
            std::map<int, int> counts;
            for (std::size_t i = from; i < lines.size(); ++i)
                ++counts[int(splitFields(lines[i].second, delimiter).size())];
            // On a tie max_element keeps the first, so the smaller field count wins.
            const auto common =
                std::max_element(counts.begin(), counts.end(),
                                 [](const auto &a, const auto &b) { return a.second < b.second; });
            if (common->first >= 2) {
                m_delimiter = delimiter;
                fields = common->first;
                break;
            }
        }
        // "12,5" between ";" or tabs is a decimal comma.
        if (m_delimiter != ',') {
            // Only the table's last line is checked; one matching field there turns the decimal
            // comma on for the whole file.
            static const QRegularExpression comma(QStringLiteral("^[-+]?\\d+,\\d+$"));
            for (const QByteArray &field : splitFields(lines.back().second, m_delimiter))
                m_decimalComma = m_decimalComma || comma.match(QString::fromUtf8(field)).hasMatch();
        }
        std::size_t header = lines.size();
        // Each line with the field count that is not numeric, above one that is, replaces the
        // earlier candidate, so the header is the last such line.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (int(splitFields(lines[i].second, m_delimiter).size()) == fields
                && !numeric(lines[i].second, m_delimiter, fields, m_decimalComma)
                && numeric(lines[i + 1].second, m_delimiter, fields, m_decimalComma))
                header = i;
        }
        if (header == lines.size()) {
            // A lone line, or a last line that is not numbers, gets the short messages; a numeric
            // table with no naming line above it gets the longer one.
            if (lines.size() == 1
                || !numeric(lines.back().second, m_delimiter, fields, m_decimalComma))
                fail(lines.size() == 1 ? Texts::tr("holds no frame after its header row")
                                       : Texts::tr("holds no header row"));
            fail(Texts::tr("holds no header row: no line names the columns above its numbers"));
        }
        return int(header) + 1;
    }

    void readHeader(const QByteArray &line)
    {
        for (const QByteArray &name : splitFields(line, m_delimiter))
            m_curve.header << QString::fromUtf8(name);
        m_frameIndex = named(m_columns.frame);
        m_timeIndex = named(m_columns.time);
        // An empty signal name leaves m_signalIndex at -1, for readRow() to choose from the first
        // data row.
        m_signalIndex = m_columns.signal.isEmpty() ? -1 : named(m_columns.signal);
    }

    // The column of that name, exactly or else whatever the case; -1 for an empty name.
    int named(const QString &name) const
    {
        if (name.isEmpty())
            return -1;
        // An exact name wins over a case-insensitive one; among case-insensitive matches the
        // leftmost is taken.
        int index = int(m_curve.header.indexOf(name));
        if (index < 0) {
            for (int i = 0; i < m_curve.header.size() && index < 0; ++i) {
                if (m_curve.header[i].compare(name, Qt::CaseInsensitive) == 0)
                    index = i;
            }
        }
        if (index < 0)
            fail(Texts::tr("has no column \"%1\"; its columns are %2")
                     .arg(name, m_curve.header.join(QStringLiteral(", "))));
        return index;
    }

    // The signal by default: the best-named numeric column, else the last numeric column other
    // than the frame and time columns.
    void chooseSignal(const std::vector<QByteArray> &fields)
    {
        // A candidate must also hold a readable number in this row, the first data row, and lie
        // under a header name.
        const auto candidate = [&](int i) {
            return i != m_frameIndex && i != m_timeIndex && i < m_curve.header.size()
                && number(fields[std::size_t(i)], m_decimalComma);
        };
        int bestRank = 3;
        for (int i = 0; i < int(fields.size()); ++i) {
            const int rank = i < m_curve.header.size() ? signalRank(m_curve.header[i]) : -1;
            // The strict comparison, with bestRank starting at 3, keeps the leftmost column of the
            // best rank.
            if (rank >= 0 && rank < bestRank && candidate(i)) {
                bestRank = rank;
                m_signalIndex = i;
            }
        }
        for (int i = int(fields.size()) - 1; i >= 0 && m_signalIndex < 0; --i) {
            if (candidate(i))
                m_signalIndex = i;
        }
        if (m_signalIndex < 0)
            failAtLine(Texts::tr("no column holds a number to take as the signal"));
    }

    const QByteArray &field(const std::vector<QByteArray> &fields, int index) const
    {
        // A row too short for a column fails the file rather than being skipped.
        if (index >= int(fields.size()))
            failAtLine(Texts::tr("has %1 fields, the column \"%2\" is field %3")
                           .arg(fields.size())
                           .arg(m_curve.header[index])
                           .arg(index + 1));
        return fields[std::size_t(index)];
    }

    void skip()
    {
        // The post-increment tests the old count, so only the first skipped row records its line.
        if (m_curve.skippedRows++ == 0)
            m_curve.firstSkippedLine = m_lineNumber;
    }

    void readRow(const std::vector<QByteArray> &fields)
    {
        // Column names are copied into the curve on the first data row, once the signal is
        // settled.
        if (m_curve.signalColumn.isEmpty()) {
            if (m_signalIndex < 0)
                chooseSignal(fields);
            m_curve.signalColumn = m_curve.header[m_signalIndex];
            if (m_frameIndex >= 0)
                m_curve.frameColumn = m_curve.header[m_frameIndex];
            if (m_timeIndex >= 0)
                m_curve.timeColumn = m_curve.header[m_timeIndex];
        }
        // An empty or unreadable signal or time leaves that frame out, not the file.
        const std::optional<double> signal = number(field(fields, m_signalIndex), m_decimalComma);
        std::optional<UtcTime> time;
        if (m_timeIndex >= 0)
            time = cameraTime(field(fields, m_timeIndex));
        // A skipped row still counts in skippedRows, which frameNumber() adds when it numbers rows
        // itself.
        if (!signal || (m_timeIndex >= 0 && !time)) {
            skip();
            return;
        }
        const std::optional<qint64> frame = frameNumber(fields);
        // An empty frame field skips the row, but a frame that is not whole or out of order fails
        // the file.
        if (!frame) {
            skip();
            return;
        }
        m_curve.signal.push_back(*signal);
        m_curve.frame.push_back(*frame);
        if (time)
            m_curve.cameraTime.push_back(*time);
    }

    // ISO 8601, seconds, or a time of day on the date given, a day later each time it runs
    // back past midnight.
    std::optional<UtcTime> cameraTime(const QByteArray &text)
    {
        const std::optional<double> ofDay = timeOfDay(text);
        if (!ofDay) {
            // An empty time gives no time, which leaves the row out.
            if (text.trimmed().isEmpty())
                return std::nullopt;
            const std::optional<UtcTime> time = ParseUtcTime(QString::fromUtf8(text));
            // Text ParseUtcTime cannot read fails the file unless it is a number, nan or -, which
            // return no time and so skip the row.
            if (!time && !number(text, m_decimalComma)
                && text.compare("nan", Qt::CaseInsensitive) != 0 && text != "-")
                failAtLine(
                    Texts::tr("the time \"%1\" is neither ISO 8601, seconds nor a time of day")
                        .arg(QString::fromUtf8(text)));
            return time;
        }
        if (!m_date.isValid())
            failAtLine(Texts::tr("the time \"%1\" is a time of day without a date: give the date "
                                 "of the recording")
                           .arg(QString::fromUtf8(text)));
        // A time of day more than 12 hours below the last one crosses midnight: 86399 followed by
        // 1 adds a day, while a step back of an hour does not.
        if (m_lastOfDay && *ofDay < *m_lastOfDay - 43200)
            ++m_days;
        m_lastOfDay = ofDay;
        // Midnight of the given date in UTC, moved on by the days crossed so far.
        const qint64 midnight =
            QDateTime(m_date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + qint64(m_days) * 86400;
        return UtcTime::at(midnight, *ofDay);
    }

    std::optional<qint64> frameNumber(const std::vector<QByteArray> &fields) const
    {
        // Without a frame column, the number is the row's place among the rows read, skipped ones
        // included: after 3 kept and 1 skipped rows the next is 4.
        if (m_frameIndex < 0)
            return qint64(m_curve.frame.size() + std::size_t(m_curve.skippedRows));
        const QByteArray &text = field(fields, m_frameIndex);
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<double> value = number(text, m_decimalComma);
        // Whole means within 1e-6 of an integer; the 1e15 bound keeps the value where doubles hold
        // every integer exactly and llround cannot overflow.
        if (!value || std::abs(*value - std::round(*value)) > 1e-6 || std::abs(*value) > 1e15)
            failAtLine(Texts::tr("the frame number \"%1\" is not a whole number")
                           .arg(QString::fromUtf8(text)));
        const auto frame = qint64(std::llround(*value));
        // Frame numbers must strictly increase across kept rows; a repeat or a step back fails.
        if (!m_curve.frame.empty() && frame <= m_curve.frame.back())
            failAtLine(Texts::tr("the frame number %1 does not follow %2")
                           .arg(frame)
                           .arg(m_curve.frame.back()));
        return frame;
    }

    LightCurveColumns m_columns;
    QString m_source;
    QDate m_date;
    LightCurve m_curve;
    char m_delimiter = ',';
    bool m_decimalComma = false;
    int m_lineNumber = 0;
    int m_signalIndex = -1;
    int m_frameIndex = -1;
    int m_timeIndex = -1;
    // The previous time of day read, for spotting a run back past midnight.
    std::optional<double> m_lastOfDay;
    // Days past m_date that the times of day have reached.
    int m_days = 0;
};

} // namespace

LightCurve ParseLightCurve(const QByteArray &text, const LightCurveColumns &columns,
                           const QString &source, const QDate &date)
{
    return CurveReader(columns, source, date).read(text);
}

LightCurve ReadLightCurve(const QString &path, const LightCurveColumns &columns, const QDate &date)
{
    QFile file(path);
    // A missing file is told by the open below, in the system's words.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        throw LightCurveError(path + Texts::tr(": is not a file"));
    if (!file.open(QIODevice::ReadOnly))
        throw LightCurveError(path + Texts::tr(": cannot be read: ") + file.errorString());
    // Reading one byte past the limit tells an oversized file apart from one exactly at it,
    // without reading the whole file.
    const QByteArray text = file.read(kMaxLightCurveBytes + 1);
    if (text.size() > kMaxLightCurveBytes)
        throw LightCurveError(path
                              + Texts::tr(": is larger than %1 MB").arg(kMaxLightCurveBytes >> 20));
    return ParseLightCurve(text, columns, path, date);
}
