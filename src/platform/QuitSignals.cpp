// Turns SIGTERM and SIGINT into a signal of the event loop.
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace jurnith {

namespace {

// The one place the handler may write to: a handler can call nothing but async-signal-safe
// functions, so it only passes the signal number down a socket to the event loop.
std::atomic<int> gQuitSignalWriter { -1 };

extern "C" void writeQuitSignal(int signalNumber)
{
    const int saved = errno;
    const int fd = gQuitSignalWriter.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (gQuitSignalWriter.load() >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_.data()) != 0) {
        pipe_ = { -1, -1 };
        return;
    }
    gQuitSignalWriter.store(pipe_[0]);
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::readSignal);

    struct sigaction action
    {
    };
    action.sa_handler = writeQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (std::size_t i = 0; i < Handled.size(); ++i) {
        if (::sigaction(Handled[i], &action, &previous_[i]) != 0)
            installed_ = false;
    }
}

QuitSignals::~QuitSignals()
{
    if (pipe_[0] < 0)
        return;
    for (std::size_t i = 0; i < Handled.size(); ++i)
        ::sigaction(Handled[i], &previous_[i], nullptr);
    gQuitSignalWriter.store(-1);
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(pipe_[1], &byte, 1) == 1)
        emit quitRequested(byte);
}

} // namespace jurnith
