#pragma once

// The read-out's firing lines as the suites expect them, for a computer two hours east of UTC.
#include <QDateTime>
#include <QString>

// A firing in UTC, and beside it the local time two hours later.
inline QString firingTime(const char *utc)
{
    const QDateTime at =
        QDateTime::fromString(QString::fromLatin1(utc), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .addSecs(2 * 3600);
    return QStringLiteral("%1 UTC, local %2 (UTC+02:00)")
        .arg(QString::fromLatin1(utc), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

inline QString firing(int number, const char *utc)
{
    return QStringLiteral("#%1 ").arg(number) + firingTime(utc);
}

inline QString lastFiring(int number, const char *utc)
{
    return QStringLiteral("Last firing: #%1 ").arg(number) + firingTime(utc);
}
