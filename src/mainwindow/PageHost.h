#pragma once

#include "model/DateTime.h"

#include <QString>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace karvelo {

class MirrorList;
class Page;
class Prompter;
class TaskDispatcher;
class TaskLists;
class TDlgDeleteTask;
class TDlgRunProperties;
class TOptions;
struct WindowContext;
enum PageIndex : int;

// The actions of the commands the pages share, which sit in the frame's
// menus; a page enables them for its selection while it is shown.
struct SharedActions {
    QAction* generalNew = nullptr;
    QAction* generalDelete = nullptr;
    QAction* editCopy = nullptr;
    QAction* editProperties = nullptr;
    QAction* moveToRun = nullptr;
    QAction* viewFile = nullptr;
};

// What the window's frame lends its pages: the program's context, lists,
// dispatcher and settings, its menus, toolbars and status bar, and the
// roads several pages share (new tasks, copies to Running, task files).
class PageHost {
public:
    virtual WindowContext& Context() = 0;
    virtual Prompter& Prompts() = 0;
    virtual TOptions& Settings() = 0;
    virtual TaskLists& Lists() = 0;
    virtual TaskDispatcher& Dispatcher() = 0;
    virtual TDateTime Now() const = 0;
    // The mirror lists new and edited tasks take their alternates from.
    virtual MirrorList& Mirrors() = 0;

    // The frame parents the pages' dialogs and holds their toolbars.
    virtual QMainWindow& Frame() = 0;
    // A menu that shows only with its page or panel; it stands before Help.
    virtual QMenu* AddPageMenu(const char* name, const QString& caption) = 0;
    virtual const SharedActions& Shared() const = 0;
    // The text of the status bar's first field.
    virtual void ShowStatus(const QString& text) = 0;
    virtual Page& CurrentPage() const = 0;
    virtual void ShowPage(PageIndex page) = 0;
    // The shared commands follow the current page's selection again.
    virtual void EnableCommands() = 0;
    // A page's information panel opened, closed or shows another task: the
    // alternate commands follow it.
    virtual void PanelChanged() = 0;
    // Tasks are shown with the "automatically run" mark of the settings.
    virtual bool AutoRunOn() const = 0;
    // The window is being taken down: pages answer no signals any more.
    virtual bool Destroying() const = 0;

    // "&New..." on a task list: the new-download dialog over Running.
    virtual void NewDownload() = 0;
    // Copies of tasks join Running (the duplicate rules asked).
    virtual void AddCopiesToRunning(const std::vector<const TOptions*>& tasks) = 0;
    // The task's address goes to the clipboard.
    virtual void CopyTaskUrl(const TOptions& task) = 0;
    // A task accepted in its dialog joins Running (and starts when it is
    // to start now and new tasks start at once, or alwaysStartNow).
    virtual void AddNewTask(const TOptions& record, bool alwaysStartNow = false) = 0;
    // OK in a new task's dialog is taken only for a task that may be added;
    // otherwise the dialog shows again. False when it was cancelled.
    virtual bool AcceptedNewTask(TDlgRunProperties& dialog) = 0;
    // The task dialog's "Other options..." opens the options dialog.
    virtual void OfferOtherOptions(TDlgRunProperties& dialog) = 0;
    // The delete question, made once so that its boxes keep their state.
    virtual TDlgDeleteTask& DeleteDialog() = 0;
    // The task's local and partial files removed (to the trash when the
    // settings say so).
    virtual void DeleteTaskFiles(const TOptions& task) = 0;
    // The dispatch pass: held while a command asks its questions, run
    // when tasks were started.
    virtual void HoldDispatch() = 0;
    virtual void RunDispatch() = 0;
    // A newer version of the program is offered before a run.
    virtual void OfferNewVersion() = 0;
    // "&Load Tasks...": tasks from a file join Running through the import
    // dialog (the pending task file when one waits).
    virtual void LoadTasks() = 0;
    // The new-download dialog, shown until it is cancelled or its task may
    // join Running (true then); captured links wait while it is open.
    virtual bool AcceptedNewDownload(TDlgRunProperties& dialog) = 0;
    // A task file's tasks join Running through its import dialog.
    virtual void LoadTaskFile(const std::string& path) = 0;

protected:
    ~PageHost() = default;
};

} // namespace karvelo
