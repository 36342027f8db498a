#include "core/sequence/event_date_format.h"

#include "core/base/text_helpers.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Separators that keep the start line one plain word that frames and tags cannot be confused
// with.
constexpr char kDateSeparators[] = "/.-";
constexpr char kTimeSeparators[] = ":.";

// A locale format as fields (a run of one letter) and the literal characters between them;
// quoted text counts as literal.
struct FormatToken
{
    QChar letter; // null for a literal
    int count = 1;
    QChar literal;
};

std::vector<FormatToken> tokenize(const QString &format)
{
    std::vector<FormatToken> tokens;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            for (++i; i < format.size() && format.at(i) != QLatin1Char('\''); ++i)
                tokens.push_back({QChar(), 1, format.at(i)});
        } else if (c.isLetter()) {
            int count = 1;
            while (i + 1 < format.size() && format.at(i + 1) == c) {
                ++count;
                ++i;
            }
            tokens.push_back({c, count, QChar()});
        } else {
            tokens.push_back({QChar(), 1, c});
        }
    }
    return tokens;
}

// Index of the first field token accepted by the predicate, or -1.
template<typename Predicate>
qsizetype findField(const std::vector<FormatToken> &tokens, qsizetype from, Predicate accepts)
{
    for (qsizetype i = from; i < qsizetype(tokens.size()); ++i) {
        if (!tokens[i].letter.isNull() && accepts(tokens[i]))
            return i;
    }
    return -1;
}

// The first allowed literal between two tokens, or the fallback.
char separatorBetween(const std::vector<FormatToken> &tokens, qsizetype first, qsizetype second,
                      const char *allowed, char fallback)
{
    for (qsizetype i = first + 1; i < second; ++i) {
        const QChar c = tokens[i].literal;
        if (!c.isNull() && c.unicode() < 128 && std::strchr(allowed, char(c.unicode())))
            return char(c.unicode());
    }
    return fallback;
}

int fieldWidth(EventDateFormat::Field field)
{
    return field == EventDateFormat::Year ? 4 : 2;
}

QByteArray joinPadded(const std::array<int, 3> &values, const std::array<int, 3> &widths,
                      char separator)
{
    QByteArray text;
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0)
            text += separator;
        text += ZeroPad(QByteArray::number(values[i]), widths[i]);
    }
    return text;
}

// Three unsigned decimal fields of fixed widths joined by the separator, nothing else.
std::optional<std::array<int, 3>> splitPadded(const QByteArray &text,
                                              const std::array<int, 3> &widths, char separator)
{
    std::array<int, 3> values {};
    qsizetype at = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at >= text.size() || text.at(at) != separator)
                return std::nullopt;
            ++at;
        }
        if (at + widths[i] > text.size())
            return std::nullopt;
        int value = 0;
        for (int k = 0; k < widths[i]; ++k, ++at) {
            const char c = text.at(at);
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        values[i] = value;
    }
    if (at != text.size())
        return std::nullopt;
    return values;
}

} // namespace

EventDateFormat EventDateFormat::current()
{
    const QLocale locale;
    return fromLocaleFormats(locale.dateFormat(QLocale::ShortFormat),
                             locale.timeFormat(QLocale::ShortFormat));
}

EventDateFormat EventDateFormat::fromLocaleFormats(const QString &shortDate,
                                                   const QString &shortTime)
{
    EventDateFormat format;

    const std::vector<FormatToken> date = tokenize(shortDate);
    // "ddd" and longer name the weekday, not the day of the month.
    const qsizetype day = findField(
        date, 0, [](const FormatToken &t) { return t.letter == QLatin1Char('d') && t.count <= 2; });
    const qsizetype month =
        findField(date, 0, [](const FormatToken &t) { return t.letter == QLatin1Char('M'); });
    const qsizetype year =
        findField(date, 0, [](const FormatToken &t) { return t.letter == QLatin1Char('y'); });
    if (day >= 0 && month >= 0 && year >= 0) {
        std::array<std::pair<qsizetype, Field>, 3> fields {
            {{day, Day}, {month, Month}, {year, Year}}};
        std::sort(fields.begin(), fields.end());
        for (std::size_t i = 0; i < 3; ++i)
            format.m_order[i] = fields[i].second;
        format.m_dateSeparator = separatorBetween(date, fields[0].first, fields[1].first,
                                                  kDateSeparators, format.m_dateSeparator);
    }

    const std::vector<FormatToken> time = tokenize(shortTime);
    const qsizetype hour = findField(time, 0, [](const FormatToken &t) {
        return t.letter == QLatin1Char('h') || t.letter == QLatin1Char('H');
    });
    if (hour >= 0) {
        const qsizetype next = findField(time, hour + 1, [](const FormatToken &) { return true; });
        format.m_timeSeparator =
            separatorBetween(time, hour, next < 0 ? qsizetype(time.size()) : next, kTimeSeparators,
                             format.m_timeSeparator);
    }
    return format;
}

QByteArray EventDateFormat::dateText(const QDate &date) const
{
    std::array<int, 3> values {};
    std::array<int, 3> widths {};
    for (std::size_t i = 0; i < 3; ++i) {
        const Field field = m_order[i];
        values[i] = field == Day ? date.day() : field == Month ? date.month() : date.year();
        widths[i] = fieldWidth(field);
    }
    return joinPadded(values, widths, m_dateSeparator);
}

QByteArray EventDateFormat::timeText(const QTime &time) const
{
    return joinPadded({time.hour(), time.minute(), time.second()}, {2, 2, 2}, m_timeSeparator);
}

std::optional<QDate> EventDateFormat::readDate(const QByteArray &text) const
{
    std::array<int, 3> widths {};
    for (std::size_t i = 0; i < 3; ++i)
        widths[i] = fieldWidth(m_order[i]);
    const auto values = splitPadded(text, widths, m_dateSeparator);
    if (!values)
        return std::nullopt;
    int day = 0;
    int month = 0;
    int year = 0;
    for (std::size_t i = 0; i < 3; ++i)
        (m_order[i] == Day ? day : m_order[i] == Month ? month : year) = (*values)[i];
    // QDate has no year 0.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QTime> EventDateFormat::readTime(const QByteArray &text) const
{
    const auto values = splitPadded(text, {2, 2, 2}, m_timeSeparator);
    if (!values || !QTime::isValid((*values)[0], (*values)[1], (*values)[2]))
        return std::nullopt;
    return QTime((*values)[0], (*values)[1], (*values)[2]);
}

QString EventDateFormat::dateDisplayFormat() const
{
    QString format;
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0)
            format += QStringLiteral("'%1'").arg(QLatin1Char(m_dateSeparator));
        format += m_order[i] == Day ? QStringLiteral("dd")
            : m_order[i] == Month   ? QStringLiteral("MM")
                                    : QStringLiteral("yyyy");
    }
    return format;
}

QString EventDateFormat::timeDisplayFormat() const
{
    const QString separator = QStringLiteral("'%1'").arg(QLatin1Char(m_timeSeparator));
    return QStringLiteral("HH") + separator + QStringLiteral("mm") + separator
        + QStringLiteral("ss");
}
