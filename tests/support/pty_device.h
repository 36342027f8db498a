#pragma once

#include "devsim/pseudo_terminal.h"

#include <QByteArray>
#include <QString>

// The master end of a pseudo-terminal for a test or a benchmark: the simulator's own terminal,
// raw, with what the other end wrote kept. The program under test opens the slave, as its
// serial port or as its terminal.
class PtyDevice
{
public:
    // slaveName() is empty when the system gives no pseudo-terminal.
    PtyDevice();

    QString slaveName() const { return m_terminal.slaveName(); }
    int master() const { return m_terminal.masterDescriptor(); }
    // Written at once, waiting while the line is full; may be called from a thread of its own.
    bool send(const QByteArray &bytes) const { return m_terminal.writeNow(bytes); }
    // Everything the other end has written so far, read now.
    QByteArray received();
    // As a device unplugged: the program's end sees the line hang up.
    void hangUp() { m_terminal.close(); }

private:
    PseudoTerminal m_terminal;
    QByteArray m_received;
};
