#include "link/qt_serial_backend.h"

#include "core/protocol/line_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// A name without a folder is one under /dev, as QSerialPort takes it.
QString unixPath(const QString &name)
{
    const bool isPath = name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./"))
        || name.startsWith(QLatin1String("../"));
    return isPath ? name : QStringLiteral("/dev/") + name;
}
#endif

} // namespace

QtSerialBackend::QtSerialBackend(QObject *parent)
    : SerialBackend(parent)
    , m_port(new QSerialPort(this))
{
    m_port->setBaudRate(kLineBitsPerSecond);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_port, &QSerialPort::readyRead, this, &SerialBackend::readyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { errorOccurred(error); });
}

QStringList QtSerialBackend::availablePorts() const
{
    QStringList names;
    if (!m_systemPortsListed)
        return names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        names.append(info.portName());
#else
        names.append(info.systemLocation());
#endif
    }
    return names;
}

bool QtSerialBackend::isPresent(const QString &name) const
{
#ifdef Q_OS_WIN
    return !QSerialPortInfo(name).isNull();
#else
    // QSerialPort takes a name without a folder as one under /dev.
    return QFileInfo::exists(name) || QFileInfo::exists(QStringLiteral("/dev/") + name);
#endif
}

// QSerialPort reports a port another program holds (its lock, or the port's exclusive mode) as
// a permission error, as it does a port the user may not open: told apart by the device's
// own permissions.
PortTrouble QtSerialBackend::openErrorTrouble(const QString &name) const
{
    const QString reason = m_port->errorString();
    if (m_port->error() != QSerialPort::PermissionError)
        return {PortTrouble::CannotOpen, reason};
#ifdef Q_OS_UNIX
    if (::access(QFile::encodeName(unixPath(name)).constData(), R_OK | W_OK) == 0)
        return {PortTrouble::InUse, tr("in use by another program (%1)").arg(reason)};
#else
    Q_UNUSED(name)
#endif
    return {PortTrouble::PermissionDenied, reason};
}

bool QtSerialBackend::open(const QString &name)
{
    if (m_port->isOpen())
        return false;
#ifdef Q_OS_UNIX
    // One device, one lock, whatever name it is given (/dev/serial/by-id/... is a link to
    // /dev/ttyUSB0): the port's lock file is named after the device itself.
    const QString canonical = QFileInfo(unixPath(name)).canonicalFilePath();
    m_port->setPortName(canonical.isEmpty() ? name : canonical);
#else
    m_port->setPortName(name);
#endif
    ++m_openCount;
    if (m_port->open(QIODevice::ReadWrite)) {
#ifdef Q_OS_UNIX
        // No other program opens the device while it is ours, by any name.
        ::ioctl(int(m_port->handle()), TIOCEXCL);
#endif
        m_openErrors.remove(name);
        return true;
    }
    m_openErrors.insert(name, openErrorTrouble(name));
    m_port->clearError();
    return false;
}

void QtSerialBackend::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool QtSerialBackend::isOpen() const
{
    return m_port->isOpen();
}

qint64 QtSerialBackend::write(const QByteArray &bytes)
{
    m_port->clearError();
    const qint64 written = m_port->write(bytes);
    // Hand the bytes to the driver now rather than at the next turn of the event loop.
    m_port->flush();
    // QSerialPort takes the bytes into its buffer first: the driver's refusal shows at flush.
    if (m_port->error() == QSerialPort::NoError) {
        m_writeError.clear();
        return written;
    }
    m_writeError = m_port->errorString();
    return -1;
}

QString QtSerialBackend::writeErrorText() const
{
    return m_writeError;
}

QByteArray QtSerialBackend::readAll()
{
    return m_port->readAll();
}

bool QtSerialBackend::clearToSend() const
{
    if (!m_port->isOpen())
        return false;
    m_port->clearError();
    const QSerialPort::PinoutSignals lines = m_port->pinoutSignals();
    const QSerialPort::SerialPortError error = m_port->error();
    m_port->clearError();
    if (error == QSerialPort::ResourceError)
        return false;
    // A port that cannot report its modem lines (a pseudo-terminal, some virtual ports) would
    // otherwise never be probed.
    if (error != QSerialPort::NoError)
        return true;
    return lines.testFlag(QSerialPort::ClearToSendSignal);
}

void QtSerialBackend::errorOccurred(int error)
{
    // An unplugged adapter reports ResourceError; a hung-up pseudo-terminal reads end of file,
    // which comes as ReadError. Either repeats on every turn of the event loop until closed.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    // Reported from inside QSerialPort's own calls: react once they have returned.
    const quint64 openCount = m_openCount;
    QMetaObject::invokeMethod(
        this,
        [this, openCount] {
            if (openCount == m_openCount && m_port->isOpen())
                emit portLost();
        },
        Qt::QueuedConnection);
}
