#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop on SIGINT, SIGTERM and SIGHUP, so that the link and the temporary store
// are removed as at a normal end. One instance per process.
class QuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

private:
    QSocketNotifier *m_notifier = nullptr;
};
