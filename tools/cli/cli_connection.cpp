#include "cli_connection.h"

#include "link/device_link.h"

#include <QTimer>

CliConnection::CliConnection(DeviceLink *link, const QStringList &namedPorts, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_namedPorts(namedPorts)
    , m_listingSilence(new QTimer(this))
{
    m_listingSilence->setSingleShot(true);
    m_listingSilence->setInterval(kListingSilence);
    connect(m_listingSilence, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the device on %1 stopped sending its listing (nothing for %2 s)")
                 .arg(port())
                 .arg(kListingSilence.count() / 1000));
    });
    connect(m_link, &DeviceLink::connected, this, [this] { m_listingSilence->start(); });
    connect(m_link, &DeviceLink::packetReceived, this, [this] {
        if (m_link->state() == LinkState::ReceivingListing)
            m_listingSilence->start();
    });
    connect(m_link, &DeviceLink::listingEnded, this, [this] {
        m_listingSilence->stop();
        if (!std::exchange(m_done, true))
            emit listed();
    });
    connect(m_link, &DeviceLink::lost, this,
            [this] { fail(QStringLiteral("the device on %1 went away").arg(port())); });
    // The search gave up: it only watches the ports from here on, and a script must not wait.
    connect(m_link, &DeviceLink::stateChanged, this, [this](LinkState state) {
        if (state != LinkState::SearchGaveUp)
            return;
        const QStringList tried = m_link->keptPorts();
        fail(tried.isEmpty() ? QStringLiteral("no device answered: no serial port could be opened")
                             : QStringLiteral("no device answered on %1").arg(tried.join(u", ")));
    });
}

void CliConnection::start()
{
    m_link->start();
    if (!m_link->keptPorts().isEmpty())
        return;
    const QString problem = m_namedPorts.isEmpty()
        ? QStringLiteral("no serial port of this computer can be opened")
        : QStringLiteral("cannot open the serial port %1").arg(m_namedPorts.join(u", "));
    // Told once the event loop runs, as every other outcome.
    QTimer::singleShot(0, this, [this, problem] { fail(problem); });
}

QString CliConnection::port() const
{
    return m_link->portName();
}

void CliConnection::fail(const QString &message)
{
    if (!std::exchange(m_done, true))
        emit failed(message);
}
