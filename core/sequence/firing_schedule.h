#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// What a period or repeat field holds, read as a whole number: digits only (the fields also
// take ":"), and small enough to count with.
struct WholeNumberReading
{
    enum Kind { Empty, Number, Unreadable };
    Kind kind = Empty;
    int value = 0;
};

WholeNumberReading ReadWholeNumber(const QString &text);

// The firings of a sequence, in seconds since the epoch: firing k (counted from 0) is at
// start + k * period, for a count of firings or endlessly.
class FiringSchedule
{
public:
    // periodSeconds at least 1; count at least 1, none for an endless cycle.
    FiringSchedule(qint64 startSeconds, qint64 periodSeconds, std::optional<qint64> count);

    qint64 start() const { return m_start; }
    qint64 period() const { return m_period; }
    qint64 firingTime(qint64 firing) const { return m_start + firing * m_period; }
    // The first firing at or after the second now; none when every firing is over.
    std::optional<qint64> nextFiring(qint64 nowSeconds) const;
    std::optional<qint64> count() const { return m_count; }
    // From the first firing to the last, for a count.
    qint64 span() const { return m_count ? (*m_count - 1) * m_period : 0; }

private:
    qint64 m_start;
    qint64 m_period;
    std::optional<qint64> m_count;
};
