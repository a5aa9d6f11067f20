/*
 * Converts termination signals into an event-loop call through a self-pipe. The handler writes the
 * signal number as one byte into a non-blocking pipe, and a socket notifier on the read end runs
 * the callback. The constructor creates the pipe and notifier before installing the handlers,
 * saving the previous ones. The destructor restores those handlers before closing the pipe. The
 * write end sits in a file-scope value because a signal handler reaches no object.
 */
#include "platform/desktop/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace karvelo {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe the handler writes into; a signal handler may
// only touch such a plain value.
volatile sig_atomic_t writeEnd = -1;

extern "C" void OnTerminationSignal(int signal) {
    // errno is saved and restored because write may change it beneath the code the signal
    // interrupted.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    if (writeEnd >= 0) [[maybe_unused]]
        const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

struct TerminationSignals::Impl {
    int pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous[std::size(kSignals)] = {};
    bool fired = false;
};

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : impl_(std::make_unique<Impl>()) {
    // When the pipe cannot be made, no handler is installed, and Active reports false.
    if (::pipe2(impl_->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = impl_->pipe[1];
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->pipe[0], QSocketNotifier::Read);
    Impl* impl = impl_.get();
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, impl_->notifier.get(),
                     [impl, onSignal = std::move(onSignal)] {
                         char bytes[16];
                         // Drains all pending bytes; the non-blocking read end stops the loop
                         // instead of blocking once empty.
                         while (::read(impl->pipe[0], bytes, sizeof bytes) > 0) {
                         }
                         if (std::exchange(impl->fired, true))
                             return;
                         onSignal();
                     });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &impl_->previous[i]);
}

TerminationSignals::~TerminationSignals() {
    if (impl_->pipe[1] < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &impl_->previous[i], nullptr);
    writeEnd = -1;
    impl_->notifier.reset();
    ::close(impl_->pipe[0]);
    ::close(impl_->pipe[1]);
}

bool TerminationSignals::Active() const {
    return impl_->notifier != nullptr;
}

} // namespace karvelo
