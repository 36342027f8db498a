/*
 * Drives the luxora-cli program as a child process and gathers what it printed. start builds the
 * child's environment and stream routing from a CliSetup and launches it. While it runs,
 * waitForError and waitForErrors poll its stderr; finish then waits for the end and packs status,
 * stdout and stderr into a CliOutcome. All stderr text collects in m_err through readTerminal,
 * from either the pipe or the pseudo-terminal, so waits and finish share one buffer. StartDevice
 * and SentLines start a quiet simulator and pick command lines out of a traffic log.
 */
#include "cli_process.h"

#include "devsim_process.h"
#include "folder_files.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
constexpr int kRunTimeoutMs = 60000;
}

CliProcess::CliProcess(const QString &dataFolder)
    : m_dataFolder(dataFolder)
{
}

void CliProcess::start(const QStringList &arguments, const CliSetup &setup)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so that the port can only come from setup.environment.
    environment.remove(QStringLiteral("LUXORA_PORT"));
    // The program's data, its traffic log among it, goes under the test's folder.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataFolder);
    // Inserted last, so the setup's variables override both lines above.
    environment.insert(setup.environment);
    m_process.setProcessEnvironment(environment);
    if (!setup.outputFile.isEmpty())
        m_process.setStandardOutputFile(setup.outputFile);
    if (setup.errorsOnTerminal) {
        m_terminal = std::make_unique<PtyDevice>();
        // stderr goes to the pseudo-terminal only when it has a slave side to open.
        if (!m_terminal->slaveName().isEmpty())
            m_process.setStandardErrorFile(m_terminal->slaveName());
    }
    if (setup.childSetup)
        m_process.setChildProcessModifier(setup.childSetup);
    m_process.start(QStringLiteral(CLI_PATH), arguments);
}

void CliProcess::readTerminal()
{
    if (m_terminal) {
        m_err = m_terminal->received();
    } else {
        // readAllStandardError drains the pipe, so the text is appended to what came before.
        m_err += m_process.readAllStandardError();
    }
}

bool CliProcess::waitForError(const QByteArray &text, int timeoutMs)
{
    return waitForErrors(text, 1, timeoutMs);
}

bool CliProcess::waitForErrors(const QByteArray &text, int times, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            readTerminal();
            // Counts across all stderr so far, text seen before this wait included: with times 2,
            // two occurrences are needed in total.
            return m_err.count(text) >= times;
        },
        timeoutMs);
}

CliOutcome CliProcess::finish()
{
    CliOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    // Polls in 20 ms steps so stderr is read while the child runs, for at most 60 s.
    while (m_process.state() != QProcess::NotRunning && clock.elapsed() < kRunTimeoutMs) {
        m_process.waitForFinished(20);
        readTerminal();
    }
    // Still running after 60 s, the child is killed and status stays -1; a crash also leaves -1.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    } else if (m_process.exitStatus() == QProcess::NormalExit) {
        outcome.status = m_process.exitCode();
    }
    readTerminal();
    m_terminal.reset();
    outcome.out = m_process.readAllStandardOutput();
    // Emptied so that a later run of this object starts with no stderr.
    outcome.err = std::exchange(m_err, {});
    return outcome;
}

CliOutcome CliProcess::run(const QStringList &arguments, const CliSetup &setup)
{
    start(arguments, setup);
    return finish();
}

bool StartDevice(DevsimProcess &device, const QString &store, const QStringList &options)
{
    return device.launch(QStringList {QStringLiteral("--store"), store, QStringLiteral("--quiet")}
                         + options);
}

QList<QByteArray> SentLines(const QString &log, const QByteArray &commandStart)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : FileBytes(log).split('\n')) {
        if (line.contains(" sent " + commandStart))
            lines << line;
    }
    return lines;
}
