#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Passes bytes on at once, or no faster than the device's own line (core/protocol/line_settings.h).
class LinePacer : public QObject
{
    Q_OBJECT
public:
    explicit LinePacer(bool paced, QObject *parent = nullptr);

    void push(const QByteArray &bytes);
    bool isEmpty() const { return m_queue.isEmpty(); }

signals:
    void passed(const QByteArray &bytes);

private:
    void passDue();

    QTimer *m_timer = nullptr;
    QByteArray m_queue;
    QElapsedTimer m_clock;
    qint64 m_passedSinceClock = 0;
};
