/*
 * Lets worker threads run steps on the thread that pumps. Synchronize queues a pointer to an entry
 * on the caller's stack and blocks until Pump has run it. The lookups read the host's public task
 * and thread lists.
 */
#include "engine/PumpedHost.h"

#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <algorithm>

namespace karvelo {

void PumpedHost::Synchronize(const std::function<void()>& step) {
    Step entry{&step, false, nullptr};
    std::unique_lock lock(mutex_);
    steps_.push_back(&entry);
    queued_.notify_all();
    // The entry lives on this stack, so the wait must last until Pump marks it done; an exception
    // from the step is rethrown here, in the worker.
    ran_.wait(lock, [&] { return entry.done; });
    if (entry.failure)
        std::rethrow_exception(entry.failure);
}

void PumpedHost::Pump(std::chrono::milliseconds maxWait) {
    std::unique_lock lock(mutex_);
    queued_.wait_for(lock, maxWait, [&] { return !steps_.empty(); });
    while (!steps_.empty()) {
        Step* step = steps_.front();
        steps_.pop_front();
        // Steps run unlocked so that workers can queue more meanwhile; this loop runs those too
        // before returning.
        lock.unlock();
        try {
            (*step->run)();
        } catch (...) {
            step->failure = std::current_exception();
        }
        lock.lock();
        step->done = true;
        ran_.notify_all();
    }
}

bool PumpedHost::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Pumps in 10 ms slices and checks done() once more after the loop, so it returns true when
    // done turned true during the last slice.
    while (!done() && std::chrono::steady_clock::now() < end)
        Pump(std::chrono::milliseconds(10));
    return done();
}

int PumpedHost::ConnectionsTo(const std::string& host, const TWebThread& self) const {
    return static_cast<int>(std::count_if(threads.begin(), threads.end(), [&](const TWebThread* t) {
        // The host argument is compared as given against a lowercased host, so callers pass it in
        // lowercase.
        return t != &self && LowerCase(UrlHost(t->CurrentUrl())) == host;
    }));
}

bool PumpedHost::InRunningList(const TOptions& task) const {
    return std::any_of(running.begin(), running.end(),
                       [&](const auto& r) { return r.get() == &task; });
}

void PumpedHost::MoveToFinished(TOptions& task) {
    const auto it = std::find_if(running.begin(), running.end(),
                                 [&](const auto& r) { return r.get() == &task; });
    if (it == running.end())
        return;
    finished.push_back(std::move(*it));
    running.erase(it);
}

} // namespace karvelo
