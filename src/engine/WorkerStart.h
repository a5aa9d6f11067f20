#pragma once

#include "model/Options.h"

namespace karvelo {

// Everything a worker starts a run from.
struct WorkerStart {
    // The task record the run reports to; the run works on a copy of it.
    TOptions* task = nullptr;
    // The settings the run begins with (it reloads them between attempts).
    const TOptions* settings = nullptr;
    // How the run's copy of the task starts, which decides the row's state
    // image when the run ends without finishing.
    TStart workStart = TStart::startPlay;
    // The queue marked the task as one that searches for copies of its file
    // before it downloads.
    bool boss = false;
};

} // namespace karvelo
