/*
 * Names each daily traffic log and removes the expired ones. DailyTrafficLogName builds the name
 * that RemoveExpiredTrafficLogs later reads back, so both depend on the same prefix, day format
 * and suffix.
 */
#include "link/traffic/traffic_log_files.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString kPrefix = QStringLiteral("traffic-");
const QString kSuffix = QStringLiteral(".log");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

QString DefaultTrafficLogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/luxora/traffic");
}

QString DailyTrafficLogName(const QDate &day)
{
    return kPrefix + day.toString(kDayFormat) + kSuffix;
}

void RemoveExpiredTrafficLogs(const QString &folder, const QDate &today)
{
    const QDate oldestKept = today.addDays(-kTrafficLogKeptDays);
    QDir logs(folder);
    for (const QString &name :
         logs.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files)) {
        const QDate day =
            QDate::fromString(name.mid(kPrefix.size(), kDayFormat.size()), kDayFormat);
        // The ten characters after the prefix are read as a day. Rebuilding the name rejects files
        // that only match the wildcard, such as one with text after the day. A file dated exactly
        // kTrafficLogKeptDays before today is kept, since only earlier days are removed.
        if (day.isValid() && name == DailyTrafficLogName(day) && day < oldestKept)
            logs.remove(name);
    }
}
