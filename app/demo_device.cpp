#include "app/demo_device.h"

#include "core/base/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {
constexpr int kStartTimeoutMs = 5000;

QString simulatorPath()
{
    const QString name = QStringLiteral("luxora-devsim");
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {here.filePath(name), here.filePath("tools/" + name)}) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return QStandardPaths::findExecutable(name);
}
} // namespace

DemoDevice::DemoDevice(QObject *parent)
    : QObject(parent)
    , m_process(new QProcess(this))
{
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The simulator ends with the program, even when the program is killed.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

DemoDevice::~DemoDevice()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Terminated rather than killed, so that it removes its temporary store.
    m_process->terminate();
    if (!m_process->waitForFinished(2000))
        m_process->kill();
    m_process->waitForFinished(1000);
}

QString DemoDevice::start()
{
    const QString program = simulatorPath();
    if (program.isEmpty())
        throw LuxoraError(QStringLiteral("The device simulator luxora-devsim was not found "
                                         "beside LUXORA or on the PATH."));
    m_process->start(program, {QStringLiteral("--quiet")});
    if (!m_process->waitForStarted(kStartTimeoutMs))
        throw LuxoraError(QStringLiteral("The device simulator could not be started: %1")
                              .arg(m_process->errorString()));
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(kStartTimeoutMs))
            throw LuxoraError(QStringLiteral("The device simulator did not name its port."));
    }
    const QByteArray line = m_process->readLine().trimmed();
    if (!line.startsWith("PORT "))
        throw LuxoraError(QStringLiteral("The device simulator did not name its port."));
    return QString::fromLocal8Bit(line.mid(5));
}
