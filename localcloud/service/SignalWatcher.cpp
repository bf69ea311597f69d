/*
 * Forwards SIGINT and SIGTERM to the Qt event loop. The handler writes the signal number as one
 * byte into one end of a socket pair. A QSocketNotifier on the other end wakes the loop, and its
 * slot reads the byte and emits stopRequested. The pair is file-level state because the handler
 * receives no context.
 */
#include "service/SignalWatcher.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace cv::localcloud {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // write is async-signal-safe. Its result is ignored, since a handler has no way to act on a
    // failure.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no handlers are installed and the default signal actions stay in
    // place.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(signalPipe[1], &byte, 1) == 1)
            emit stopRequested(byte);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Default actions are restored before the pair is closed, so a later signal does not reach
// onSignal.
SignalWatcher::~SignalWatcher()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

} // namespace cv::localcloud
