/*
 * Opens a raw, non-blocking pseudo-terminal master, with its slave also held open, and moves bytes
 * through it on the Qt event loop. A read notifier drains the master into received. write appends
 * to a pending queue that writePending flushes; the write notifier is enabled only while bytes
 * remain, and outputDrained is emitted once the queue is empty. open must come before write or
 * readAvailable, and close may be called again because each descriptor is reset to -1.
 * closeWhenRead polls until the slave side has taken everything, then closes and emits
 * closedWhenRead.
 */
#include "devsim/pseudo_terminal.h"

#include "core/base/errors.h"
#include "devsim/devsim_log.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString SystemError(const char *what)
{
    // Formats the failing call's name with the text of errno, so errno must still hold the value
    // left by that call.
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

void MakeRaw(int fd)
{
    termios settings {};
    if (tcgetattr(fd, &settings) != 0)
        throw LuxoraError(SystemError("tcgetattr"));
    // cfmakeraw turns off echo, line buffering and character translation, so bytes pass unchanged
    // both ways.
    cfmakeraw(&settings);
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        throw LuxoraError(SystemError("tcsetattr"));
}

} // namespace

PseudoTerminal::PseudoTerminal(QObject *parent)
    : QObject(parent)
{
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

void PseudoTerminal::open()
{
    // Closing first lets open be called on an already open terminal without leaking the old
    // descriptors.
    close();
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        throw LuxoraError(SystemError("posix_openpt"));
    try {
        if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            throw LuxoraError(SystemError("grantpt/unlockpt"));
        char name[256];
        // ptsname_r fills name with the slave's path, kept as slaveName for the program to open.
        if (ptsname_r(m_master, name, sizeof name) != 0)
            throw LuxoraError(SystemError("ptsname"));
        m_slaveName = QString::fromLocal8Bit(name);
        MakeRaw(m_master);
        // A non-blocking master makes reads and writes return EAGAIN instead of stalling the event
        // loop.
        if (fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0)
            throw LuxoraError(SystemError("fcntl"));
        // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
        m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_slave < 0)
            throw LuxoraError(SystemError("open slave"));
    } catch (...) {
        // Releases whatever was opened before the failure, then rethrows the same exception.
        close();
        throw;
    }
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::readAvailable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // The write notifier starts off, because a writable master would wake it continuously while
    // there is nothing to send.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PseudoTerminal::writePending);
}

void PseudoTerminal::close()
{
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    m_pending.clear();
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PseudoTerminal::closeWhenRead(std::chrono::milliseconds limit)
{
    // The kernel hands bytes written to the master over to the slave's queue a little later,
    // so an empty queue is believed only once it has stayed empty for a while.
    constexpr std::chrono::milliseconds kQuiet {500};
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    connect(
        poll, &QTimer::timeout, this,
        [this, poll, deadline = QDeadlineTimer(limit), quiet = QDeadlineTimer(kQuiet)]() mutable {
            if (!readBySlave())
                quiet.setRemainingTime(kQuiet);
            if (!quiet.hasExpired() && !deadline.hasExpired())
                return;
            // deleteLater, because the timer is still inside its own timeout emission.
            poll->deleteLater();
            close();
            emit closedWhenRead();
        });
    poll->start();
}

bool PseudoTerminal::readBySlave() const
{
    int unread = 0;
    // Counts as read when nothing is queued here and the slave's input queue is empty; a closed
    // slave or a failing TIOCINQ query also counts as empty.
    return m_pending.isEmpty()
        && (m_slave < 0 || ioctl(m_slave, TIOCINQ, &unread) != 0 || unread == 0);
}

void PseudoTerminal::write(const QByteArray &bytes)
{
    // Bytes written while closed are dropped rather than queued.
    if (!isOpen())
        return;
    // Appending before flushing keeps these bytes in order behind anything already queued.
    m_pending += bytes;
    writePending();
}

bool PseudoTerminal::writeNow(const QByteArray &bytes) const
{
    constexpr int kFullLineWaitMs = 100;
    qsizetype written = 0;
    // Loops over partial writes. On a full line it waits up to 100 ms for room and tries again,
    // retries on EINTR, and gives false on any other error or on a zero-byte write.
    while (written < bytes.size()) {
        const ssize_t count =
            ::write(m_master, bytes.constData() + written, size_t(bytes.size() - written));
        if (count > 0) {
            written += count;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd line {m_master, POLLOUT, 0};
            ::poll(&line, 1, kFullLineWaitMs);
        } else if (count == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

void PseudoTerminal::readAvailable()
{
    char buffer[4096];
    for (;;) {
        // Reads until the master is empty, since one notifier wake-up may cover more than one
        // buffer's worth.
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count > 0) {
            emit received(QByteArray(buffer, count));
            if (!isOpen()) // a receiver may have unplugged the line
                return;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // A broken line would wake us again and again.
            LogFailure(SystemError("read"));
            m_readNotifier->setEnabled(false);
        }
        return;
    }
}

void PseudoTerminal::writePending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t count = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (count > 0) {
            // Removes only what the kernel took, so a partial write resumes at the right byte.
            m_pending.remove(0, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            LogFailure(SystemError("write"));
            // The queued bytes are discarded after a hard error, so outputDrained still follows
            // below.
            m_pending.clear();
        }
        break;
    }
    // Nobody reads the slave yet: wait until the line takes more.
    m_writeNotifier->setEnabled(!m_pending.isEmpty());
    if (m_pending.isEmpty())
        emit outputDrained();
}
