/*
 * Bounded handoff: Push waits for room, Take empties the queue at once and wakes the producer, and
 * WaitForReports only waits and takes nothing.
 */
#include "tools/ReportQueue.h"

namespace karvelo {

void ReportQueue::Push(RepairReport report) {
    std::unique_lock lock(lock_);
    notFull_.wait(lock, [this] { return reports_.size() < capacity_; });
    reports_.push_back(std::move(report));
    notEmpty_.notify_one();
}

std::vector<RepairReport> ReportQueue::Take() {
    std::vector<RepairReport> taken;
    {
        const std::lock_guard lock(lock_);
        // Swapping takes every report under one lock and leaves the queue empty.
        taken.swap(reports_);
    }
    notFull_.notify_one();
    return taken;
}

void ReportQueue::WaitForReports(std::chrono::milliseconds timeout) {
    std::unique_lock lock(lock_);
    notEmpty_.wait_for(lock, timeout, [this] { return !reports_.empty(); });
}

} // namespace karvelo
