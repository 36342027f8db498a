#pragma once

#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Hands the watched signals (SIGINT, SIGTERM, ...) to the event loop as a Qt signal, so that a
// tool ends the way it chooses, between two of its steps, as at a normal end. One instance per
// process; the signals get their default actions back when it goes.
class SignalNotifier : public QObject
{
    Q_OBJECT
public:
    explicit SignalNotifier(std::initializer_list<int> watched, QObject *parent = nullptr);
    ~SignalNotifier() override;

signals:
    void received(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_watched;
};
