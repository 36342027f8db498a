#pragma once

#include "devsim/pseudo_terminal.h"

#include <QByteArray>
#include <QString>

// The device's end of a pseudo-terminal for a test or a benchmark that plays the device itself:
// the simulator's own terminal, with what the program wrote kept. The program opens the slave.
class PtyDevice
{
public:
    // slaveName() is empty when the system gives no pseudo-terminal.
    PtyDevice();

    QString slaveName() const { return m_terminal.slaveName(); }
    int master() const { return m_terminal.masterDescriptor(); }
    // Written at once, waiting while the line is full; may be called from a thread of its own.
    bool send(const QByteArray &bytes) const { return m_terminal.writeNow(bytes); }
    // Everything the program has written so far, as the event loop delivered it.
    QByteArray received() const { return m_received; }
    // As a device unplugged: the program's end sees the line hang up.
    void hangUp() { m_terminal.close(); }

private:
    PseudoTerminal m_terminal;
    QByteArray m_received;
};
