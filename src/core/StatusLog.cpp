#include "core/StatusLog.h"

namespace karvelo {

void StatusLog::Add(TaskId task, const StatusLine& line) {
    // operator[] creates an empty log on a task's first line.
    std::deque<StatusLine>& lines = lines_[task];
    if (!lines.empty() && lines.back() == line)
        return;
    lines.push_back(line);
    if (lines.size() > kLines)
        lines.pop_front();
}

const std::deque<StatusLine>& StatusLog::Of(TaskId task) const {
    // A static empty log keeps the returned reference valid for tasks that have no lines.
    static const std::deque<StatusLine> none;
    const auto found = lines_.find(task);
    return found == lines_.end() ? none : found->second;
}

void StatusLog::Copy(TaskId from, TaskId to) {
    const auto found = lines_.find(from);
    if (found == lines_.end())
        lines_.erase(to);
    else
        lines_[to] = found->second;
}

void StatusLog::Forget(TaskId task) {
    lines_.erase(task);
}

} // namespace karvelo
