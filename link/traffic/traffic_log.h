#pragma once

#include "link/traffic/traffic_log_writer.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QThread>
#include <functional>

class DeviceLink;
class QTimer;

// The traffic log: every command written to the device and every packet received from it, one
// line each, appended to the day's file of a folder (files older than 30 days removed) and to
// an extra file when one is named. Recording only stamps the bytes with the time and queues
// them; what is queued goes to a thread of its own a moment later, which makes the lines and
// writes them, so the caller never waits for the disk.
class TrafficLog : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // How long records wait to go to the writer together.
    static constexpr int kHandOverMs = 50;

    // The clock gives the time of each record; the system's UTC time when none is given.
    explicit TrafficLog(const QString &dailyFolder, const QString &extraFile = QString(),
                        Clock clock = Clock(), QObject *parent = nullptr);
    // Writes what is queued before it ends.
    ~TrafficLog() override;

    void attach(DeviceLink *link);
    void record(TrafficDirection direction, const QByteArray &bytes);
    // Returns once everything recorded so far is written, and a failure to write it told.
    void flush();

signals:
    // The first file that could not be written, and why; told once, the log goes on.
    void failed(const QString &message);

private:
    void handOver();
    void writeQueued();

    Clock m_clock;
    QThread m_thread;
    TrafficLogWriter *m_writer;
    QTimer *m_handOver;
    QList<TrafficRecord> m_queue;
    bool m_failureTold = false;
};
