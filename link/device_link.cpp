#include "link/device_link.h"

#include "core/protocol/device_commands.h"
#include "core/pulse/pulse_text.h"
#include "link/SdpoSerial.h"
#include "link/serial_backend.h"

#include <QStringListModel>
#include <QTimer>

QString GpsStateWord(GpsState state)
{
    switch (state) {
    case GpsState::Received:
        return QStringLiteral("Received");
    case GpsState::Awaiting:
        return QStringLiteral("Awaiting");
    case GpsState::Update:
        return QStringLiteral("Update");
    case GpsState::Almanach:
        return QStringLiteral("Almanach");
    }
    return QString();
}

DeviceLink::DeviceLink(SerialBackend *backend, const QStringList &extraPorts, QObject *parent)
    : QObject(parent)
    , SdpoSerial(new TSdpoSerial(backend, this))
    , Timer_Connexion(new QTimer(this))
    , Timer_PortWatch(new QTimer(this))
    , m_extraPorts(extraPorts)
    , m_pulseNames(new QStringListModel(this))
{
    SdpoSerial->setObjectName(QStringLiteral("SdpoSerial"));
    Timer_Connexion->setObjectName(QStringLiteral("Timer_Connexion"));
    Timer_Connexion->setInterval(kSearchIntervalMs);
    Timer_PortWatch->setObjectName(QStringLiteral("Timer_PortWatch"));
    Timer_PortWatch->setInterval(kWatchIntervalMs);
    connect(SdpoSerial, &TSdpoSerial::OnPacket, this, &DeviceLink::SdpoSerialPacket);
    connect(SdpoSerial, &TSdpoSerial::PortLost, this, &DeviceLink::portLost);
    connect(Timer_Connexion, &QTimer::timeout, this, &DeviceLink::Timer_ConnexionTimer);
    connect(Timer_PortWatch, &QTimer::timeout, this, &DeviceLink::Timer_PortWatchTimer);
}

void DeviceLink::start()
{
    ScanPorts();
    SdpoSerial->setStartString(kReplyStart);
    SdpoSerial->setStopString(kFrameStop);
    PortIndex = 1;
    RescanCount = 0;
    setState(LinkState::Searching);
    Timer_Connexion->start();
}

bool DeviceLink::isConnected() const
{
    return m_state == LinkState::WaitingForUpload || m_state == LinkState::ShowingGps;
}

QString DeviceLink::notConnectedReason() const
{
    switch (m_state) {
    case LinkState::WaitingForDevice:
        return QStringLiteral("No device was found. Plug it in: LUXORA finds it by itself.");
    case LinkState::Searching:
        return QStringLiteral("LUXORA is still looking for the device.");
    case LinkState::ReceivingListing:
        return QStringLiteral("The device is still sending its pulses and its sequence.");
    case LinkState::WaitingForUpload:
    case LinkState::ShowingGps:
        break;
    }
    return QString();
}

void DeviceLink::setState(LinkState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void DeviceLink::write(const QByteArray &command)
{
    SdpoSerial->SendText(command);
    emit commandWritten(command);
}

// --- Commands ---

bool DeviceLink::requestGpsStatus()
{
    if (!isConnected())
        return false;
    setState(LinkState::ShowingGps);
    write(CommandFrame(kGpsRequestBody));
    return true;
}

bool DeviceLink::uploadPulse(int entry, const QByteArray &text)
{
    const int line = m_store.pulseLine(entry);
    if (!isConnected() || line == 0)
        return false;
    m_store.replace(line, text);
    m_pendingEvent.clear();
    m_pendingNamedPulse.clear();
    setState(LinkState::WaitingForUpload);
    write(CommandFrame(text));
    return true;
}

bool DeviceLink::uploadEvent(const QByteArray &text)
{
    if (!isConnected())
        return false;
    m_pendingEvent = text;
    m_pendingNamedPulse.clear();
    setState(LinkState::WaitingForUpload);
    write(CommandFrame(text));
    return true;
}

bool DeviceLink::uploadNamedPulse(const QByteArray &text)
{
    if (m_state != LinkState::ShowingGps)
        return false;
    m_pendingNamedPulse = text;
    m_pendingEvent.clear();
    setState(LinkState::WaitingForUpload);
    write(CommandFrame(text));
    return true;
}

bool DeviceLink::erasePulse(const QByteArray &name)
{
    if (!isConnected())
        return false;
    write(EraseCommand(name));
    return true;
}

bool DeviceLink::testPulse(const QByteArray &name)
{
    if (!isConnected())
        return false;
    write(TestCommand(name));
    return true;
}

int DeviceLink::addPulse(const QString &name)
{
    if (!isConnected() || m_store.isFull())
        return -1;
    const int line = m_store.reserveLine();
    const int entry = m_pulseNames->rowCount();
    m_pulseNames->insertRows(entry, 1);
    m_pulseNames->setData(m_pulseNames->index(entry), name);
    return line - m_store.FirstPulseLine();
}

void DeviceLink::takeBackPulse()
{
    m_store.takeBackLine();
    m_pulseNames->removeRows(m_pulseNames->rowCount() - 1, 1);
}

void DeviceLink::renamePulse(int entry, const QString &name)
{
    m_pulseNames->setData(m_pulseNames->index(entry), name);
}

void DeviceLink::removePulse(int entry)
{
    const int line = m_store.pulseLine(entry);
    if (line == 0)
        return;
    m_store.remove(line);
    m_pulseNames->removeRows(entry, 1);
}

// --- Port search ---

QStringList DeviceLink::FillPortList() const
{
    QString text = SdpoSerial->ListSerialPorts();
    QStringList names;
    while (!text.isEmpty()) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0) {
            names << text;
            break;
        }
        names << text.left(comma);
        text.remove(0, comma + 1);
    }
    for (const QString &extra : m_extraPorts) {
        if (!names.contains(extra))
            names << extra;
    }
    return names;
}

