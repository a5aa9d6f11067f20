#pragma once

#include "mainwindow/TaskListPage.h"

class QMenu;

namespace karvelo {

// The Running page: the tasks to run, with the commands that run, stop,
// disable and schedule them (the Download menu's), and the task dialog that
// only shows a task while it runs or waits in the queue.
class RunningPage : public TaskListPage {
    Q_OBJECT
public:
    // The page's commands go to the top of the Download menu.
    RunningPage(PageHost& host, bool& infoShown, QMenu& downloadMenu);

    void DownlPlayExecute();
    void DownlPauseExecute();
    void DownlDisableExecute();
    void DownlScheduleExecute();
    // After an edit of an idle task its state follows its new schedule.
    void DownlPropertiesExecute();

    QAction& PlayAction() const { return *play_; }
    QAction& PauseAction() const { return *pause_; }
    QAction& DisableAction() const { return *disable_; }
    QAction& ScheduleAction() const { return *schedule_; }

protected:
    void EditProperties() override { DownlPropertiesExecute(); }
    void BeforeDelete(TOptions& task) override;
    void EnableOwnCommands(bool shown, const TOptions* selected) override;

private:
    // A download given another location keeps the bytes it has.
    void KeepPartialFile(TOptions& task, const std::string& previousFile);

    QAction* play_;
    QAction* pause_;
    QAction* disable_;
    QAction* schedule_;
};

} // namespace karvelo
