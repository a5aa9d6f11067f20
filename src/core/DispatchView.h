#pragma once

#include "core/TaskRules.h"
#include "model/Options.h"
#include "platform/WebBrowser.h"

#include <string>
#include <vector>

namespace karvelo {

// What the dispatcher knows of a task's run. The window draws it.
enum class TRunState {
    Ready,            // neither queued nor run
    Waiting,          // queued for a worker, or held back by the quiet hours
    Running,          // handed to a worker
    Ended,            // the run ended without finishing
    EndedRunsAtStart, // the same, for a run the program repeats at its next start
};

// What the dispatcher tells whoever shows its work: the main window, or
// the plain lists of a program without one.
class DispatchView {
public:
    virtual ~DispatchView() = default;

    // Worker steps wait for the owning thread; called on a worker's thread.
    virtual void StepsWaiting() = 0;

    // The task's record or run changed: its row is drawn again.
    virtual void RunStateChanged(TOptions& /*task*/, TRunState /*state*/) {}
    // A task was queued: the window shows itself and starts its work-time
    // counters.
    virtual void WorkBegins() {}
    // Nothing is queued or running any more.
    virtual void WorkEnds() {}
    // All work ended by itself: the finish actions follow.
    virtual void AllWorkDone() {}
    // A scheduled time passed while the program was not running: may the
    // overdue tasks start now?
    virtual bool AskStartOverdue() { return false; }
    // A worker ended: the next dispatch pass should follow soon.
    virtual void WorkerEnded() {}

    // What workers report.
    virtual void StatusChanged(const TOptions& /*task*/) {}
    virtual void ProgressChanged(const TOptions& /*task*/, int /*percent*/) {}
    virtual void SpeedChanged(const TOptions& /*task*/) {}
    virtual void AlternatesChanged(const TOptions& /*task*/) {}
    virtual void PlaySound(const std::string& /*file*/) {}
    // A search opens an engine's query in the web browser.
    virtual void OpenInBrowser(const std::string& url) { OpenInWebBrowser(url); }
    // Whether the user chooses among the copies a search found for a
    // missing file; without anyone to ask, the run goes on from them.
    virtual bool OffersFoundCopies() const { return true; }
};

} // namespace karvelo
