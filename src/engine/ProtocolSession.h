#pragma once

#include "engine/AttemptResult.h"

#include <cstdint>

namespace karvelo {

// One protocol's side of a worker's check or transfer attempt. A session
// owns the network client of that one check or attempt and frees it when it
// is destroyed; the worker keeps the run's logic and decides what follows
// from the outcome.
class ProtocolSession {
public:
    virtual ~ProtocolSession() = default;

    // Checks the worker's current item: that it exists, its size, and
    // whether its server resumes.
    virtual AttemptResult Check() = 0;
    // One download attempt of the current item through the staging file.
    virtual AttemptResult Download() = 0;
    // One upload attempt of the task's file to the current item.
    virtual AttemptResult Upload() = 0;

    // Lets the running request advance, waiting up to maxWaitMs.
    virtual void Pump(int maxWaitMs) = 0;
    // Ends the running request at once; it counts as done.
    virtual void Abort() = 0;
    // From another thread: asks the running request to end soon.
    virtual void Interrupt() = 0;
    // The milliseconds a speed measurement divides by, for elapsedMs.
    virtual int64_t SpeedInterval(int64_t elapsedMs) const = 0;
};

} // namespace karvelo
