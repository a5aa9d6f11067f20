/*
 * Builds the Finished page on the shared task-list page and adds a sort action to the View menu.
 * The shared add-to-running command becomes a copy of the selected tasks handed to the host.
 * Move-to-run is enabled by whether a task is selected, and sorting by whether the view has any
 * rows.
 */
#include "mainwindow/FinishedPage.h"

#include "core/TaskLists.h"
#include "dialogs/HelpContexts.h"
#include "icons/IconSet.h"
#include "mainwindow/TaskListView.h"

#include <QAction>
#include <QMenu>

namespace karvelo {
namespace {

constexpr TaskListPage::Names kNames{"ListFinished", "Finished", "SplitFinished", "FinishedBtnInfo",
                                     "TBarFinished"};

} // namespace

FinishedPage::FinishedPage(PageHost& host, bool& infoShown, QMenu& viewMenu)
    : TaskListPage(host, TaskListKind::Finished, kNames, kFinished, help::kFinishedPage,
                   infoShown) {
    sort_ = viewMenu.addAction(icons::Named("sort-finish-time"), tr("Sort by finish time"));
    sort_->setObjectName("BtnFinSort");
    connect(sort_, &QAction::triggered, this, &FinishedPage::BtnFinSortClick);
}

void FinishedPage::Run(SharedCommand command) {
    if (command == SharedCommand::AddToRunning)
        GeneralMoveToRunExecute();
    else
        TaskListPage::Run(command);
}

void FinishedPage::EnableOwnCommands(bool shown, const TOptions* selected) {
    // moveToRun is only touched while this page is shown; sorting also needs at least one row.
    if (shown)
        host_.Shared().moveToRun->setEnabled(selected != nullptr);
    sort_->setEnabled(shown && View().RowCount() > 0);
}

void FinishedPage::EditProperties() {
    // Both callbacks do nothing: the first always answers false, and the second changes no field.
    ShowTaskProperties([](const TOptions&) { return false; }, [](TOptions&, const std::string&) {});
}

void FinishedPage::BtnFinSortClick() {
    View().SortByFinishTime();
}

void FinishedPage::GeneralMoveToRunExecute() {
    // Tasks go in the order SelectedRows gives them; the host decides which copies join Running.
    std::vector<const TOptions*> tasks;
    for (int row : View().SelectedRows())
        tasks.push_back(View().TaskAt(row));
    host_.AddCopiesToRunning(tasks);
}

} // namespace karvelo
