#pragma once

#include "link/traffic/traffic_line.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QObject>

// What went over the line, and when.
struct TrafficRecord
{
    QDateTime when;
    TrafficDirection direction;
    QByteArray bytes;
};

// Writes records as log lines to the file of their UTC day in the daily folder and, when one is
// named, to an extra file; meant to run on a thread of its own. A file that cannot be written is
// tried again with the next records. No file, a named pipe included, can hang it.
class TrafficLogWriter : public QObject
{
    Q_OBJECT
public:
    TrafficLogWriter(const QString &dailyFolder, const QString &extraFile);

    void write(const QList<TrafficRecord> &records);

signals:
    // The file's path and what went wrong.
    void failed(const QString &message);

private:
    bool openDaily(const QDate &day);
    void append(QFile &file, const QString &path, const QByteArray &bytes);

    QString m_dailyFolder;
    QFile m_daily;
    QString m_dailyPath;
    QDate m_dailyDay;
    QString m_extraPath;
    QFile m_extra;
};
