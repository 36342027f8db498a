/*
 * Drives the link to the device: it searches the serial ports, probes each one, handshakes,
 * receives the listing of pulses and the sequence, then sends uploads and commands. Every trigger,
 * whether a timer, a received packet or an operator request, passes through handle(), which asks
 * NextLinkStep for the next state and action from the current state, the event and a small
 * context, and then carries out that action. An upload is held in m_pending only while in
 * WaitingForUpload, and leaving that state ends it. Timers only wake the link: deadlines are
 * compared against the settable clock. Writes are tracked through m_lineFreeAt, which estimates
 * when queued bytes reach the device.
 */
#include "link/device_link.h"

#include "core/protocol/device_commands.h"
#include "link/packet_port.h"
#include "link/serial_backend.h"

#include <QTimer>

// The serial component and every timer are children of the link, and the component takes ownership
// of the backend.
DeviceLink::DeviceLink(SerialBackend *backend, const QStringList &extraPorts, QObject *parent)
    : QObject(parent)
    , m_sdpoSerial(new TSdpoSerial(backend, this))
    , m_timerConnexion(new QTimer(this))
    , m_timerPortWatch(new QTimer(this))
    , m_answerTimer(new QTimer(this))
    , m_listingTimer(new QTimer(this))
    , m_extraPorts(extraPorts)
    , m_pulseNames(new PulseListModel(this))
{
    // The default clock gives the nanoseconds elapsed since construction divided by 1000, which is
    // microseconds.
    m_steadyClock.start();
    setClock([this] { return LinkTime(m_steadyClock.nsecsElapsed() / 1000); });
    // The object names let findChild locate the component and the timers.
    m_sdpoSerial->setObjectName(QStringLiteral("SdpoSerial"));
    m_timerConnexion->setObjectName(QStringLiteral("Timer_Connexion"));
    m_timerConnexion->setInterval(kSearchIntervalMs);
    m_timerPortWatch->setObjectName(QStringLiteral("Timer_PortWatch"));
    m_timerPortWatch->setInterval(kWatchIntervalMs);
    // The answer and listing timers fire once; armTimer restarts them with the time left until
    // their deadlines.
    m_answerTimer->setSingleShot(true);
    m_listingTimer->setSingleShot(true);
    connect(m_sdpoSerial, &TSdpoSerial::OnPacket, this, &DeviceLink::SdpoSerialPacket);
    // A lost port enters the state machine like any other event.
    connect(m_sdpoSerial, &TSdpoSerial::PortLost, this, [this] { handle(LinkEvent::PortLost); });
    connect(m_listingTimer, &QTimer::timeout, this, &DeviceLink::checkListingDeadline);
    connect(m_timerConnexion, &QTimer::timeout, this, &DeviceLink::Timer_ConnexionTimer);
    connect(m_timerPortWatch, &QTimer::timeout, this, &DeviceLink::Timer_PortWatchTimer);
    connect(m_answerTimer, &QTimer::timeout, this, &DeviceLink::checkAnswerDeadline);
}

void DeviceLink::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // The component's clock calls back into now(), so packet arrival times are measured on the
    // link's clock.
    m_sdpoSerial->setClock([this] { return now(); });
}

void DeviceLink::start()
{
    handle(LinkEvent::Start);
}

void DeviceLink::searchAgain()
{
    handle(LinkEvent::SearchAgain);
}

void DeviceLink::choosePort(const QString &name)
{
    // FillPortList puts the chosen port first in every later port list.
    m_chosenPort = name;
    searchAgain();
}

void DeviceLink::setTrouble(const QString &port, const PortTrouble &trouble)
{
    // The signal fires only when a port's trouble is new or different, so probing the same port
    // again emits nothing.
    if (m_portTroubles.contains(port) && m_portTroubles.value(port) == trouble)
        return;
    m_portTroubles.insert(port, trouble);
    emit portTroublesChanged();
}

bool DeviceLink::isConnected() const
{
    // Only the two states reached after the listing count as connected.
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
    // The waiting-for-upload case gets its own reason; every other state falls back to
    // notConnectedReason, which gives an empty text for ShowingGps.
    if (m_state == LinkState::WaitingForUpload)
        return tr("The device has not answered the last upload yet.");
    return notConnectedReason();
}

