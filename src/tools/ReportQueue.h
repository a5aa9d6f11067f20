#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace karvelo {

// One report of the repair: a candidate member's name and whether it was
// accepted.
struct RepairReport {
    std::string fileName;
    bool ok = false;
};

// Carries the repair thread's reports to the window in order, holding at
// most `capacity` of them: a repair that finds candidates faster than the
// window shows them waits for it instead of filling the memory.
class ReportQueue {
public:
    explicit ReportQueue(size_t capacity) : capacity_(capacity) {}

    // Adds a report; blocks while the queue is full.
    void Push(RepairReport report);
    // Everything queued so far, in order; makes room for the producer.
    std::vector<RepairReport> Take();
    // Waits up to `timeout` for a report to be queued.
    void WaitForReports(std::chrono::milliseconds timeout);

private:
    const size_t capacity_;
    std::mutex lock_;
    std::condition_variable notFull_;
    std::condition_variable notEmpty_;
    std::vector<RepairReport> reports_;
};

} // namespace karvelo
