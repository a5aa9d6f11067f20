#pragma once

#include "model/Options.h"

#include <functional>
#include <string>

namespace karvelo {

class TWebThread;

// The main window's side of a worker thread. A worker changes the window's
// records only inside Synchronize, which runs a step on the GUI thread and
// returns when it has run; the other calls are made inside such steps.
class WorkerHost {
public:
    virtual ~WorkerHost() = default;

    virtual void Synchronize(const std::function<void()>& step) = 0;

    // The window's settings record.
    virtual const TOptions& Settings() const = 0;
    // The number of other workers whose claimed URL is on host (lower case).
    virtual int ConnectionsTo(const std::string& host, const TWebThread& self) const = 0;
    // Whether the task still has a row in the Running list.
    virtual bool InRunningList(const TOptions& task) const = 0;
    // Moves a finished task's record to the Finished list.
    virtual void MoveToFinished(TOptions& task) = 0;

    // Showing what changed; the window redraws what the user sees.
    virtual void StatusChanged(const TOptions& /*task*/) {}
    // The task's State changed (its run began).
    virtual void StateChanged(const TOptions& /*task*/) {}
    virtual void ProgressChanged(const TOptions& /*task*/, int /*percent*/) {}
    virtual void SpeedChanged(const TOptions& /*task*/) {}
    virtual void AlternatesChanged(const TOptions& /*task*/) {}
    // The run of a task that is still in the Running list ended without
    // finishing; runsAtStart tells whether the run was one that the program
    // repeats at its next start.
    virtual void RunEnded(const TOptions& /*task*/, bool /*runsAtStart*/) {}
    virtual void PlaySound(const std::string& /*file*/) {}
    // Opens a search engine's query in the user's web browser.
    virtual void OpenInBrowser(const std::string& /*url*/) {}
    // Whether the user is shown the copies a search found for a file that
    // is missing, to choose from; else the run goes on from them.
    virtual bool OffersFoundCopies() const { return true; }
    // A worker's run is over: its thread can be collected.
    virtual void WorkerEnded() {}
};

} // namespace karvelo
