#pragma once

#include "engine/Outcome.h"
#include "engine/RequestState.h"
#include "engine/StatusLines.h"
#include "model/Options.h"

#include <cstdint>
#include <functional>
#include <string>

namespace karvelo {

class StagingFile;

// What a protocol session sees of its worker during one check or attempt:
// the run's copies of the task and the settings, the item it works on, the
// running request, and the worker's steps a session takes part in. A
// session never touches the task record the window shows; what it learns
// about the task goes back in its AttemptResult.
class SessionHost {
public:
    // The run's copy of the task and of the settings.
    virtual const TOptions& Task() const = 0;
    virtual const TOptions& Settings() const = 0;
    // The address the check or attempt is for, with its login; the session
    // records on it what it finds (size, resume, a redirect's address).
    virtual TServerItem& Item() = 0;
    virtual RequestState& Request() = 0;
    // The run was told to stop.
    virtual bool Terminated() const = 0;

    virtual void ReportStatus(const std::string& text, bool error) = 0;
    virtual void ReportCheckFailure(const Outcome& outcome, CheckFor use) = 0;
    // A step of the worker showed the run's closing line during this
    // attempt (a write error, a full disk, a file that is gone).
    virtual bool ClosingLineShown() const = 0;
    virtual void WaitOnline() = 0;
    virtual void Pause(int64_t ms) = 0;
    // Waits until the per-host limit lets the run connect to the url.
    virtual void ClaimHostWaiting(const std::string& url) = 0;

    // Transfers.
    // The resume decision, the target's lock, the no-data time-out and the
    // host claim, then the staging file opened at the resume position;
    // false (reported) when the target cannot be written.
    virtual bool BeginDownload() = 0;
    virtual StagingFile& Staging() = 0;
    virtual int64_t ResumeFrom() const = 0;
    virtual void SetResumeFrom(int64_t offset) = 0;
    // The size the transfer stops at: the file's, or the truncation limit.
    virtual int64_t TargetSize() const = 0;
    // "n/m " before the status line of the attempt.
    virtual const std::string& AttemptPrefix() const = 0;
    // Checks the size found on the item against the task's before a
    // transfer, and keeps the resume position within the local file; false
    // when the attempt must not go on.
    virtual bool ConfirmSize() = 0;
    // A transfer found the file with another size: the next attempt starts
    // over.
    virtual void SizeChanged(int64_t size) = 0;
    // Runs one request to its end, watching its speed and its silence.
    virtual void RunWatchdog(const std::function<bool()>& startRequest, bool upload) = 0;
    // Takes the running byte count of a transfer; true when the transfer
    // reached the truncation limit and must stop there.
    virtual bool OnData(int64_t transferredNow) = 0;
    // Writes the staged bytes into the target.
    virtual void FlushStaging() = 0;
    // Shows the transfer's progress on the task.
    virtual void ShowProgress() = 0;

protected:
    ~SessionHost() = default;
};

} // namespace karvelo
