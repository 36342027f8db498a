/*
 * Starts the simulator and talks to it through the port it names, opened raw and non-blocking.
 * Whenever bytes arrive, a socket notifier calls readPort. readPort feeds them to the framer and
 * appends each finished reply body to m_packets. waitFor and repliesTo run the Qt event loop until
 * a body shows up at or past m_consumed, then return that slice and move m_consumed past it, so no
 * reply is handed out twice. start must succeed before send or either wait is used.
 */
#include "devsim_process.h"

#include "core/base/errors.h"
#include "core/protocol/device_commands.h"

#include <QSocketNotifier>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bound in milliseconds on simulator start-up and on each waitFor.
constexpr int kTimeoutMs = 10000;

} // namespace

DevsimProcess::DevsimProcess(QObject *parent)
    : QObject(parent)
{
    // Set before any bytes are fed, so the first reply is cut with these delimiters.
    m_framer.setStartString(kReplyStart);
    m_framer.setStopString(kFrameStop);
}

DevsimProcess::~DevsimProcess()
{
    closePort();
}

bool DevsimProcess::launch(const QStringList &arguments)
{
    try {
        m_simulator.start(QStringLiteral(DEVSIM_PATH), arguments, kTimeoutMs);
    } catch (const LuxoraError &error) {
        qWarning("%s", qPrintable(error.message()));
        return false;
    }
    return true;
}

bool DevsimProcess::start(const QStringList &arguments)
{
    return launch(arguments) && openPort();
}

bool DevsimProcess::openPort()
{
    // O_NONBLOCK lets readPort's loop end on EAGAIN instead of blocking the event loop, and
    // O_NOCTTY keeps the line from becoming this process's controlling terminal.
    m_port = ::open(portName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_port < 0)
        return false;
    termios settings {};
    tcgetattr(m_port, &settings);
    // Raw mode turns off echo, line editing and byte translation, so replies arrive exactly as
    // sent.
    cfmakeraw(&settings);
    tcsetattr(m_port, TCSANOW, &settings);
    m_notifier = new QSocketNotifier(m_port, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DevsimProcess::readPort);
    return true;
}

void DevsimProcess::send(const QByteArray &bytes)
{
    qsizetype written = 0;
    // Partial writes continue from where they stopped; any error other than EAGAIN or EINTR drops
    // the rest of the bytes without notice.
    while (written < bytes.size()) {
        const ssize_t count =
            ::write(m_port, bytes.constData() + written, size_t(bytes.size() - written));
        if (count > 0)
            written += count;
        else if (count < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            QTest::qWait(1); // the line is full: let the simulator read
    }
}

std::optional<QList<QByteArray>> DevsimProcess::repliesTo(const QByteArray &command)
{
    send(command);
    // The probe's answer ends the wait, and removeLast then drops it, so an empty list means the
    // command drew no reply before the probe was answered.
    send(CommandFrame(kProbeBody));
    auto replies = waitFor(kProbeAnswer.toByteArray());
    if (replies)
        replies->removeLast();
    return replies;
}

std::optional<QList<QByteArray>> DevsimProcess::waitFor(const QByteArray &body)
{
    // Searching from m_consumed keeps a body returned by an earlier call from matching again.
    const auto arrived = [this, &body] { return m_packets.indexOf(body, m_consumed) >= 0; };
    if (!QTest::qWaitFor(arrived, kTimeoutMs))
        return std::nullopt;
    // With m_consumed 2 and a match at index 4, end is 5 and the replies at 2, 3 and 4 are
    // returned.
    const qsizetype end = m_packets.indexOf(body, m_consumed) + 1;
    const QList<QByteArray> replies = m_packets.mid(m_consumed, end - m_consumed);
    m_consumed = end;
    return replies;
}

void DevsimProcess::readPort()
{
    char buffer[4096];
    for (;;) {
        // Reads until the descriptor is drained, since one activation may cover several chunks.
        const ssize_t count = ::read(m_port, buffer, sizeof buffer);
        if (count > 0) {
            m_packets += m_framer.feed(QByteArray(buffer, count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            // A count of 0 or a real error means the other end has hung up; the notifier is
            // disabled so it stops signalling on a dead line.
            if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                m_hungUp = true;
                m_notifier->setEnabled(false);
            }
            return;
        }
    }
}

void DevsimProcess::closePort()
{
    // The notifier goes before the descriptor closes, and an unopened port (-1) is not closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_port >= 0)
        ::close(m_port);
    m_port = -1;
}
