#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

class PseudoTerminal;
class QTimer;

// Hands the replies to the terminal, at once or no faster than the device's own line.
class OutputPacer : public QObject
{
    Q_OBJECT
public:
    OutputPacer(PseudoTerminal *terminal, bool paced, QObject *parent = nullptr);

    void send(const QByteArray &bytes);
    bool isDrained() const;

signals:
    // Everything sent so far has been written to the terminal.
    void drained();

private:
    void writeDue();
    void reportIfDrained();

    PseudoTerminal *m_terminal;
    QTimer *m_timer = nullptr;
    QByteArray m_queue;
    QElapsedTimer m_clock;
    qint64 m_bytesSinceClock = 0;
};
