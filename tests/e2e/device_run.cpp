/*
 * Drives one end-to-end run. A simulator is launched with a store and a --link name inside a
 * temporary folder, then the program's windows start on a serial backend that searches only that
 * link. Hooks collect error reports, every command the link writes, and a HandledPacket record of
 * the main window after each packet. The destructor closes the windows before clearing the report
 * hook, so reports raised while the windows close are still collected.
 */
#include "device_run.h"
#include "pulse_window_controls.h"

#include "app/application_windows.h"
#include "app/main_window.h"
#include "core/protocol/device_layout.h"
#include "link/packet_port.h"
#include "link/qt_serial_backend.h"
#include "ui/error_report.h"
#include "windows/pulse_design/pulse_design.h"

#include <QDir>
#include <QFile>
#include <QLabel>

DeviceRun::DeviceRun()
{
    // The hook captures this object, so it must be cleared before the object goes away.
    SetErrorReportHook([this](const QString &message) { reports << message; });
}

DeviceRun::~DeviceRun()
{
    // The windows go first, while the hook can still collect what they report as they close.
    m_windows.reset();
    SetErrorReportHook({});
}

QString DeviceRun::port() const
{
    // A fixed name, so that plugInAgain() can reuse it for a new simulator.
    return m_folder.filePath(QStringLiteral("port"));
}

QString DeviceRun::storePath() const
{
    return m_folder.filePath(QStringLiteral("store"));
}

bool DeviceRun::launchSimulator(const QStringList &simulatorOptions)
{
    // With no temporary folder there is nowhere for the store or the link, so nothing is launched.
    if (!m_folder.isValid())
        return false;
    m_simulator = std::make_unique<DevsimProcess>();
    // The caller's options come after the run's own options.
    return m_simulator->launch(QStringList {QStringLiteral("--store"), storePath(),
                                            QStringLiteral("--link"), port(),
                                            QStringLiteral("--quiet")}
                               + simulatorOptions);
}

bool DeviceRun::plugInAgain(const QStringList &simulatorOptions)
{
    // Requires that start() has already launched a simulator. Waits up to 10 s for the last one to
    // exit; if it is still running, no second simulator is started on the same link.
    if (m_simulator->process().state() != QProcess::NotRunning
        && !m_simulator->process().waitForFinished(10000))
        return false;
    // Replacing m_simulator destroys the previous DevsimProcess.
    return launchSimulator(simulatorOptions);
}

bool DeviceRun::start(const QStringList &simulatorOptions)
{
    if (!launchSimulator(simulatorOptions))
        return false;

    // The machine's own serial ports are not the device and must not be probed.
    auto *backend = new QtSerialBackend;
    backend->setSystemPortsListed(false);
    m_windows = std::make_unique<ApplicationWindows>(backend, QStringList {port()});
    // Form_Base is the context object, so the connection ends with the main window.
    QObject::connect(&m_windows->link(), &DeviceLink::commandWritten, Form_Base,
                     [this](const QByteArray &bytes) { written << bytes; });
    // Connected after the main window's own handler, so it sees what that handler made.
    QObject::connect(Form_Base->link()->SdpoSerial(), &TSdpoSerial::OnPacket, Form_Base, [this] {
        HandledPacket packet;
        // Once the port is no longer active, the body is left empty.
        if (Form_Base->link()->SdpoSerial()->Active())
            packet.body = Form_Base->link()->SdpoSerial()->CurrentPacket();
        packet.linkState = Form_Base->link()->state();
        packet.gpsStatus = Form_Base->Label_GPSStatus1->text();
        packet.gpsColor = Form_Base->Label_GPSStatus1->palette().color(QPalette::WindowText);
        packet.dataShown = !Form_Base->Label_GPSStatus2->isHidden();
        packet.pulseComment = PulseControl<QLabel>("Label_Comment")->text();
        handled << packet;
    });
    Form_Base->show();
    return true;
}

QByteArray DeviceRun::storedFile(const QString &path) const
{
    QFile file(QDir(storePath()).filePath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool DeviceRun::isStored(const QString &path) const
{
    return QFile::exists(QDir(storePath()).filePath(path));
}

QByteArray DeviceRun::storedPulse(const QString &name) const
{
    // PulseDevicePath gives the pulse's path in the store. The name goes through UTF-8 both ways.
    return storedFile(QString::fromUtf8(PulseDevicePath(name.toUtf8())));
}

bool DeviceRun::isPulseStored(const QString &name) const
{
    return isStored(QString::fromUtf8(PulseDevicePath(name.toUtf8())));
}

QByteArray DeviceRun::storedEvent() const
{
    return storedFile(QString::fromLatin1(kEventFile));
}

QStringList DeviceRun::storedPulseNames() const
{
    const QDir pulses(QDir(storePath()).filePath(QString::fromLatin1(kPulseFolder)));
    const QString extension = QString::fromLatin1(kPulseExtension);
    QStringList names;
    // Only files ending in the pulse extension count, sorted by name.
    for (const QString &file : pulses.entryList({'*' + extension}, QDir::Files, QDir::Name))
        names << file.chopped(extension.size());
    return names;
}
