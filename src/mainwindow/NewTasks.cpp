/*
 * Brings new tasks into the Running list by three roads: the new-download dialog, a task already
 * accepted in another dialog, and copies of other tasks. NewDownload fills the dialog from a
 * dropped text, a captured link or the clipboard. Accepted reopens the dialog until its task is no
 * duplicate, and AcceptedDownload wraps that with the capture service's open flag. Add and
 * AddCopies then change the lists through TaskLists::Change, selecting the new row and starting
 * the dispatcher where needed. MayJoinRunning answers the duplicate and existing-file questions
 * for each copy.
 */
#include "mainwindow/NewTasks.h"

#include "core/CapturedLink.h"
#include "core/TaskDispatcher.h"
#include "core/TaskEditRules.h"
#include "core/TaskLists.h"
#include "dialogs/DlgRunProperties.h"
#include "engine/FileHelpers.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/RunningPage.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/WindowContext.h"
#include "model/Text.h"
#include "store/DuplicateTask.h"
#include "store/MirrorList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace karvelo {

NewTasks::NewTasks(PageHost& host, RunningPage& running, CaptureService& capture,
                   std::function<void()> bringToFront)
    : host_(host), running_(running), capture_(capture), bringToFront_(std::move(bringToFront)) {}

void NewTasks::NewDownload(Source source, const std::string& droppedText) {
    // When the capture service refuses a new task, nothing is shown and NewTaskClosed is not
    // called.
    if (!capture_.BeginNewTask(source, droppedText))
        return;
    const bool drop = source == Source::Drop;
    bringToFront_();
    host_.ShowPage(kRunning);

    TOptions& settings = host_.Settings();
    TDlgRunProperties dialog(settings, host_.Prompts(), &host_.Frame());
    host_.OfferOtherOptions(dialog);
    dialog.SetNewTask(true);
    dialog.LoadOptions(settings);
    const std::string clipboard = Trimmed(QGuiApplication::clipboard()->text().toStdString());
    const std::string captured = capture_.TakeCapturedUrl();
    // A drop uses only its own text; otherwise a captured URL comes before the trimmed clipboard
    // text.
    const std::string link = drop ? droppedText : !captured.empty() ? captured : clipboard;
    if (const auto fill = LinkForDialog(link, drop, settings.WorkDir()))
        dialog.FillFromLink(fill->user, fill->password, fill->port, fill->webAddress,
                            fill->localFile);
    dialog.ShowAsDownload(capture_.TakeCapturedReferer());

    if (AcceptedDownload(dialog))
        Add(dialog.OwnOptions());
    // Called after the dialog closes, whether its task was added or not.
    capture_.NewTaskClosed();
}

bool NewTasks::AcceptedDownload(TDlgRunProperties& dialog) {
    capture_.SetNewTaskOpen(true);
    const bool accepted = Accepted(dialog);
    capture_.SetNewTaskOpen(false);
    return accepted;
}

bool NewTasks::Accepted(TDlgRunProperties& dialog) {
    while (host_.Context().runTaskDialog(dialog)) {
        std::string localFile = dialog.LocalFile();
        if (!IsDuplicateTask(dialog.OwnOptions(), running_.View().Tasks(), &localFile, true,
                             host_.Prompts(), host_.Context().askExistingFile))
            return true;
        // IsDuplicateTask may have put a free file name into localFile; the dialog shows again
        // with it.
        dialog.SetLocalFile(localFile);
    }
    return false;
}

void NewTasks::Add(const TOptions& record, bool alwaysStartNow) {
    // Held for the action, which may run later and must be copyable.
    auto task = std::make_shared<std::unique_ptr<TOptions>>(std::make_unique<TOptions>());
    // Stays valid after the pointer is moved into the list, because the task object itself does
    // not move.
    TOptions& added = **task;
    added.CopyFrom(&record);
    ApplyMirrors(added, host_.Mirrors(), host_.Now());
    PrepareNewTask(added, host_.Now());
    host_.Lists().Change([this, task, &added, alwaysStartNow](TaskLists::Edit& edit) {
        // The row returned by Add is selected in the Running view.
        running_.View().SelectRow(edit.Add(TaskListKind::Running, std::move(*task)));
        if (StartsAtOnce(added, host_.Settings()) ||
            (alwaysStartNow && added.Start() == TStart::startNowAll)) {
            added.SetStartAddress("");
            added.SetOnlySearch(false);
            host_.Dispatcher().StartTask(added);
            host_.RunDispatch();
        }
    });
}

void NewTasks::AddCopies(const std::vector<const TOptions*>& tasks) {
    auto copies = std::make_shared<TaskList>();
    for (const TOptions* task : tasks) {
        copies->push_back(std::make_unique<TOptions>());
        copies->back()->CopyFrom(task);
        // The copies run from the start: no bytes counted and no last check.
        copies->back()->SetCurrentSize(0);
        copies->back()->SetLastCheck(0);
    }
    host_.Lists().Change([this, copies](TaskLists::Edit& edit) {
        std::vector<TOptions*> known = running_.View().Tasks();
        std::vector<std::unique_ptr<TOptions>> taken;
        for (auto& copy : *copies) {
            if (!MayJoinRunning(*copy, known))
                continue;
            // Each accepted copy joins the known tasks, so later copies in the same batch are
            // checked against it.
            known.push_back(copy.get());
            taken.push_back(std::move(copy));
        }
        // When no copy is taken, the page and selection stay as they are.
        if (taken.empty())
            return;
        int added = -1;
        for (auto& copy : taken)
            added = edit.Add(TaskListKind::Running, std::move(copy));
        host_.ShowPage(kRunning);
        running_.View().SelectRow(added);
        host_.RunDispatch();
    });
}

// Whether the copy of a task may join Running, after the duplicate checks
// and the "File already exists" question, whose choices act on the copy:
// another destination is asked for (the free name suggested) and checked
// in turn; resuming asks the server again and counts the bytes already on
// the disk; deleting starts from nothing.
bool NewTasks::MayJoinRunning(TOptions& copy, const std::vector<TOptions*>& known) {
    Prompter& prompter = host_.Prompts();
    for (;;) {
        const std::string asked = copy.SaveToFile();
        std::string destination = asked;
        // The ask callback records the answer here, so the choice can be read after
        // IsDuplicateTask returns.
        ExistingFileChoice chosen = ExistingFileChoice::Cancel;
        const AskExistingFile ask = [&](const std::string& path, int64_t size) {
            chosen = host_.Context().askExistingFile(path, size);
            return chosen;
        };
        if (!IsDuplicateTask(copy, known, &destination, true, prompter, ask)) {
            if (chosen == ExistingFileChoice::Resume) {
                copy.SetSize(-1);
                // Resuming treats the size as unknown and counts the bytes already on the disk; a
                // negative file size counts as 0.
                copy.SetCurrentSize(std::max<int64_t>(FileSizeOf(asked), 0));
            }
            return true;
        }
        if (destination == asked)
            return false; // the same work, or the question cancelled
        const std::filesystem::path suggested(destination);
        FileDialogRequest request;
        request.kind = FileDialogKind::Save;
        request.title = "Choose another destination";
        request.initialDir = suggested.parent_path().string();
        request.fileName = suggested.filename().string();
        request.filter = "All files|*";
        const auto picked = prompter.ChooseFile(request);
        // A cancelled or empty choice keeps the copy out.
        if (!picked || picked->files.empty())
            return false;
        // The new destination is checked again from the top of the loop.
        copy.SetSaveToFile(picked->files.front());
    }
}

} // namespace karvelo
