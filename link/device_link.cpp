#include "link/device_link.h"

#include "core/protocol/device_commands.h"
#include "link/SdpoSerial.h"
#include "link/serial_backend.h"

#include <QStringListModel>
#include <QTimer>

DeviceLink::DeviceLink(SerialBackend *backend, const QStringList &extraPorts, QObject *parent)
    : QObject(parent)
    , m_sdpoSerial(new TSdpoSerial(backend, this))
    , m_timerConnexion(new QTimer(this))
    , m_timerPortWatch(new QTimer(this))
    , m_answerTimer(new QTimer(this))
    , m_extraPorts(extraPorts)
    , m_pulseNames(new QStringListModel(this))
{
    m_steadyClock.start();
    m_clock = [this] { return LinkTime(m_steadyClock.nsecsElapsed() / 1000); };
    m_sdpoSerial->setObjectName(QStringLiteral("SdpoSerial"));
    m_timerConnexion->setObjectName(QStringLiteral("Timer_Connexion"));
    m_timerConnexion->setInterval(kSearchIntervalMs);
    m_timerPortWatch->setObjectName(QStringLiteral("Timer_PortWatch"));
    m_timerPortWatch->setInterval(kWatchIntervalMs);
    m_answerTimer->setSingleShot(true);
    connect(m_sdpoSerial, &TSdpoSerial::OnPacket, this, &DeviceLink::SdpoSerialPacket);
    connect(m_sdpoSerial, &TSdpoSerial::PortLost, this, [this] { handle(LinkEvent::PortLost); });
    connect(m_timerConnexion, &QTimer::timeout, this, &DeviceLink::Timer_ConnexionTimer);
    connect(m_timerPortWatch, &QTimer::timeout, this, &DeviceLink::Timer_PortWatchTimer);
    connect(m_answerTimer, &QTimer::timeout, this, &DeviceLink::checkAnswerDeadline);
}

void DeviceLink::start()
{
    handle(LinkEvent::Start);
}

void DeviceLink::searchAgain()
{
    if (m_state == LinkState::Searching) {
        m_timerConnexion->stop();
        m_sdpoSerial->setActive(false);
        startSearch();
    } else {
        handle(LinkEvent::PortAppeared);
    }
}

void DeviceLink::choosePort(const QString &name)
{
    m_chosenPort = name;
    searchAgain();
}

void DeviceLink::setTrouble(const QString &port, const PortTrouble &trouble)
{
    if (m_portTroubles.contains(port) && m_portTroubles.value(port) == trouble)
        return;
    m_portTroubles.insert(port, trouble);
    emit portTroublesChanged();
}

bool DeviceLink::isConnected() const
{
    return m_state == LinkState::WaitingForUpload || m_state == LinkState::ShowingGps;
}

QString DeviceLink::notConnectedReason() const
{
    switch (m_state) {
    case LinkState::NotStarted:
        return tr("LUXORA has not begun to look for the device.");
    case LinkState::SearchGaveUp:
        return tr("No device was found. Plug it in: LUXORA finds it by itself.");
    case LinkState::Searching:
        return tr("LUXORA is still looking for the device.");
    case LinkState::ReceivingListing:
        return tr("The device is still sending its pulses and its sequence.");
    case LinkState::WaitingForUpload:
    case LinkState::ShowingGps:
        break;
    }
    return QString();
}

QString DeviceLink::notIdleReason() const
{
    if (m_state == LinkState::WaitingForUpload)
        return tr("The device has not answered the last upload yet.");
    return notConnectedReason();
}

QString DeviceLink::portName() const
{
    return m_sdpoSerial->Device();
}

QStringList DeviceLink::keptPorts() const
{
    return QStringList(m_portTable.cbegin(), m_portTable.cbegin() + m_portCount);
}

// --- The state machine ---

