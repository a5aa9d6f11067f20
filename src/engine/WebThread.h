#pragma once

#include "engine/Deadline.h"
#include "engine/Outcome.h"
#include "engine/StagingFile.h"
#include "engine/StatusLines.h"
#include "engine/WorkerHost.h"
#include "model/Options.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace karvelo {

class Pinger;
class ProtocolSession;

// Runs one task (upload, download or search) on a thread of its own. It
// works on private copies of the task and the settings, and reaches the
// main window's records only through WorkerHost::Synchronize.
class TWebThread {
public:
    static constexpr int kIdle = 1;
    static constexpr int kRunning = 2;

    explicit TWebThread(WorkerHost& host);
    ~TWebThread();
    TWebThread(const TWebThread&) = delete;
    TWebThread& operator=(const TWebThread&) = delete;

    // Called on the GUI thread before the start.
    void SetOpcje(TOptions* task);
    void SetGOpcje(const TOptions& settings);
    void Setup(int n) { setupValue_ = n; }
    void SetQueueValues(int minSize, int maxSize, bool boss);
    // How the run's copy of the task starts, which decides the row's state
    // image when the run ends without finishing.
    void SetWorkStart(TStart start) { workCopy_->SetStart(start); }
    // Starts Execute on the thread (RunState must be set to running first).
    void Start();
    // Asks the run to stop: interrupts the running session (an HTTP request
    // ends at once; the FTP client, which only the worker may touch, is
    // aborted by the worker's loops once they see the terminated flag) and
    // cancels the pingers. The caller then waits until RunState() is kIdle.
    void Finish();

    // On the GUI thread: the run stops reporting to its task record, which
    // is about to be freed or given to another run.
    void Detach() { taskRecord_ = nullptr; }

    int RunState() const { return runState_; }
    void SetRunState(int state) { runState_ = state; }
    bool Terminated() const { return terminated_; }
    TOptions* TaskRecord() const { return taskRecord_; }
    std::string CurrentUrl() const;

    // The speed floor derived from the settings: the per-connection share of
    // the line in bytes per second, less 4 kbit/s.
    static int MinSpeedFor(int internetSpeed, int maxConnections);
    // Whether a redirect from old to new looks like a redirect to an error page.
    static bool IsErrorRedirect(const std::string& oldUrl, const std::string& newUrl);

private:
    class HttpSession;
    class FtpSession;

    // Run structure.
    void Execute();
    void UploadRun();
    Outcome UploadAttempt();
    void DownloadRun();
    void DynamicDownload();
    bool DownloadAttempt(int attempt);
    void SearchRun();
    int SearchAlternates();
    bool ConnectRetry(const std::function<void()>& onSuccess,
                      const std::function<bool()>& stopsRetrying,
                      const std::function<void()>& onStop);
    bool CheckTaskUrl();
    void ApplyRedirectRule();
    bool RetryPause(int attempt, const char* what);
    void ReportCheckFailure(const Outcome& outcome, CheckFor use);
    // Names the cause of the run's failure, just before its closing line.
    void ReportCause();

    // Shared steps.
    void ReportStatus(const std::string& text, bool error);
    void ApplyStatus(const std::string& text, bool error); // on the GUI thread
    void Sync(const std::function<void()>& step);
    void Pause(int64_t ms);
    void WaitOnline();
    void LoadGlobals();
    bool ClaimHost(const std::string& url);
    void ClaimHostWaiting(const std::string& url);
    void ItemFromTask();
    void ForgetCurrentItem();
    // causeSaid: the failed check's cause and line were reported already.
    void VerifySize(bool causeSaid = false);
    void MergeAlternates();
    void MergeOnGuiThread();
    void RefreshWorkCopy();
    void EndRun();
    void Terminate() { terminated_ = true; }
    bool IsFtp(const std::string& url) const;

    // Sessions: one step of a new session for the current item's protocol,
    // which is the active one meanwhile.
    Outcome RunSession(Outcome (ProtocolSession::*step)());
    Outcome Check();
    Outcome Transfer();
    // Ends a transfer's outcome by the run's state: done when the file is
    // whole, stopped when terminated.
    Outcome Settled(Outcome outcome) const;
    // The download steps both protocols share: before and after the transfer.
    void PrepareDownloadAttempt();
    void SettleDownloadAttempt(const Outcome& outcome);

    // Transfer machinery.
    // Opens the target for the attempt's bytes; false (reported) when it
    // cannot be written.
    bool StartStaging();
    void FlushStaging();
    void CheckDisk();
    void RunWatchdog(const std::function<bool()>& startRequest, bool upload);
    void ArmNoDataDeadline();
    // Takes the running byte count of a transfer; true when the transfer
    // must stop because the truncation limit is reached.
    bool OnData(int64_t transferredNow);
    int64_t BytesThisTransfer() const;
    void ShowProgress();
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
    std::string redirectLocation_;
    std::string statusText_;
    bool statusError_ = false;
    Outcome lastCheck_;   // of the last check, as later steps judge it
    Outcome lastTrouble_; // of the run's last request that named a trouble
    bool requestDone_ = false;
    bool timedOut_ = false;
    int noAnswerSecs_ = 0; // the no-data time-out that ended the last request, else 0
    bool complete_ = false;
    bool reported_ = false;
    bool diskFull_ = false;
    bool altDataChanged_ = false;
    bool searchMode_ = false;
    int64_t resumeFrom_ = 0;
    int64_t targetSize_ = -1;
    int64_t transferred_ = 0;
    int64_t totalDone_ = 0;
    int64_t nextProgress_ = 0;
    int timeoutSecs_ = 0;
    Deadline noData_;
    int64_t speedMarkTime_ = 0;
    int64_t speedMarkBytes_ = 0;
    int minSpeed_ = 0;
    mutable std::mutex urlMutex_;
    std::string currentUrl_;
    std::string claimUrl_;
    int newResults_ = 0;
    bool boss_ = false;
    int minSize_ = 0;
    int maxSize_ = 0;
    int setupValue_ = 0;
};

} // namespace karvelo
