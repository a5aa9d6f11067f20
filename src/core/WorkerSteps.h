#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace karvelo {

// The steps that workers hand to the thread owning the records. A worker
// blocks in Hand until the owner has run its step; the owner runs the steps
// when it is told that some wait (RunWaiting) or while it waits for them.
// A step handed by the owner itself runs at once.
class WorkerSteps {
public:
    // wake is called on the worker's thread whenever a step starts waiting.
    explicit WorkerSteps(std::function<void()> wake);

    void Hand(const std::function<void()>& step);
    // On the owning thread: runs the steps waiting now.
    void RunWaiting();
    // On the owning thread: waits up to maxWait for a step, then runs the
    // steps waiting.
    void WaitAndRun(std::chrono::milliseconds maxWait);

private:
    struct Step {
        const std::function<void()>* run;
        bool done = false;
        std::exception_ptr failure;
    };
    void RunLocked(std::unique_lock<std::mutex>& lock);

    std::function<void()> wake_;
    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable ran_;
    std::deque<Step*> steps_;
};

} // namespace karvelo
