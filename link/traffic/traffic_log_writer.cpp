#include "link/traffic/traffic_log_writer.h"

#include "link/traffic/traffic_log_files.h"

#include <QDir>

TrafficLogWriter::TrafficLogWriter(const QString &dailyFolder, const QString &extraFile)
    : m_dailyFolder(dailyFolder)
{
    m_extra.setFileName(extraFile);
}

void TrafficLogWriter::write(const QList<TrafficRecord> &records)
{
    QByteArray all;
    for (qsizetype first = 0; first < records.size();) {
        // The lines of one day go to that day's file together.
        const QDate day = records[first].when.toUTC().date();
        QByteArray lines;
        qsizetype end = first;
        for (; end < records.size() && records[end].when.toUTC().date() == day; ++end)
            lines += TrafficLine(records[end].when, records[end].direction, records[end].bytes);
        if (openDaily(day))
            append(m_daily, lines);
        all += lines;
        first = end;
    }
    if (!m_extra.fileName().isEmpty()) {
        if (m_extra.isOpen() || m_extra.open(QIODevice::WriteOnly | QIODevice::Append))
            append(m_extra, all);
        else
            emit failed(m_extra.fileName() + QStringLiteral(": ") + m_extra.errorString());
    }
}

bool TrafficLogWriter::openDaily(const QDate &day)
{
    if (m_daily.isOpen() && day == m_dailyDay)
        return true;
    m_daily.close();
    // A new day's file is the moment to let the oldest ones go.
    if (QDir().mkpath(m_dailyFolder))
        RemoveExpiredTrafficLogs(m_dailyFolder, day);
    m_daily.setFileName(QDir(m_dailyFolder).filePath(DailyTrafficLogName(day)));
    m_dailyDay = day;
    if (m_daily.open(QIODevice::WriteOnly | QIODevice::Append))
        return true;
    emit failed(m_daily.fileName() + QStringLiteral(": ") + m_daily.errorString());
    return false;
}

void TrafficLogWriter::append(QFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        emit failed(file.fileName() + QStringLiteral(": ") + file.errorString());
        // Opened again with the next lines.
        file.close();
    }
}
