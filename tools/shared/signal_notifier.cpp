/*
 * Turns watched POSIX signals into the received Qt signal. The handler writes the signal number as
 * one byte into one end of a socket pair, and a socket notifier on the other end reads it in the
 * event loop and emits it. The pair lives in a file-wide global because a signal handler can reach
 * no object. The destructor restores the default actions before closing both ends.
 */
#include "shared/signal_notifier.h"

#include "core/base/errors.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the loop reads the other end.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int signalNumber)
{
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

SignalNotifier::SignalNotifier(std::initializer_list<int> watched, QObject *parent)
    : QObject(parent)
    , m_watched(watched)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        throw LuxoraError(QStringLiteral("cannot watch for signals"));
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_signalPipe[1], &byte, 1) == 1)
            emit received(int(byte));
    });
    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : std::as_const(m_watched))
        sigaction(signalNumber, &action, nullptr);
}

SignalNotifier::~SignalNotifier()
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    for (const int signalNumber : std::as_const(m_watched))
        sigaction(signalNumber, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}
