#pragma once

#include "engine/AttemptResult.h"
#include "engine/Outcome.h"
#include "engine/RequestState.h"
#include "engine/SessionHost.h"
#include "engine/StagingFile.h"
#include "engine/StatusLines.h"
#include "engine/WorkerHost.h"
#include "engine/WorkerStart.h"
#include "model/Options.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace karvelo {

class Pinger;
class ProtocolSession;

// Runs one task (upload, download or search) on a thread of its own. It
// works on private copies of the task and the settings, and reaches the
// main window's records only through WorkerHost::Synchronize. Its protocol
// sessions see it only as their SessionHost.
class TWebThread : private SessionHost {
public:
    static constexpr int kIdle = 1;
    static constexpr int kRunning = 2;

    explicit TWebThread(WorkerHost& host);
    ~TWebThread();
    TWebThread(const TWebThread&) = delete;
    TWebThread& operator=(const TWebThread&) = delete;

    // On the GUI thread: takes the run's copies of the task and the
    // settings, marks the worker running, and starts the run on its own
    // thread.
    void Start(const WorkerStart& start);
    // Asks the run to stop: interrupts the running session (an HTTP request
    // ends at once; the FTP client, which only the worker may touch, is
    // aborted by the worker's loops once they see the terminated flag) and
    // cancels the pingers. The caller then waits until RunState() is kIdle.
    void Finish();

    // On the GUI thread: the run stops reporting to its task record, which
    // is about to be freed or given to another run.
    void Detach() { taskRecord_ = nullptr; }

    int RunState() const { return runState_; }
    bool Terminated() const override { return terminated_; }
    TOptions* TaskRecord() const { return taskRecord_; }
    std::string CurrentUrl() const;

    // The speed floor derived from the settings: the per-connection share of
    // the line in bytes per second, less 4 kbit/s.
    static int MinSpeedFor(int internetSpeed, int maxConnections);
    // Whether a redirect from old to new looks like a redirect to an error page.
    static bool IsErrorRedirect(const std::string& oldUrl, const std::string& newUrl);

private:
    // Run structure.
    void Execute();
    void UploadRun();
    Outcome UploadAttempt();
    void DownloadRun();
    void DynamicDownload();
    void DownloadAttempts(bool deferredSearch);
    void DisableOwnAddress();
    bool DownloadAttempt(int attempt);
    void SearchRun();

    // Search.
    // Asks the task's engines for copies of its file; the number of
    // alternates added.
    int SearchForAlternates();
    void SearchEngines(TSearchCollection& engines, bool browserPass);
    bool SearchResultPage(TSearchItem& engine, int level, const std::string& query);
    bool FetchPage(std::FILE* out);
    int AddResults(const std::vector<std::string>& links, const TSearchItem& engine, int level);
    bool ConnectRetry(const std::function<void()>& onSuccess,
                      const std::function<bool()>& stopsRetrying,
                      const std::function<void()>& onStop);
    bool CheckTaskUrl();
    void ApplyRedirectRule();
    bool RetryPause(int attempt, const char* what);
    void ReportCheckFailure(const Outcome& outcome, CheckFor use) override;
    // Names the cause of the run's failure, just before its closing line.
    void ReportCause();

    // Shared steps.
    void ReportStatus(const std::string& text, bool error) override;
    void ApplyStatus(const std::string& text, bool error); // on the GUI thread
    // Shows the run's closing line: the run's end adds none of its own.
    void Conclude(const std::string& text, bool error);
    // Shows an error line that ends the run.
    void Abandon(const std::string& text);
    void Sync(const std::function<void()>& step);
    void Pause(int64_t ms) override;
    void WaitOnline() override;
    void LoadGlobals();
    bool ClaimHost(const std::string& url);
    void ClaimHostWaiting(const std::string& url) override;
    void ItemFromTask();
    void ForgetCurrentItem();
    // causeSaid: the failed check's cause and line were reported already.
    // True when the file is missing and the run goes on from the copies a
    // search found, because nobody is there to choose among them.
    bool VerifySize(bool causeSaid = false);
    void MergeAlternates();
    void MergeOnGuiThread();
    void RefreshWorkCopy();
    void EndRun();
    void Terminate() { terminated_ = true; }
    bool IsFtp(const std::string& url) const;