// A deadline is given only while the timer that serves the current state is running; in every
// other case the result is nullopt.
std::optional<LinkTime> DeviceLink::waitEndsBy() const
{
    switch (m_state) {
    case LinkState::WaitingForUpload:
        if (m_answerTimer->isActive())
            return m_pending->deadline;
        break;
    case LinkState::ReceivingListing:
        if (m_listingTimer->isActive())
            return m_listingDeadline;
        break;
    case LinkState::SearchGaveUp:
        if (m_timerPortWatch->isActive())
            return m_nextRestingProbe;
        break;
    case LinkState::NotStarted:
    case LinkState::Searching:
    case LinkState::ShowingGps:
        break;
    }
    return std::nullopt;
}

QString DeviceLink::portName() const
{
    return m_sdpoSerial->Device();
}

QStringList DeviceLink::keptPorts() const
{
    // The kept ports are the first m_portCount entries of m_portTable, which ScanPorts fills.
    return QStringList(m_portTable.cbegin(), m_portTable.cbegin() + m_portCount);
}

// --- The state machine ---

void DeviceLink::handleReply(const QByteArray &body, LinkTime arrival)
{
    handle(LinkEvent::Reply, {}, body, arrival);
}

LinkOutcome DeviceLink::handle(LinkEvent event, const QByteArray &command, const QByteArray &reply,
                               LinkTime arrival)
{
    LinkContext context;
    // This is true when a pending upload's bytes are estimated not to have reached the device yet
    // at the reply's arrival time.
    context.replyBeforeUploadArrived = m_pending && arrival < m_pending->reachesDevice;
    context.uploadInDoubt = m_inDoubt.has_value();
    context.answerMayComeLate = m_mayAnswerLate != 0;
    const LinkStep step = NextLinkStep(m_state, event, reply, context);
    // A refusal changes no state and no timer; it gives id 0 and the reason the link is busy.
    if (step.action == LinkAction::Refuse)
        return {0, notIdleReason()};
    // An upload waits in its own state only.
    std::optional<PendingUpload> ended;
    // Leaving WaitingForUpload moves the upload into ended, which the AnswerUpload,
    // UploadNotConfirmed and LoseUpload cases dereference.
    if (step.next != LinkState::WaitingForUpload && m_pending) {
        ended = std::exchange(m_pending, std::nullopt);
        m_answerTimer->stop();
    }
    // The listing timer runs only in ReceivingListing.
    if (step.next != LinkState::ReceivingListing)
        m_listingTimer->stop();
    // The state is set before the action, so actions that set a state themselves (cutListing, or a
    // failed writeUpload) have the last word.
    setState(step.next);
    LinkOutcome outcome;
    switch (step.action) {
    case LinkAction::Ignore:
    case LinkAction::Refuse:
        break;
    case LinkAction::StartSearch:
        startSearch(kSearchPasses);
        break;
    case LinkAction::ProbeOnce:
        startSearch(1);
        break;
    case LinkAction::WatchPorts:
        // Present ports are recorded so the port watch counts only names that appear later; the
        // first resting probe falls kRestingProbeInterval from now.
        m_seenPorts = presentPorts();
        m_nextRestingProbe = now() + kRestingProbeInterval;
        m_timerPortWatch->start();
        break;
    case LinkAction::Handshake:
        handshake();
        break;
    case LinkAction::RequestListing:
        outcome.refusal = askListing();
        break;
    case LinkAction::ListFirst:
        // Even when the listing request goes out, the caller gets a refusal: its command is not
        // sent and the listing comes first.
        outcome.refusal = askListing();
        if (outcome.refusal.isEmpty())
            outcome.refusal = tr("The device did not confirm the last upload: it is listed "
                                 "again first, to know what it holds.");
        break;
    case LinkAction::KeepListingLine:
        // Each listing line pushes the silence deadline back without rearming the timer;
        // checkListingDeadline rearms it when it fires early.
        m_incoming.append(reply);
        m_listingDeadline = now() + kListingSilence;
        break;
    case LinkAction::EndListing:
        endListing();
        break;
    case LinkAction::CutListing:
        cutListing(
            tr("the device sent no line of its listing for %1 s")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(kListingSilence).count()));
        break;
    case LinkAction::ShowGpsStatus:
        emit gpsStatusReceived(*GpsStateFromReply(reply));
        break;
    case LinkAction::LateAnswer:
        emit lateAnswer(m_mayAnswerLate, reply);
        break;
    case LinkAction::WriteUpload:
        outcome.refusal = writeUpload(command);
        // The upload's id is returned only when the write succeeded.
        if (outcome.refusal.isEmpty())
            outcome.id = m_pending->id;
        break;
    case LinkAction::WriteCommand:
        outcome.refusal = write(command);
        break;
    case LinkAction::AnswerUpload:
        answerUpload(*ended, reply);
        break;
    case LinkAction::UploadNotConfirmed:
        // Until a listing tells, the device may hold the text or not: nothing else is sent.
        m_inDoubt = ended;
        m_mayAnswerLate = ended->id;
        emit uploadNotConfirmed(ended->id, UploadFailure::NoAnswer);
        if (const QString problem = askListing(); !problem.isEmpty())
            cutListing(problem);
        break;
    case LinkAction::Lose:
    case LinkAction::LoseListing:
    case LinkAction::LoseUpload:
        // Losing the device drops the listing's currency, any doubt and any late-answer id, then
        // starts a full search again.
        m_listingCurrent = false;
        m_inDoubt.reset();
        m_mayAnswerLate = 0;
        if (step.action == LinkAction::LoseListing) {
            m_listingCutReason = tr("the device went away during its listing");
            emit listingCut();
        }
        if (step.action == LinkAction::LoseUpload)
            emit uploadNotConfirmed(ended->id, UploadFailure::DeviceLost);
        emit lost();
        startSearch(kSearchPasses);
        break;
    }
    return outcome;
}

