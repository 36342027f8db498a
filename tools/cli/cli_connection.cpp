#include "cli_connection.h"

#include "cli_output.h"
#include "link/device_link.h"
#include "link/qt_serial_backend.h"

#include <QTimer>

CliConnection::CliConnection(DeviceLink *link, const QtSerialBackend *backend,
                             const QStringList &namedPorts, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_backend(backend)
    , m_namedPorts(namedPorts)
{
    connect(m_link, &DeviceLink::listingEnded, this, [this] {
        if (!std::exchange(m_done, true))
            emit listed();
    });
    // The link gives the listing its deadline; statuses do not hold it open.
    connect(m_link, &DeviceLink::listingCut, this, [this] {
        fail(tr("the device on %1 did not complete its listing: %2")
                 .arg(port(), m_link->listingCutReason()));
    });
    connect(m_link, &DeviceLink::lost, this,
            [this] { fail(tr("the device on %1 went away").arg(port())); });
    // The search gave up: it only watches the ports from here on, and a script must not wait.
    connect(m_link, &DeviceLink::stateChanged, this, [this](LinkState state) {
        if (state != LinkState::SearchGaveUp)
            return;
        const QStringList tried = m_link->keptPorts();
        fail(tried.isEmpty() ? tr("no device answered: no serial port could be opened")
                             : tr("no device answered on %1").arg(tried.join(u", ")));
    });
}

void CliConnection::start()
{
    m_link->start();
    if (!m_link->keptPorts().isEmpty()) {
        // The search may take ten passes over the ports: a person waiting is told it runs.
        PrintProgress(
            tr("searching for the device on %1 ...").arg(m_link->keptPorts().join(u", ")));
        return;
    }
    const QString problem = m_namedPorts.isEmpty()
        ? tr("no serial port of this computer can be opened")
        : unopenedPorts();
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

// "cannot open the serial port NAME: reason", each named port with its reason.
QString CliConnection::unopenedPorts() const
{
    QStringList ports;
    for (const QString &name : m_namedPorts) {
        const QString reason = m_backend->openError(name);
        ports << (reason.isEmpty() ? name : tr("%1: %2").arg(name, reason));
    }
    return (ports.size() == 1 ? tr("cannot open the serial port %1")
                              : tr("cannot open the serial ports %1"))
        .arg(ports.join(u"; "));
}
