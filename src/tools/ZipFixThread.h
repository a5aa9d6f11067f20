#pragma once

#include "tools/ZipFix.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace karvelo {

// Runs one repair on a thread of its own. The handlers are called on that
// thread: one report per candidate member, in file order, then the end,
// which is told whatever happens (an error of the repair stays inside the
// thread).
class TZipFixThread {
public:
    using ReportHandler = std::function<void(const std::string& fileName, bool ok)>;
    using FinishHandler = std::function<void()>;

    TZipFixThread(std::string source, std::string destination, ReportHandler onReport,
                  FinishHandler onFinished);
    // Cancels the repair if it is still running and waits for it.
    ~TZipFixThread();
    TZipFixThread(const TZipFixThread&) = delete;
    TZipFixThread& operator=(const TZipFixThread&) = delete;

    // Starts the repair (once).
    void Start();
    // Stops the repair before it copies anything more; no effect once it has
    // finished.
    void Cancel();
    // After the end was told: the message of a damaged file that could not
    // be read to its end ("I can't read file ..."), else empty. Other
    // failures stay inside the thread.
    const std::string& ReadError() const { return readError_; }

private:
    void Execute();

    std::string source_;
    std::string destination_;
    ReportHandler onReport_;
    FinishHandler onFinished_;
    TZipFix fixer_;
    std::string readError_;
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};

} // namespace karvelo
