#pragma once

#include <QByteArray>
#include <QObject>

class LinePacer;
class PseudoTerminal;

// Hands the replies to the terminal, at once or no faster than the device's own line.
class OutputPacer : public QObject
{
    Q_OBJECT
public:
    OutputPacer(PseudoTerminal *terminal, bool paced, QObject *parent = nullptr);

    void send(const QByteArray &bytes);
    bool isDrained() const;

signals:
    // Everything sent so far has been written to the terminal.
    void drained();

private:
    void reportIfDrained();

    PseudoTerminal *m_terminal;
    LinePacer *m_line;
};