void DeviceLink::setState(LinkState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

QString DeviceLink::write(const QByteArray &command)
{
    // The bytes go out now or when the line is free, whichever is later; for example, a line free
    // at 10 ms and a current time of 4 ms give 10 ms, and the line is then busy for WireTime of
    // the bytes sent.
    const LinkTime handedOver = std::max(now(), m_lineFreeAt);
    try {
        m_sdpoSerial->SendText(command);
    } catch (const SerialWriteError &error) {
        // On a partial write only the bytes taken advance the line time and are reported as
        // written.
        if (error.taken() > 0) {
            m_lineFreeAt = handedOver + WireTime(error.taken());
            emit commandWritten(command.left(error.taken()));
        }
        return error.message();
    }
    m_lineFreeAt = handedOver + WireTime(command.size());
    emit commandWritten(command);
    return QString();
}

QString DeviceLink::askListing()
{
    // The store is emptied and the timer armed before the write, so callers cut the listing
    // themselves when a problem is returned.
    m_incoming = ListingStore();
    m_listingDeadline = now() + kListingSilence;
    armTimer(m_listingTimer, m_listingDeadline);
    return write(CommandFrame(kListingRequestBody));
}

void DeviceLink::cutListing(const QString &reason)
{
    m_listingTimer->stop();
    m_listingCutReason = reason;
    // The state moves to ShowingGps only while a listing is being received; otherwise the reason
    // is only recorded.
    if (m_state == LinkState::ReceivingListing)
        setState(LinkState::ShowingGps);
    emit listingCut();
}

void DeviceLink::answerUpload(const PendingUpload &upload, const QByteArray &reply)
{
    // The copy is the device's: it changes once the device has answered.
    if (upload.isEvent)
        m_pulseNames->setEventText(upload.text);
    else if (upload.isNewPulse && !store().isFull())
        m_pulseNames->addPulse(upload.text);
    else if (upload.pulseEntry && store().pulseText(*upload.pulseEntry))
        m_pulseNames->setPulseText(*upload.pulseEntry, upload.text);
    emit uploadAnswered(upload.id, reply);
}

// --- Commands ---

LinkOutcome DeviceLink::requestGpsStatus()
{
    return handle(LinkEvent::CommandAsked, CommandFrame(kGpsRequestBody));
}

LinkOutcome DeviceLink::requestListing()
{
    return handle(LinkEvent::ListingAsked);
}

LinkOutcome DeviceLink::upload(const UploadRequest &request)
{
    // A new pulse is refused before reaching the state machine once the store holds kCount texts.
    if (request.kind == UploadRequest::Kind::NewPulse && store().isFull())
        return {0, tr("The device holds %1 texts, as many as it can.").arg(ListingStore::kCount)};
    // writeUpload reads m_asked when the step chosen is WriteUpload.
    m_asked = request;
    return handle(LinkEvent::UploadAsked, request.text);
}

LinkOutcome DeviceLink::uploadPulse(int entry, const QByteArray &text)
{
    if (!store().pulseText(entry))
        return {0, tr("The device's list holds no pulse entry %1.").arg(entry + 1)};
    return upload({UploadRequest::Kind::Pulse, entry, text});
}

LinkOutcome DeviceLink::uploadEvent(const QByteArray &text)
{
    return upload({UploadRequest::Kind::Event, std::nullopt, text});
}

LinkOutcome DeviceLink::uploadPulseText(const QByteArray &text)
{
    // A pulse upload with no entry changes no list entry when it is answered, because answerUpload
    // needs an entry, an event or a new pulse.
    return upload({UploadRequest::Kind::Pulse, std::nullopt, text});
}

QString DeviceLink::writeUpload(const QByteArray &text)
{
    const QByteArray frame = CommandFrame(text);
    // Behind whatever is still on the line.
    const LinkTime reaches = std::max(now(), m_lineFreeAt) + WireTime(frame.size());
    const bool isEvent = m_asked.kind == UploadRequest::Kind::Event;
    const bool isNew = m_asked.kind == UploadRequest::Kind::NewPulse;
    const std::optional<int> entry =
        m_asked.kind == UploadRequest::Kind::Pulse ? m_asked.entry : std::nullopt;
    m_pending =
        PendingUpload {++m_lastId, text, isEvent, entry, isNew, reaches, reaches + kAnswerTimeout};
    // A new upload drops any id still waiting for a late answer.
    m_mayAnswerLate = 0;
    const QString problem = write(frame);
    if (!problem.isEmpty()) {
        // Nothing, or part of it, left: no answer is awaited.
        m_pending.reset();
        setState(LinkState::ShowingGps);
        return problem;
    }
    armTimer(m_answerTimer, m_pending->deadline);
    return QString();
}

void DeviceLink::armTimer(QTimer *timer, LinkTime deadline)
{
    // The time left is rounded up, so the timer never fires before the deadline: 2.3 ms left gives
    // 3 ms, and a passed deadline gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now());
    timer->start(std::max(left, std::chrono::milliseconds(0)));
}

void DeviceLink::checkAnswerDeadline()
{
    // A timeout with no pending upload is ignored; a timeout before the deadline rearms the timer
    // for the time left.
    if (!m_pending)
        return;
    // The timer only wakes the link: the clock says whether the deadline has passed.
    if (now() < m_pending->deadline)
        armTimer(m_answerTimer, m_pending->deadline);
    else
        handle(LinkEvent::AnswerDeadline);
}

void DeviceLink::checkListingDeadline()
{
    // Outside ReceivingListing a stale timeout does nothing; an early one rearms the timer.
    if (m_state != LinkState::ReceivingListing)
        return;
    if (now() < m_listingDeadline)
        armTimer(m_listingTimer, m_listingDeadline);
    else
        handle(LinkEvent::ListingStalled);
}

LinkOutcome DeviceLink::erasePulse(const QByteArray &name)
{
    return handle(LinkEvent::CommandAsked, EraseCommand(name));
}

LinkOutcome DeviceLink::testPulse(const QByteArray &name)
{
    return handle(LinkEvent::CommandAsked, TestCommand(name));
}

void DeviceLink::removePulse(int entry)
{
    m_pulseNames->removePulse(entry);
}

// --- Port search ---

void DeviceLink::startSearch(int passes)
{
    // A search started over leaves the port it was trying.
    m_sdpoSerial->setActive(false);
    // The number of passes is how many scans run before SearchExhausted: kSearchPasses for a full
    // search, 1 for a resting probe.
    m_searchPasses = passes;
    m_timerPortWatch->stop();
    m_sdpoSerial->setStartString(kReplyStart);
    m_sdpoSerial->setStopString(kFrameStop);
    ScanPorts();
    // ScanPorts left the index at 0; setting 1 makes the first tick probe the first kept port.
    m_portIndex = 1;
    m_rescanCount = 0;
    m_timerConnexion->start();
}

// The comma text is split at every comma; extra ports are appended if missing, and the chosen port
// is moved to the front, so "COM1,COM3" with extra COM3 and chosen COM5 gives COM5, COM1, COM3.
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
    // Troubles of ports no longer listed are dropped, with one signal for each removal.
    for (const QString &port : known) {
        if (!names.contains(port)) {
            m_portTroubles.remove(port);
            emit portTroublesChanged();
        }
    }
    m_portCount = 0;
    m_portIndex = 0;
    // Each name is opened and closed at once; only names that open are kept, up to kPortTableSize,
    // and failures record the backend's openTrouble.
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
    // The index is 1-based: each tick closes the port opened on the tick before, except on the
    // first tick, when none was opened.
    if (m_portIndex > 1)
        m_sdpoSerial->setActive(false);
    // The shown count is capped at m_portCount, so the rescan tick shows the same figure as the
    // last port.
    emit searchProgress(qMin(m_portIndex, m_portCount), m_portCount);
    if (m_portIndex >= 1 && m_portIndex <= m_portCount) {
        m_sdpoSerial->setDevice(m_portTable[std::size_t(m_portIndex - 1)]);
        try {
            m_sdpoSerial->setActive(true);
            emit portOpened(m_sdpoSerial->Device());
            // A port that does not take the probe is passed over as one that does not answer.
            const bool ready = m_sdpoSerial->ClearToSend();
            if (ready)
                static_cast<void>(write(CommandFrame(kProbeBody)));
            // A probed port is marked NoAnswer until the handshake clears every trouble; a port
            // with CTS off is marked CtsOff and nothing is written to it.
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
        if (m_rescanCount < m_searchPasses)
            m_timerConnexion->start();
        else
            handle(LinkEvent::SearchExhausted);
    }
    ++m_portIndex;
}

// A port that appears, or comes back, may be the device plugged in; one whose CTS line turns
// on, the device switched on.
void DeviceLink::Timer_PortWatchTimer()
{
    const QSet<QString> present = presentPorts();
    // Only names not seen on the last tick count; ports that vanish do not.
    const bool arrived = !(present - m_seenPorts).isEmpty();
    m_seenPorts = present;
    // The CTS check, which opens ports, runs only when no new port appeared.
    if (arrived || ctsTurnedOn())
        handle(LinkEvent::PortAppeared);
    // A device silent during the search is found once it answers, without a probe every few
    // seconds on ports that belong to other devices.
    else if (now() >= m_nextRestingProbe)
        handle(LinkEvent::RestingProbeDue);
}

// CTS can be read only on an open port: only the kept ports whose CTS was off in the search are
// opened, and nothing is written to them.
bool DeviceLink::ctsTurnedOn()
{
    // The loop stops at the first port whose CTS is on; each port it tries is closed again, and
    // Device is left on the last one tried.
    for (int i = 0; i < m_portCount; ++i) {
        const QString &name = m_portTable[std::size_t(i)];
        const auto trouble = m_portTroubles.constFind(name);
        if (trouble == m_portTroubles.cend() || trouble->kind != PortTrouble::CtsOff)
            continue;
        m_sdpoSerial->setDevice(name);
        try {
            m_sdpoSerial->setActive(true);
            const bool on = m_sdpoSerial->ClearToSend();
            m_sdpoSerial->setActive(false);
            if (on)
                return true;
        } catch (const SerialError &) {
            // Gone or taken since: the port watch tells when it comes back.
        }
    }
    return false;
}

QSet<QString> DeviceLink::presentPorts() const
{
    // The backend's list is joined by each extra port the backend reports present.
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
    // Listeners get the raw body before the state machine acts on it.
    emit packetReceived(body);
    handleReply(body, m_sdpoSerial->CurrentPacketArrival());
}

void DeviceLink::handshake()
{
    // The handshake stops the search, clears every port trouble, sets the reply markers again and
    // asks for the listing; a request that fails cuts the listing.
    m_timerConnexion->stop();
    m_portTroubles.clear();
    emit portTroublesChanged();
    emit connected();
    m_sdpoSerial->setStartString(kReplyStart);
    m_sdpoSerial->setStopString(kFrameStop);
    if (const QString problem = askListing(); !problem.isEmpty())
        cutListing(problem);
}

void DeviceLink::endListing()
{
    // The compacted store replaces the model's listing before the doubt ends.
    m_incoming.compact();
    m_pulseNames->setListing(m_incoming);
    m_listingCurrent = true;
    m_listingCutReason.clear();
    // The doubt ends with the listing: the windows' own commands on it may go.
    const std::optional<PendingUpload> doubted = std::exchange(m_inDoubt, std::nullopt);
    emit listingEnded();
    // What the device holds tells what became of the unconfirmed upload.
    if (doubted)
        emit uploadChecked(doubted->id, store().holds(doubted->text));
}
