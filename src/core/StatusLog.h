#pragma once

#include "engine/StatusLines.h"
#include "model/Options.h"

#include <deque>
#include <unordered_map>

namespace karvelo {

// The last few status lines of each task, newest last, kept while the
// program runs and never stored: the information panel shows them as a
// short log, so a cause named a line before the closing one stays in view.
class StatusLog {
public:
    static constexpr size_t kLines = 6;

    // A line the task reported; a line that repeats the one before it (a
    // wait reported again and again) is kept once.
    void Add(TaskId task, const StatusLine& line);
    // The task's lines, oldest first; none for a task that reported nothing.
    const std::deque<StatusLine>& Of(TaskId task) const;
    // The lines of one task become those of another (a task copied to
    // Finished); the first keeps its own.
    void Copy(TaskId from, TaskId to);
    void Forget(TaskId task);

private:
    std::unordered_map<TaskId, std::deque<StatusLine>> lines_;
};

} // namespace karvelo
