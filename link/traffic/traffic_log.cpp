/*
 * Collects records on the caller's thread and writes them on a thread of their own. record stamps
 * and queues each record, and a single-shot timer gathers whatever arrives within kHandOverMs into
 * one batch. handOver passes that batch to the writer by a queued call. writeQueued waits for the
 * writer with an empty blocking call; flush and the destructor both rely on it, the destructor
 * before stopping the thread and deleting the writer.
 */
#include "link/traffic/traffic_log.h"

#include "core/protocol/device_commands.h"
#include "link/device_link.h"

#include <QCoreApplication>
#include <QTimer>

TrafficLog::TrafficLog(const QString &dailyFolder, const QString &extraFile, Clock clock,
                       QObject *parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTimeUtc))
    , m_writer(new TrafficLogWriter(dailyFolder, extraFile))
    , m_handOver(new QTimer(this))
{
    m_handOver->setSingleShot(true);
    m_handOver->setInterval(kHandOverMs);
    connect(m_handOver, &QTimer::timeout, this, &TrafficLog::handOver);
    m_thread.setObjectName(QStringLiteral("TrafficLog"));
    // The writer has no parent, which lets it move to the thread; it is deleted explicitly once
    // the thread has stopped.
    m_writer->moveToThread(&m_thread);
    connect(m_writer, &TrafficLogWriter::failed, this, [this](const QString &message) {
        if (!std::exchange(m_failureTold, true))
            emit failed(message);
    });
    m_thread.start(QThread::LowPriority);
}

TrafficLog::~TrafficLog()
{
    writeQueued();
    m_thread.quit();
    m_thread.wait();
    delete m_writer;
}

void TrafficLog::attach(DeviceLink *link)
{
    connect(link, &DeviceLink::commandWritten, this,
            [this](const QByteArray &bytes) { record(TrafficDirection::Sent, bytes); });
    connect(link, &DeviceLink::packetReceived, this, [this](const QByteArray &body) {
        record(TrafficDirection::Received, ReplyFrame(body));
    });
    connect(link, &DeviceLink::lateAnswer, this, [this](UploadId, const QByteArray &body) {
        record(TrafficDirection::Late, ReplyFrame(body));
    });
    connect(link, &DeviceLink::portOpened, this,
            [this](const QString &name) { record(TrafficDirection::Opened, name.toUtf8()); });
}

void TrafficLog::record(TrafficDirection direction, const QByteArray &bytes)
{
    m_queue.append({m_clock(), direction, bytes});
    // The timer starts only when idle, so a steady stream is still handed over at least every 50
    // ms rather than being postponed indefinitely.
    if (!m_handOver->isActive())
        m_handOver->start();
}

void TrafficLog::handOver()
{
    m_handOver->stop();
    if (m_queue.isEmpty())
        return;
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer, records = std::exchange(m_queue, {})] { writer->write(records); },
        Qt::QueuedConnection);
}

void TrafficLog::writeQueued()
{
    handOver();
    // Queued after every hand-over, so it returns once they are written.
    QMetaObject::invokeMethod(
        m_writer, [] {}, Qt::BlockingQueuedConnection);
}

void TrafficLog::flush()
{
    writeQueued();
    // A failure of those writes waits in this thread's queue: told before returning, so that a
    // short run learns of it before it ends.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