    // Sessions: one step of a new session for the current item's protocol,
    // which is the active one meanwhile.
    AttemptResult RunSession(AttemptResult (ProtocolSession::*step)());
    // Runs a step of the session, which is the active one meanwhile.
    AttemptResult WithSession(ProtocolSession& session, const std::function<AttemptResult()>& step);
    Outcome Check();
    Outcome Transfer();
    // Takes a transfer attempt's result as the run's end so far, applies
    // what it learned about the task, and ends its outcome by the run's
    // state: done when complete, stopped when terminated.
    Outcome Settle(const AttemptResult& result);
    // The download steps both protocols share: before and after the transfer.
    void PrepareDownloadAttempt();
    bool AttemptComplete(const Outcome& outcome);

    // What a session sees of the run.
    const TOptions& Task() const override { return *workCopy_; }
    const TOptions& Settings() const override { return *globalCopy_; }
    TServerItem& Item() override { return *currentItem_; }
    RequestState& Request() override { return request_; }
    bool ClosingLineShown() const override { return end_.statusShown; }
    bool BeginDownload() override;
    StagingFile& Staging() override { return staging_; }
    int64_t ResumeFrom() const override { return resumeFrom_; }
    void SetResumeFrom(int64_t offset) override { resumeFrom_ = offset; }
    int64_t TargetSize() const override { return targetSize_; }
    const std::string& AttemptPrefix() const override { return attemptPrefix_; }
    bool ConfirmSize() override;
    void SizeChanged(int64_t size) override;
    void ShowProgress() override;

    // Transfer machinery.
    // Opens the target for the attempt's bytes; false (reported) when it
    // cannot be written.
    bool StartStaging();
    void FlushStaging() override;
    void CheckDisk();
    void RunWatchdog(const std::function<bool()>& startRequest, bool upload) override;
    bool OnData(int64_t transferredNow) override;
    int64_t BytesThisTransfer() const;
    void ApplyProgress(); // on the GUI thread
    int64_t LocalFileSize() const;
    void OpenTargetLock();
    void CloseTargetLock();

    // Alternates.
    int PingHost(const std::string& host);
    void PingAlternates();
    void CheckAlternates();
    void StoreItem(const TServerItem& item);
    void DisableAlternate(int j, const std::string& listedUrl);
    // Checks alternate j when its size is not the task's; its URL (after a
    // redirect met by the check) when it can serve the file.
    std::optional<std::string> TryAlternate(int j);
    enum class Choice { Chosen, None, EndRun };
    Choice ChooseForAttempt();
    Choice ChooseStartAddress();

    WorkerHost& host_;
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<int> runState_{kIdle};
    std::atomic<bool> alive_{false};

    TOptions* taskRecord_ = nullptr;
    std::unique_ptr<TOptions> workCopy_;
    std::unique_ptr<TOptions> globalCopy_;
    TServerItem* currentItem_ = nullptr;
    std::unique_ptr<TServerItem> ownItem_; // the item built from the task's own URL

    std::mutex clientMutex_;             // guards session_ and the pingers against Finish
    ProtocolSession* session_ = nullptr; // the session whose request runs
    std::unique_ptr<Pinger> altPinger_;
    std::unique_ptr<Pinger> hostPinger_;

    int targetLock_ = -1;
    StagingFile staging_;
    std::string attemptPrefix_;
    std::string redirectLocation_; // where the last check was redirected to
    Outcome lastCheck_;            // of the last check, as later steps judge it
    Outcome lastTrouble_;          // of the run's last request that named a trouble
    RequestState request_;
    // How the run ends so far, as its steps and the results of its attempts
    // found.
    struct RunEnd {
        bool complete = false;    // the run reached its goal
        bool statusShown = false; // its closing line is shown: the end adds none
    };
    RunEnd end_;
    bool diskFull_ = false;
    bool altDataChanged_ = false;
    bool searchMode_ = false;
    int64_t resumeFrom_ = 0;
    int64_t targetSize_ = -1;
    int64_t transferred_ = 0;
    int64_t nextProgress_ = 0;
    int64_t speedMarkTime_ = 0;
    int64_t speedMarkBytes_ = 0;
    int minSpeed_ = 0;
    mutable std::mutex urlMutex_;
    std::string currentUrl_;
    std::string claimUrl_;
    int newResults_ = 0;
    bool boss_ = false;
};

} // namespace karvelo
