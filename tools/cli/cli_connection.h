#pragma once

#include <QObject>
#include <QStringList>
#include <chrono>

class DeviceLink;
class QTimer;

// Brings the device link to a listed device, or says in one line why it cannot: no port to
// try, no device answering on the ports tried (the link's search given up), a listing that
// stops coming, or the device going away before it is listed.
class CliConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kListingSilence {5000};

    CliConnection(DeviceLink *link, const QStringList &namedPorts, QObject *parent = nullptr);

    void start();
    // The port the device answered on.
    QString port() const;

signals:
    void listed();
    void failed(const QString &message);

private:
    void fail(const QString &message);

    DeviceLink *m_link;
    QStringList m_namedPorts;
    QTimer *m_listingSilence;
    bool m_done = false;
};
