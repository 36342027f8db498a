/*
 * Runs the device simulator as a child process and gives back the serial port it offers. start
 * looks beside the running executable first, then on the PATH, throws a LuxoraError if neither
 * holds it, and otherwise starts it quiet within a five-second limit.
 */
#include "app/demo_device.h"

#include "core/base/errors.h"
#include "link/simulator_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr int kStartTimeoutMs = 5000;

// Beside the program, in the build folder as installed, or else on the PATH.
QString simulatorPath()
{
    const QString name = QStringLiteral("luxora-devsim");
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // findExecutable returns an empty string when the PATH lacks the program, which start treats
    // as not found.
    return QFileInfo(beside).isExecutable() ? beside : QStandardPaths::findExecutable(name);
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
        throw LuxoraError(QCoreApplication::translate("DemoDevice",
                                                      "The device simulator luxora-devsim was "
                                                      "not found beside LUXORA or on the PATH."));
    m_simulator->start(program, {QStringLiteral("--quiet")}, kStartTimeoutMs);
    return m_simulator->portName();
}
