/*
 * Runs the simulator as a child process. start launches it, then reads two tagged lines from its
 * standard output in a fixed order, port first and store second, with each wait bounded by the
 * timeout. It throws LuxoraError when the process does not start or either line is missing or
 * carries the wrong tag. stop, which the destructor also runs, asks the process to terminate and
 * kills it if it does not end in time.
 */
#include "link/simulator_process.h"

#include "core/base/errors.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {
constexpr int kStopTimeoutMs = 5000;
} // namespace

SimulatorProcess::SimulatorProcess(QObject *parent)
    : QObject(parent)
    , m_process(new QProcess(this))
{
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setReadChannel(QProcess::StandardOutput);
#ifdef Q_OS_LINUX
    // On Linux the child gets SIGTERM when its parent dies, even when the parent is killed and no
    // destructor runs.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

SimulatorProcess::~SimulatorProcess()
{
    stop();
}

void SimulatorProcess::start(const QString &program, const QStringList &arguments, int timeoutMs)
{
    // Cleared first, so a failed start leaves no names from an earlier run.
    m_portName.clear();
    m_storeFolder.clear();
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(timeoutMs))
        throw LuxoraError(
            tr("The device simulator could not be started: %1").arg(m_process->errorString()));
    m_portName =
        readTaggedLine(kPortLine, tr("The device simulator did not name its port."), timeoutMs);
    m_storeFolder =
        readTaggedLine(kStoreLine, tr("The device simulator did not name its store."), timeoutMs);
}

QString SimulatorProcess::readTaggedLine(const QByteArray &tag, const QString &missing,
                                         int timeoutMs)
{
    // Output can arrive in pieces, so this waits until a whole line is buffered, with each wait
    // bounded by the timeout.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(timeoutMs))
            throw LuxoraError(missing);
    }
    const QByteArray line = m_process->readLine().trimmed();
    if (!line.startsWith(tag))
        throw LuxoraError(missing);
    return QString::fromLocal8Bit(line.mid(tag.size()));
}

void SimulatorProcess::stop()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Terminated rather than killed, so that it removes its temporary store and its link.
    m_process->terminate();
    if (!m_process->waitForFinished(kStopTimeoutMs))
        m_process->kill();
    m_process->waitForFinished(kStopTimeoutMs);
}
