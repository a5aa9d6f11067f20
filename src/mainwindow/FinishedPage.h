#pragma once

#include "mainwindow/TaskListPage.h"

class QMenu;

namespace karvelo {

// The Finished page: the tasks that ran to their end, copied back to
// Running on request, and sorted once by their finish time.
class FinishedPage : public TaskListPage {
    Q_OBJECT
public:
    // "Sort by finish time" goes to the View menu.
    FinishedPage(PageHost& host, bool& infoShown, QMenu& viewMenu);

    void Run(SharedCommand command) override;
    void BtnFinSortClick();
    QAction& SortAction() const { return *sort_; }

protected:
    void EditProperties() override;
    void EnableOwnCommands(bool shown, const TOptions* selected) override;

private:
    // Copies of the selected tasks that are not in Running yet join its
    // end, to be downloaded again from the start.
    void GeneralMoveToRunExecute();

    QAction* sort_;
};

} // namespace karvelo
