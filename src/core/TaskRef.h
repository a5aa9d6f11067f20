#pragma once

#include "model/Options.h"

namespace karvelo {

// A task as a command holds it across dialogs and waits: its record and the
// record's identity, so that a record freed meanwhile is never mistaken for
// a new one made at the same place.
struct TaskRef {
    TOptions* task;
    TaskId id;

    static TaskRef Of(TOptions& task) { return {&task, task.Id()}; }
};

} // namespace karvelo
