#pragma once

#include <QDate>
#include <QString>

// Daily traffic logs are kept this many days after their day.
inline constexpr int kTrafficLogKeptDays = 30;

// The folder of the daily traffic logs, in the user's data folder, shared by the program and
// the command-line companion.
QString DefaultTrafficLogFolder();

// "traffic-YYYY-MM-DD.log", the UTC day whose traffic the file holds.
QString DailyTrafficLogName(const QDate &day);

// Removes the daily logs of the folder whose day is more than kTrafficLogKeptDays before today;
// other files are left alone.
void RemoveExpiredTrafficLogs(const QString &folder, const QDate &today);
