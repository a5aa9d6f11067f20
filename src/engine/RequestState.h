#pragma once

#include "engine/Deadline.h"

#include <chrono>

namespace karvelo {

// The running request of a worker's session, shared by the session's
// callbacks and the worker's loops that wait for it.
struct RequestState {
    bool done = false;     // the request ended (or was aborted)
    bool timedOut = false; // the request was cut short: no data, too slow, or its goal reached
    int noAnswerSecs = 0;  // the no-data time-out that ended the last request, else 0
    int timeoutSecs = 0;   // the no-data time-out of the running attempt
    Deadline noData;

    // Starts the no-data time-out from now.
    void ArmNoData() { noData.Start(std::chrono::seconds(timeoutSecs)); }
};

} // namespace karvelo
