#pragma once

#include <functional>
#include <memory>

namespace karvelo {

// Turns the signals that ask a program to end (SIGTERM from a logout, a
// power-off or `kill`, SIGINT from a terminal, SIGHUP from a closed
// terminal) into a call on the thread that runs the event loop, so that
// the program ends in order and writes its files. The first signal calls
// the handler; later ones are ignored while it ends. Only one object may
// exist at a time.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the signals could not be caught.
    bool Active() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace karvelo
