#include "app/demo_device.h"

#include "core/base/errors.h"
#include "link/simulator_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    , m_simulator(new SimulatorProcess(this))
{
}

QString DemoDevice::start()
{
    const QString program = simulatorPath();
    if (program.isEmpty())
        throw LuxoraError(QStringLiteral("The device simulator luxora-devsim was not found "
                                         "beside LUXORA or on the PATH."));
    m_simulator->start(program, {QStringLiteral("--quiet")}, kStartTimeoutMs);
    return m_simulator->portName();
}
