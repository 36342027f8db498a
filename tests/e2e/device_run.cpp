#include "device_run.h"

#include "app/Unit_Base.h"
#include "app/application_windows.h"
#include "link/SdpoSerial.h"
#include "link/qt_serial_backend.h"
#include "ui/error_report.h"
#include "windows/pulse_design/pulse_design.h"

#include <QDir>
#include <QFile>
#include <QLabel>

DeviceRun::DeviceRun()
{
    SetErrorReportHook([this](const QString &message) { reports << message; });
}

DeviceRun::~DeviceRun()
{
    m_windows.reset();
    SetErrorReportHook({});
}

QString DeviceRun::port() const
{
    return m_folder.filePath(QStringLiteral("port"));
}

QString DeviceRun::storePath() const
{
    return m_folder.filePath(QStringLiteral("store"));
}

bool DeviceRun::launchSimulator(const QStringList &simulatorOptions)
{
    if (!m_folder.isValid())
        return false;
    m_simulator = std::make_unique<DevsimProcess>();
    return m_simulator->launch(QStringList {QStringLiteral("--store"), storePath(),
                                            QStringLiteral("--link"), port(),
                                            QStringLiteral("--quiet")}
                               + simulatorOptions);
}

bool DeviceRun::plugInAgain(const QStringList &simulatorOptions)
{
    if (m_simulator->process().state() != QProcess::NotRunning
        && !m_simulator->process().waitForFinished(10000))
        return false;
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
    QObject::connect(&m_windows->link(), &DeviceLink::commandWritten, Form_Base,
                     [this](const QByteArray &bytes) { written << bytes; });
    // Connected after the main window's own handler, so it sees what that handler made.
    QObject::connect(Form_Base->link()->SdpoSerial(), &TSdpoSerial::OnPacket, Form_Base, [this] {
        HandledPacket packet;
        if (Form_Base->link()->SdpoSerial()->Active())
            packet.body = Form_Base->link()->SdpoSerial()->CurrentPacket();
        packet.linkState = Form_Base->link()->state();
        packet.gpsStatus = Form_Base->Label_GPSStatus1->text();
        packet.gpsColor = Form_Base->Label_GPSStatus1->palette().color(QPalette::WindowText);
        packet.dataShown = !Form_Base->Label_GPSStatus2->isHidden();
        packet.pulseComment = Form_PulseDesign->Label_Comment->text();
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

QStringList DeviceRun::storedPulseNames() const
{
    const QDir pulses(QDir(storePath()).filePath(QStringLiteral("impuls")));
    QStringList names;
    for (const QString &file : pulses.entryList({QStringLiteral("*.imp")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}
