/*
 * Opens a pseudo-terminal on construction and gathers everything the other end writes into
 * m_received, through the received signal.
 */
#include "pty_device.h"

#include "core/base/errors.h"

PtyDevice::PtyDevice()
{
    try {
        m_terminal.open();
    } catch (const LuxoraError &error) {
        qWarning("%s", qPrintable(error.message()));
    }
    QObject::connect(&m_terminal, &PseudoTerminal::received, &m_terminal,
                     [this](const QByteArray &bytes) { m_received += bytes; });
}

QByteArray PtyDevice::received()
{
    // Reads pending bytes now instead of waiting for the event loop, and only when the terminal is
    // open.
    if (m_terminal.isOpen())
        m_terminal.readAvailable();
    return m_received;
}