bool DeviceLink::handle(LinkEvent event, const QByteArray &data)
{
    const bool onTheWire = m_pending && m_pending->onTheWire(now());
    const LinkStep step = NextLinkStep(m_state, event, data, onTheWire);
    if (step.action == LinkAction::Refuse)
        return false;
    // An upload waits in its own state only.
    std::optional<PendingUpload> ended;
    if (step.next != LinkState::WaitingForUpload && m_pending) {
        ended = std::exchange(m_pending, std::nullopt);
        m_answerTimer->stop();
    }
    setState(step.next);
    switch (step.action) {
    case LinkAction::Ignore:
    case LinkAction::Refuse:
        break;
    case LinkAction::StartSearch:
        startSearch();
        break;
    case LinkAction::WatchPorts:
        m_seenPorts = presentPorts();
        m_timerPortWatch->start();
        break;
    case LinkAction::Handshake:
        handshake();
        break;
    case LinkAction::RequestListing:
        m_incoming = ListingStore();
        write(CommandFrame(kListingRequestBody));
        break;
    case LinkAction::KeepListingLine:
        m_incoming.append(data);
        break;
    case LinkAction::EndListing:
        endListing();
        break;
    case LinkAction::ShowGpsStatus:
        emit gpsStatusReceived(*GpsStateFromReply(data));
        break;
    case LinkAction::WriteUpload:
        writeUpload(data);
        break;
    case LinkAction::WriteCommand:
        write(data);
        break;
    case LinkAction::AnswerUpload:
        if (ended->isEvent)
            m_store.setEventText(ended->text);
        emit uploadAnswered(data);
        break;
    case LinkAction::UploadNotConfirmed:
        emit uploadNotConfirmed(UploadFailure::NoAnswer);
        break;
    case LinkAction::Lose:
    case LinkAction::LoseListing:
    case LinkAction::LoseUpload:
        m_listingCurrent = false;
        if (step.action == LinkAction::LoseListing) {
            m_listingCut = true;
            emit listingCut();
        }
        if (step.action == LinkAction::LoseUpload)
            emit uploadNotConfirmed(UploadFailure::DeviceLost);
        emit lost();
        startSearch();
        break;
    }
    return true;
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
    m_lineFreeAt = std::max(now(), m_lineFreeAt) + WireTime(command.size());
    m_sdpoSerial->SendText(command);
    emit commandWritten(command);
}

// --- Commands ---

bool DeviceLink::requestGpsStatus()
{
    return handle(LinkEvent::CommandAsked, CommandFrame(kGpsRequestBody));
}

bool DeviceLink::requestListing()
{
    return handle(LinkEvent::ListingAsked);
}

bool DeviceLink::uploadPulse(int entry, const QByteArray &text)
{
    const int line = m_store.pulseLine(entry);
    if (!isIdle() || line == 0)
        return false;
    m_store.replace(line, text);
    return upload(text, false);
}

bool DeviceLink::uploadEvent(const QByteArray &text)
{
    return upload(text, true);
}

bool DeviceLink::uploadPulseText(const QByteArray &text)
{
    return upload(text, false);
}

bool DeviceLink::upload(const QByteArray &text, bool isEvent)
{
    m_askedUploadIsEvent = isEvent;
    return handle(LinkEvent::UploadAsked, text);
}

void DeviceLink::writeUpload(const QByteArray &text)
{
    const QByteArray frame = CommandFrame(text);
    // Behind whatever is still on the line.
    const LinkTime reaches = std::max(now(), m_lineFreeAt) + WireTime(frame.size());
    m_pending = PendingUpload {text, m_askedUploadIsEvent, reaches, reaches + kAnswerTimeout};
    armAnswerTimer();
    write(frame);
}

void DeviceLink::armAnswerTimer()
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_pending->deadline - now());
    m_answerTimer->start(std::max(left, std::chrono::milliseconds(0)));
}

void DeviceLink::checkAnswerDeadline()
{
    if (!m_pending)
        return;
    // The timer only wakes the link: the clock says whether the deadline has passed.
    if (now() < m_pending->deadline)
        armAnswerTimer();
    else
        handle(LinkEvent::AnswerDeadline);
}

bool DeviceLink::erasePulse(const QByteArray &name)
{
    return handle(LinkEvent::CommandAsked, EraseCommand(name));
}

bool DeviceLink::testPulse(const QByteArray &name)
{
    return handle(LinkEvent::CommandAsked, TestCommand(name));
}

