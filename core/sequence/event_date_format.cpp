/*
 * Writes and reads the device's start date and time as three zero-padded decimal fields joined by
 * a fixed separator. joinPadded builds the text from day, month, year or from hour, minute,
 * second. splitPadded takes such a text apart strictly and refuses any other length or character.
 * The public readers then let QDate and QTime reject impossible values, such as a 31st of February
 * or hour 24.
 */
#include "core/sequence/event_date_format.h"

#include "core/base/text_helpers.h"

#include <array>

namespace {

constexpr char kDateSeparator = '/';
constexpr char kTimeSeparator = ':';
// Day, month, year; hours, minutes, seconds.
constexpr std::array<int, 3> kDateWidths {2, 2, 4};
constexpr std::array<int, 3> kTimeWidths {2, 2, 2};

QByteArray joinPadded(const std::array<int, 3> &values, const std::array<int, 3> &widths,
                      char separator)
{
    QByteArray text;
    // The separator goes only between fields, so 18, 2 and 2013 give 18/02/2013 with none before
    // or after.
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
        // Checked before the digit loop so that text.at never reads past the end; 18/02/201 fails
        // here on the year.
        if (at + widths[i] > text.size())
            return std::nullopt;
        int value = 0;
        for (int k = 0; k < widths[i]; ++k, ++at) {
            const char c = text.at(at);
            if (c < '0' || c > '9')
                return std::nullopt;
            // The fields are at most four digits wide, so the value stays well within int.
            value = value * 10 + (c - '0');
        }
        values[i] = value;
    }
    // Trailing characters are refused, so 18/02/2013x stops here even though its three fields all
    // read.
    if (at != text.size())
        return std::nullopt;
    return values;
}

} // namespace

QByteArray EventDateText(const QDate &date)
{
    return joinPadded({date.day(), date.month(), date.year()}, kDateWidths, kDateSeparator);
}

QByteArray EventTimeText(const QTime &time)
{
    return joinPadded({time.hour(), time.minute(), time.second()}, kTimeWidths, kTimeSeparator);
}

std::optional<QDate> ReadEventDate(const QByteArray &text)
{
    const auto values = splitPadded(text, kDateWidths, kDateSeparator);
    // QDate has no year 0.
    if (!values || !QDate::isValid((*values)[2], (*values)[1], (*values)[0]))
        return std::nullopt;
    return QDate((*values)[2], (*values)[1], (*values)[0]);
}

std::optional<QTime> ReadEventTime(const QByteArray &text)
{
    const auto values = splitPadded(text, kTimeWidths, kTimeSeparator);
    if (!values || !QTime::isValid((*values)[0], (*values)[1], (*values)[2]))
        return std::nullopt;
    return QTime((*values)[0], (*values)[1], (*values)[2]);
}
