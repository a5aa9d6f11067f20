#pragma once

#include "core/SerialActions.h"
#include "core/TaskRules.h"
#include "model/Options.h"

#include <vector>

namespace karvelo {

// The side of the dispatcher's world that owns the task records: the
// Running list it runs and the Finished list finished tasks go to.
class TaskRecords {
public:
    virtual ~TaskRecords() = default;

    // The Running list, in its order.
    virtual std::vector<TOptions*> RunningTasks() const = 0;
    // Whether the record (which may be gone: it is not read) is in Running.
    virtual bool HasRunningRow(const TOptions* task) const = 0;
    // A task finished: its record goes to the Finished list, in line with
    // the other changes of the lists.
    virtual void MoveToFinished(TOptions& task) = 0;
    // The mark the task's row shows (it may be older than now).
    virtual TTaskMark ShownMark(TOptions& task) const = 0;
    // The one line that every change of the lists waits in.
    virtual SerialActions& Serial() = 0;
};

} // namespace karvelo
