/*
 * Passes bytes through a LinePacer, whose passed signal writes them into the PseudoTerminal, and
 * emits drained once both the pacer and the terminal's write queue are empty, checked each time
 * the terminal reports its queue empty.
 */
#include "devsim/output_pacer.h"

#include "devsim/line_pacer.h"
#include "devsim/pseudo_terminal.h"

OutputPacer::OutputPacer(PseudoTerminal *terminal, bool paced, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_line(new LinePacer(paced, this))
{
    connect(m_line, &LinePacer::passed, m_terminal, &PseudoTerminal::write);
    connect(m_terminal, &PseudoTerminal::outputDrained, this, &OutputPacer::reportIfDrained);
}

void OutputPacer::send(const QByteArray &bytes)
{
    m_line->push(bytes);
}

bool OutputPacer::isDrained() const
{
    return m_line->isEmpty() && !m_terminal->hasPendingOutput();
}

void OutputPacer::reportIfDrained()
{
    if (isDrained())
        emit drained();
}
