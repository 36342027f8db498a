#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>

class QSocketNotifier;

// The device's end of a pseudo-terminal: the master, raw, non-blocking. The slave stays open
// here too, so the master does not see a hang-up before the program opens the slave or after
// it closes it.
class PseudoTerminal : public QObject
{
    Q_OBJECT
public:
    explicit PseudoTerminal(QObject *parent = nullptr);
    ~PseudoTerminal() override;

    // Throws LuxoraError when the system gives no pseudo-terminal.
    void open();
    void close();
    // Closes once the program has read everything sent, or after limit: closing the master
    // drops what the slave has not read yet, which a real unplugged device could not take back.
    void closeWhenRead(std::chrono::milliseconds limit);
    bool isOpen() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }
    int masterDescriptor() const { return m_master; }

    // Queued when the line is full; lost when the terminal is closed.
    void write(const QByteArray &bytes);
    // Written at once, waiting while the line is full, past the queue: for a writer on a thread
    // of its own (a benchmark timing the program's reading), the terminal's only writer.
    bool writeNow(const QByteArray &bytes) const;
    bool hasPendingOutput() const { return !m_pending.isEmpty(); }
    // Reads what has arrived, now rather than when the event loop gets to it; emits received.
    void readAvailable();

signals:
    void received(const QByteArray &bytes);
    void outputDrained();
    void closedWhenRead();

private:
    void writePending();
    bool readBySlave() const;

    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    QByteArray m_pending;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
};
