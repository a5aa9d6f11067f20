#pragma once

#include "mainwindow/CaptureService.h"

#include <functional>
#include <string>
#include <vector>

namespace karvelo {

class PageHost;
class RunningPage;
class TDlgRunProperties;
class TOptions;

// The roads by which tasks join the end of Running: the new-download
// dialog (for the command, a captured link or a drop), a task accepted in
// a dialog elsewhere, and copies of tasks of the other lists. Each change
// of the list runs in line with the others and is written at once.
class NewTasks {
public:
    using Source = CaptureService::NewTaskSource;

    // bringToFront: the window comes up for a dialog about a captured link.
    NewTasks(PageHost& host, RunningPage& running, CaptureService& capture,
             std::function<void()> bringToFront);

    // The new-download dialog over the Running page, filled from the
    // dropped text, a captured link or the clipboard; shown until it is
    // cancelled or its task may be added.
    void NewDownload(Source source = Source::Command, const std::string& droppedText = {});
    // The task joins Running and starts at once when it is to start now and
    // new tasks start at once, or (an upload of a file chosen on the Local
    // page) always when alwaysStartNow is given.
    void Add(const TOptions& record, bool alwaysStartNow = false);
    // Copies of the tasks that are not in Running yet join it, to run from
    // the start; every question is answered first, a copy taken before
    // counting for the next ones.
    void AddCopies(const std::vector<const TOptions*>& tasks);
    // OK is taken only for a task that may be added; otherwise the dialog
    // shows again, with a free local file name where one was suggested.
    bool Accepted(TDlgRunProperties& dialog);
    // The same for the new-download dialog: captured links wait while it
    // is open.
    bool AcceptedDownload(TDlgRunProperties& dialog);

private:
    bool MayJoinRunning(TOptions& copy, const std::vector<TOptions*>& known);

    PageHost& host_;
    RunningPage& running_;
    CaptureService& capture_;
    std::function<void()> bringToFront_;
};

} // namespace karvelo
