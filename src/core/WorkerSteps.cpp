/*
 * Lets worker threads run a step on the thread that built the object and wait for it to finish.
 * Hand queues a pointer to an entry on the worker's stack, calls wake_ and blocks on ran_. The
 * owner empties the queue through RunWaiting or WaitAndRun, both of which use RunLocked, and each
 * finished step is marked done and wakes the waiting workers.
 */
#include "core/WorkerSteps.h"

namespace karvelo {

WorkerSteps::WorkerSteps(std::function<void()> wake)
    : wake_(std::move(wake)), owner_(std::this_thread::get_id()) {}

void WorkerSteps::Hand(const std::function<void()>& step) {
    if (std::this_thread::get_id() == owner_) {
        step();
        return;
    }
    // The entry may live on the worker's stack because Hand does not return until the owner sets
    // done under the mutex.
    Step entry{&step, false, nullptr};
    {
        std::unique_lock lock(mutex_);
        steps_.push_back(&entry);
        queued_.notify_all();
    }
    if (wake_)
        wake_();
    std::unique_lock lock(mutex_);
    ran_.wait(lock, [&] { return entry.done; });
    if (entry.failure)
        std::rethrow_exception(entry.failure);
}

void WorkerSteps::RunWaiting() {
    std::unique_lock lock(mutex_);
    RunLocked(lock);
}

void WorkerSteps::WaitAndRun(std::chrono::milliseconds maxWait) {
    std::unique_lock lock(mutex_);
    queued_.wait_for(lock, maxWait, [&] { return !steps_.empty(); });
    RunLocked(lock);
}

void WorkerSteps::RunLocked(std::unique_lock<std::mutex>& lock) {
    while (!steps_.empty()) {
        Step* step = steps_.front();
        steps_.pop_front();
        // The lock is released while the step runs, so other workers can queue their steps in the
        // meantime.
        lock.unlock();
        try {
            (*step->run)();
        } catch (...) {
            // The exception is kept and rethrown in the worker's Hand, so it never escapes on the
            // owner's thread.
            step->failure = std::current_exception();
        }
        lock.lock();
        step->done = true;
        ran_.notify_all();
    }
}

} // namespace karvelo
