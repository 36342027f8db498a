#include "devsim/device_simulator.h"

#include "core/protocol/device_commands.h"
#include "core/protocol/gps_status.h"
#include "core/protocol/line_settings.h"
#include "core/protocol/text_kind.h"
#include "devsim/device_store.h"
#include "devsim/devsim_log.h"

#include <QRandomGenerator>
#include <QTimer>

#include <exception>

namespace {

// Noise that the program's reader must drop: never its start marker.
QByteArray Garbage()
{
    auto *random = QRandomGenerator::global();
    QByteArray bytes(random->bounded(1, 9), '\0');
    for (char &byte : bytes) {
        do
            byte = char(random->bounded(256));
        while (kReplyStart.contains(byte));
    }
    return bytes;
}

// "Awaiting" for the first three reports, then "Received" with an "Update" and an "Almanach"
// in every twelve.
GpsState GpsStateAt(int tick)
{
    if (tick < 3)
        return GpsState::Awaiting;
    switch ((tick - 3) % 12) {
    case 5:
        return GpsState::Update;
    case 11:
        return GpsState::Almanach;
    default:
        return GpsState::Received;
    }
}

} // namespace

DeviceSimulator::DeviceSimulator(DeviceStore *store, const FaultModes &faults, int gpsIntervalMs,
                                 QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_faults(faults)
    , m_gpsTimer(new QTimer(this))
{
    m_framer.setStartString(kCommandStart);
    m_framer.setStopString(kFrameStop);
    m_gpsTimer->setInterval(gpsIntervalMs);
    connect(m_gpsTimer, &QTimer::timeout, this, &DeviceSimulator::sendGpsStatus);
}

void DeviceSimulator::receive(const QByteArray &bytes)
{
    LogDetail(QStringLiteral("<< %1").arg(Printable(bytes, 4096)));
    const auto now = std::chrono::steady_clock::now();
    for (const QByteArray &body : m_framer.feed(bytes)) {
        // Paced input is taken in at the line's speed already.
        if (!m_inputPaced)
            m_lineFreeAt = std::max(now, m_lineFreeAt) + WireTime(CommandFrame(body).size());
        m_waiting.append(Command {body, m_inputPaced ? now : m_lineFreeAt});
    }
    handleWaiting();
}

// The device takes its commands in order: one that comes while an upload is still to be
// answered waits for that answer.
void DeviceSimulator::handleWaiting()
{
    while (!m_waiting.isEmpty() && !m_answerDue) {
        if (m_unplugged)
            return;
        m_current = m_waiting.takeFirst();
        // Whatever a text holds, the device goes on with the next command.
        try {
            handle(m_current.body);
        } catch (const std::exception &error) {
            LogFailure(QStringLiteral("command failed: %1").arg(QString::fromUtf8(error.what())));
        }
    }
}

void DeviceSimulator::handle(const QByteArray &body)
{
    LogEvent(QStringLiteral("command $%1%").arg(Printable(body, 40)));
    if (body == kProbeBody) {
        reply(kProbeAnswer);
    } else if (m_faults.silent) {
        LogEvent(QStringLiteral("silent: not answering"));
    } else if (body == kListingRequestBody) {
        sendListing();
    } else if (body == kGpsRequestBody) {
        startGps();
    } else if (body.startsWith(kEraseBodyStart)) {
        erase(body);
    } else if (body.startsWith(kTestBodyStart)) {
        const std::optional<QByteArray> tested = TestedPulseName(body);
        LogEvent(QStringLiteral("test-fired %1").arg(Printable(tested.value_or(body))));
    } else if (IsPulseLine(body)) {
        upload(body, true);
    } else if (IsEventLine(body)) {
        upload(body, false);
    } else {
        LogEvent(QStringLiteral("unknown command, not answered"));
    }
}

void DeviceSimulator::sendListing()
{
    QList<QByteArray> replies = m_store->listing();
    if (m_faults.badLine)
        replies << "THIS LINE HAS NO TAGS";
    const bool stalls =
        m_faults.stallListingAfter >= 0 && ++m_listings >= m_faults.stallFromListing;
    if (stalls)
        replies = replies.mid(0, m_faults.stallListingAfter);
    else if (!m_faults.noEnd)
        replies << kListingEnd.toByteArray();
    int sent = 0;
    for (const QByteArray &body : std::as_const(replies)) {
        if (sent == m_faults.unplugAfter)
            break;
        reply(body);
        ++sent;
    }
    LogEvent(QStringLiteral("listed %1 replies").arg(sent));
    if (stalls && !m_unplugged) {
        LogEvent(QStringLiteral("listing stalled; GPS statuses go on"));
        startGps();
    }
    if (sent == m_faults.unplugAfter) {
        m_unplugged = true;
        m_gpsTimer->stop();
        LogEvent(QStringLiteral("unplugging"));
        emit unplugRequested();
    }
}

void DeviceSimulator::upload(const QByteArray &text, bool isPulse)
{
    const StoreOutcome outcome = isPulse ? m_store->storePulse(text) : m_store->storeEvent(text);
    if (outcome.done)
        LogEvent(outcome.message);
    else
        LogFailure(outcome.message);
    if (m_faults.noUploadAnswer)
        return;
    ++m_uploads;
    QByteArray answer = outcome.done ? "OK" : "ERR";
    if (m_numberedAnswers)
        answer += ' ' + QByteArray::number(m_uploads);
    // A device answers once it has the whole upload: commands that come in faster than the
    // line carries them, this one and those before it, are answered no sooner than the line
    // would have brought them.
    const int wireMs = int(std::max<std::chrono::milliseconds::rep>(
        0,
        std::chrono::ceil<std::chrono::milliseconds>(m_current.arrives
                                                     - std::chrono::steady_clock::now())
            .count()));
    const int delayMs = std::max(m_faults.lateUploadMs, wireMs);
    if (delayMs <= 0) {
        reply(answer);
        return;
    }
    // Still taking the upload in, the device handles nothing else; a late answer (a fault
    // asked for) lets other commands through meanwhile.
    const bool takingItIn = wireMs >= m_faults.lateUploadMs;
    m_answerDue = takingItIn;
    QTimer::singleShot(delayMs, this, [this, answer, takingItIn] {
        reply(answer);
        if (takingItIn) {
            m_answerDue = false;
            handleWaiting();
        }
    });
}

void DeviceSimulator::erase(const QByteArray &body)
{
    const std::optional<QByteArray> name = ErasedPulseName(body);
    if (!name) {
        LogFailure(QStringLiteral("refused to erase \"%1\"").arg(Printable(body)));
        return;
    }
    const StoreOutcome outcome = m_store->erase(*name);
    if (outcome.done)
        LogEvent(outcome.message);
    else
        LogFailure(outcome.message);
}

void DeviceSimulator::startGps()
{
    // The program asks again on every pulse choice; the receiver just keeps reporting.
    if (!m_gpsTimer->isActive())
        m_gpsTimer->start();
}

void DeviceSimulator::sendGpsStatus()
{
    reply(GpsStatusReply(GpsStateAt(m_gpsTicks++)));
}

void DeviceSimulator::reply(QByteArrayView body)
{
    if (m_unplugged)
        return;
    if (m_faults.garbage)
        emit send(Garbage());
    LogDetail(QStringLiteral(">> #%1%").arg(Printable(body, 4096)));
    emit send(ReplyFrame(body));
}