int DeviceLink::addPulse(const QString &name)
{
    if (!isIdle() || m_store.isFull())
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

void DeviceLink::startSearch()
{
    m_timerPortWatch->stop();
    m_sdpoSerial->setStartString(kReplyStart);
    m_sdpoSerial->setStopString(kFrameStop);
    ScanPorts();
    m_portIndex = 1;
    m_rescanCount = 0;
    m_timerConnexion->start();
}

QStringList DeviceLink::FillPortList() const
{
    QString text = m_sdpoSerial->ListSerialPorts();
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
    if (!m_chosenPort.isEmpty()) {
        names.removeAll(m_chosenPort);
        names.prepend(m_chosenPort);
    }
    return names;
}

void DeviceLink::ScanPorts()
{
    const QStringList names = FillPortList();
    emit portsListed(names);
    // What was learnt of a port still listed holds until it is tried again.
    const QStringList known = m_portTroubles.keys();
    for (const QString &port : known) {
        if (!names.contains(port)) {
            m_portTroubles.remove(port);
            emit portTroublesChanged();
        }
    }
    m_portCount = 0;
    m_portIndex = 0;
    for (const QString &name : names) {
        if (m_portCount == kPortTableSize)
            break;
        // A name is used whole: cutting it to six characters breaks every Linux device name.
        m_sdpoSerial->setDevice(name);
        try {
            m_sdpoSerial->setActive(true);
            m_sdpoSerial->setActive(false);
        } catch (const SerialError &) {
            setTrouble(name, m_sdpoSerial->backend()->openTrouble(name));
            continue;
        }
        m_portTable[std::size_t(m_portCount)] = name;
        ++m_portCount;
    }
    emit searchProgress(0, m_portCount);
}

void DeviceLink::Timer_ConnexionTimer()
{
    if (m_portIndex > 1)
        m_sdpoSerial->setActive(false);
    emit searchProgress(qMin(m_portIndex, m_portCount), m_portCount);
    if (m_portIndex >= 1 && m_portIndex <= m_portCount) {
        m_sdpoSerial->setDevice(m_portTable[std::size_t(m_portIndex - 1)]);
        try {
            m_sdpoSerial->setActive(true);
            const bool ready = m_sdpoSerial->ClearToSend();
            if (ready)
                write(CommandFrame(kProbeBody));
            setTrouble(m_sdpoSerial->Device(),
                       {ready ? PortTrouble::NoAnswer : PortTrouble::CtsOff, QString()});
        } catch (const SerialError &) {
            setTrouble(m_sdpoSerial->Device(),
                       m_sdpoSerial->backend()->openTrouble(m_sdpoSerial->Device()));
        }
    } else if (m_portIndex > m_portCount) {
        m_timerConnexion->stop();
        ScanPorts();
        ++m_rescanCount;
        if (m_rescanCount < kSearchPasses)
            m_timerConnexion->start();
        else
            handle(LinkEvent::SearchExhausted);
    }
    ++m_portIndex;
}

// A port that appears, or comes back, may be the device plugged in.
void DeviceLink::Timer_PortWatchTimer()
{
    const QSet<QString> present = presentPorts();
    const bool arrived = !(present - m_seenPorts).isEmpty();
    m_seenPorts = present;
    if (arrived)
        handle(LinkEvent::PortAppeared);
}

QSet<QString> DeviceLink::presentPorts() const
{
    const QStringList listed = m_sdpoSerial->backend()->availablePorts();
    QSet<QString> present(listed.cbegin(), listed.cend());
    for (const QString &extra : m_extraPorts) {
        if (m_sdpoSerial->backend()->isPresent(extra))
            present.insert(extra);
    }
    return present;
}

// --- Protocol ---

void DeviceLink::SdpoSerialPacket()
{
    const QByteArray body = m_sdpoSerial->CurrentPacket();
    emit packetReceived(body);
    handle(LinkEvent::Reply, body);
}

void DeviceLink::handshake()
{
    m_timerConnexion->stop();
    m_portTroubles.clear();
    emit portTroublesChanged();
    emit connected();
    m_sdpoSerial->setStartString(kReplyStart);
    m_sdpoSerial->setStopString(kFrameStop);
    m_incoming = ListingStore();
    write(CommandFrame(kListingRequestBody));
}

void DeviceLink::endListing()
{
    m_incoming.compact();
    m_store = m_incoming;
    m_listingCurrent = true;
    m_listingCut = false;
    m_pulseNames->setStringList(m_store.pulseNames());
    emit listingEnded();
}
