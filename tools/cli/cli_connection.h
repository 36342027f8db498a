#pragma once

#include <QObject>
#include <QStringList>

class DeviceLink;
class QtSerialBackend;

// Brings the device link to a listed device, or says in one line why it cannot: no port to
// try (a named port that cannot be opened, with the system's reason), no device answering on
// the ports tried (the link's search given up), a listing that stops coming, or the device
// going away before it is listed. On a terminal a line says that the search has begun.
class CliConnection : public QObject
{
    Q_OBJECT
public:
    // The backend under the link tells why a port did not open.
    CliConnection(DeviceLink *link, const QtSerialBackend *backend, const QStringList &namedPorts,
                  QObject *parent = nullptr);

    void start();
    // The port the device answered on.
    QString port() const;

signals:
    void listed();
    void failed(const QString &message);

private:
    void fail(const QString &message);
    QString unopenedPorts() const;

    DeviceLink *m_link;
    const QtSerialBackend *m_backend;
    QStringList m_namedPorts;
    bool m_done = false;
};
