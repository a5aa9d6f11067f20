#pragma once

#include "engine/Outcome.h"

#include <string>

namespace karvelo {

// What one check or transfer attempt came to: its outcome, and what the
// worker applies to the run and to the task once the attempt is over.
struct AttemptResult {
    Outcome outcome;
    // The run reached its goal: the file is whole, or the truncation limit
    // or the upload's end was reached.
    bool complete = false;
    // The attempt showed its own closing status line: the run's end adds
    // no line of its own unless the run is complete.
    bool statusShown = false;
    // Where the item now lives, when the attempt learned it: the address a
    // check was redirected to, or the name an upload took instead of an
    // existing file's.
    std::string newAddress;
    // The upload dealt with the existing remote file (deleted it, or took
    // another name): later attempts resume instead of replacing.
    bool overwriteDone = false;
};

} // namespace karvelo
