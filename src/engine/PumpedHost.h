#pragma once

#include "engine/WebThread.h"
#include "engine/WorkerHost.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace karvelo {

// A worker host for programs without a window (the terminal client and the
// engine's tests): the thread that owns the records calls Pump(), which runs
// the steps that workers hand over through Synchronize.
class PumpedHost : public WorkerHost {
public:
    TOptions settings;
    std::vector<std::unique_ptr<TOptions>> running;
    std::vector<std::unique_ptr<TOptions>> finished;
    std::vector<const TWebThread*> threads;

    void Synchronize(const std::function<void()>& step) override;
    // Runs the steps handed over, waiting up to maxWait for the first one.
    void Pump(std::chrono::milliseconds maxWait);
    // Pumps until done() holds or the time runs out; returns done().
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    const TOptions& Settings() const override { return settings; }
    int ConnectionsTo(const std::string& host, const TWebThread& self) const override;
    bool InRunningList(const TOptions& task) const override;
    void MoveToFinished(TOptions& task) override;

private:
    struct Step {
        const std::function<void()>* run;
        bool done = false;
        std::exception_ptr failure;
    };
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable ran_;
    std::deque<Step*> steps_;
};

} // namespace karvelo