void DeviceLink::ScanPorts()
{
    const QStringList names = FillPortList();
    emit portsListed(names);
    PortCount = 0;
    PortIndex = 0;
    for (const QString &name : names) {
        if (PortCount == kPortTableSize)
            break;
        // A name is used whole: cutting it to six characters breaks every Linux device name.
        SdpoSerial->setDevice(name);
        try {
            SdpoSerial->setActive(true);
            SdpoSerial->setActive(false);
        } catch (const SerialError &) {
            continue;
        }
        PortTable[std::size_t(PortCount)] = name;
        ++PortCount;
    }
    emit searchProgress(0, PortCount);
}

void DeviceLink::Timer_ConnexionTimer()
{
    if (PortIndex > 1)
        SdpoSerial->setActive(false);
    emit searchProgress(qMin(PortIndex, PortCount), PortCount);
    if (PortIndex >= 1 && PortIndex <= PortCount) {
        SdpoSerial->setDevice(PortTable[std::size_t(PortIndex - 1)]);
        try {
            SdpoSerial->setActive(true);
            if (SdpoSerial->ClearToSend())
                write(CommandFrame(kProbeBody));
        } catch (const SerialError &) {
        }
    } else if (PortIndex > PortCount) {
        Timer_Connexion->stop();
        ScanPorts();
        ++RescanCount;
        if (RescanCount < kSearchPasses)
            Timer_Connexion->start();
        else
            giveUpSearch();
    }
    ++PortIndex;
}

void DeviceLink::restartSearch()
{
    Timer_PortWatch->stop();
    setState(LinkState::Searching);
    ScanPorts();
    PortIndex = 1;
    RescanCount = 0;
    Timer_Connexion->start();
}

void DeviceLink::giveUpSearch()
{
    setState(LinkState::WaitingForDevice);
    m_seenPorts = presentPorts();
    Timer_PortWatch->start();
}

// A port that appears, or comes back, may be the device plugged in.
void DeviceLink::Timer_PortWatchTimer()
{
    const QSet<QString> present = presentPorts();
    const bool arrived = !(present - m_seenPorts).isEmpty();
    m_seenPorts = present;
    if (arrived)
        restartSearch();
}

QSet<QString> DeviceLink::presentPorts() const
{
    const QStringList listed = SdpoSerial->backend()->availablePorts();
    QSet<QString> present(listed.cbegin(), listed.cend());
    for (const QString &extra : m_extraPorts) {
        if (SdpoSerial->backend()->isPresent(extra))
            present.insert(extra);
    }
    return present;
}

// --- Protocol ---

void DeviceLink::SdpoSerialPacket()
{
    const QByteArray body = SdpoSerial->CurrentPacket();
    emit packetReceived(body);
    if (body.isEmpty())
        return;
    switch (m_state) {
    case LinkState::WaitingForDevice:
        break;
    case LinkState::Searching:
        if (IsProbeAnswer(body))
            handshake();
        break;
    case LinkState::ReceivingListing:
        if (body == kListingEnd)
            listingEnd();
        else
            m_store.append(body);
        break;
    case LinkState::WaitingForUpload:
        uploadAnswer(body);
        break;
    case LinkState::ShowingGps:
        if (const std::optional<GpsState> gps = GpsStateFromReply(body))
            emit gpsStatusReceived(*gps);
        break;
    }
}

void DeviceLink::handshake()
{
    Timer_Connexion->stop();
    emit connected();
    SdpoSerial->setStartString(kReplyStart);
    SdpoSerial->setStopString(kFrameStop);
    setState(LinkState::ReceivingListing);
    m_store.clear();
    write(CommandFrame(kListingRequestBody));
}

void DeviceLink::listingEnd()
{
    m_store.compact();
    m_pulseNames->setStringList(m_store.pulseNames());
    // Connected from here on: the windows' handlers that follow ask for the GPS status.
    setState(LinkState::ShowingGps);
    emit listingEnded();
}

void DeviceLink::uploadAnswer(const QByteArray &reply)
{
    if (!m_pendingEvent.isEmpty())
        m_store.setEventText(std::exchange(m_pendingEvent, {}));
    if (!m_pendingNamedPulse.isEmpty())
        storeNamedPulse(std::exchange(m_pendingNamedPulse, {}));
    setState(LinkState::ShowingGps);
    emit uploadAnswered(reply);
}

void DeviceLink::storeNamedPulse(const QByteArray &text)
{
    const QString name = QString::fromUtf8(PulseNameFromText(text));
    int entry = int(m_pulseNames->stringList().indexOf(name));
    if (entry < 0)
        entry = addPulse(name);
    // A store already full keeps what it holds: nothing is written beyond it.
    if (entry >= 0)
        m_store.replace(m_store.pulseLine(entry), text);
}

void DeviceLink::portLost()
{
    // A port lost while it was only being tried is left behind by the search as it goes on.
    if (m_state == LinkState::Searching || m_state == LinkState::WaitingForDevice)
        return;
    m_pendingEvent.clear();
    m_pendingNamedPulse.clear();
    setState(LinkState::Searching);
    emit lost();
    restartSearch();
}
