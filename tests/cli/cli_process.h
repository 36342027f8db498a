#pragma once

#include "pty_device.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DevsimProcess;

// How a run of luxora-cli ended.
struct CliOutcome
{
    // The exit status; -1 when it did not end by itself (killed by a signal, or timed out).
    int status = -1;
    QByteArray out;
    QByteArray err;

    QList<QByteArray> errLines() const { return err.trimmed().split('\n'); }
};

// Where a run's streams go and what it is given besides its arguments.
struct CliSetup
{
    // Variables set for the run (LUXORA_PORT, ...).
    QProcessEnvironment environment;
    // stdout into this file (/dev/full) rather than a pipe.
    QString outputFile;
    // stderr on a pseudo-terminal, as for a person watching; its text comes back in err.
    bool errorsOnTerminal = false;
    // Runs in the child before the program starts (limits, signals).
    std::function<void()> childSetup;
};

// luxora-cli run as a script runs it: its daily traffic log in dataFolder, never the user's.
class CliProcess
{
public:
    explicit CliProcess(const QString &dataFolder);

    // Starts the program; the run is then followed with waitForLine and finish.
    void start(const QStringList &arguments, const CliSetup &setup = CliSetup());
    // Waits until stderr holds a line containing text; false after the timeout.
    bool waitForError(const QByteArray &text, int timeoutMs = 20000);
    // Waits until stderr holds text that many times; false after the timeout.
    bool waitForErrors(const QByteArray &text, int times, int timeoutMs = 20000);
    QProcess &process() { return m_process; }
    // Waits for the end and gives what it told.
    CliOutcome finish();

    // start, then finish.
    CliOutcome run(const QStringList &arguments, const CliSetup &setup = CliSetup());

private:
    void readTerminal();

    QString m_dataFolder;
    QProcess m_process;
    std::unique_ptr<PtyDevice> m_terminal;
    QByteArray m_err;
};

// A simulator on the store folder given, quiet, whose port the companion is then given.
bool StartDevice(DevsimProcess &device, const QString &store, const QStringList &options = {});

// The lines of a traffic log that wrote a command beginning so.
QList<QByteArray> SentLines(const QString &log, const QByteArray &commandStart);
