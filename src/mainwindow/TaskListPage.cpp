/*
 * One page of the main window: a task list view beside its information panel in a splitter, plus a
 * toolbar and a checkable Info action. A selection change refreshes the panel and the host's
 * command states, but only while this page is the current one. Shared commands from the host reach
 * the page through Run. Deletions and property edits are made inside host_.Lists().Change, and
 * each first checks that its task is still in the list, since the list can change while a modal
 * dialog is open. infoShown_ refers to a flag held by the caller and is written on each toggle.
 */
#include "mainwindow/TaskListPage.h"

#include "core/TaskEditRules.h"
#include "core/TaskLists.h"
#include "core/TaskRules.h"
#include "dialogs/DlgDeleteTask.h"
#include "dialogs/DlgRunProperties.h"
#include "engine/SearchFileName.h"
#include "icons/IconSet.h"
#include "mainwindow/AlternatePage.h"
#include "mainwindow/TaskInfoPanel.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/WindowContext.h"
#include "store/MirrorList.h"

#include <QAction>
#include <QMainWindow>
#include <QSplitter>
#include <QToolBar>
#include <algorithm>

namespace karvelo {

TaskListPage::TaskListPage(PageHost& host, TaskListKind kind, const Names& names, PageIndex index,
                           int helpContext, bool& infoShown)
    : host_(host), view_(new TaskListView(names.list, host.Lists(), kind)),
      panel_(new TaskInfoPanel(names.panelPrefix, kind == TaskListKind::Running)),
      split_(new QSplitter(Qt::Horizontal)), toolbarName_(names.toolbar), index_(index),
      helpContext_(helpContext), infoShown_(infoShown) {
    // The list beside its panel; the panel starts hidden.
    split_->setObjectName(names.split);
    // Neither side can be dragged shut.
    split_->setChildrenCollapsible(false);
    split_->addWidget(view_);
    split_->addWidget(panel_);
    // Extra width goes to the list.
    split_->setStretchFactor(0, 1);
    panel_->hide();
    infoButton_ = new QAction(icons::Named("info"), tr("Info"), &host.Frame());
    infoButton_->setObjectName(names.infoButton);
    infoButton_->setCheckable(true);
    connect(infoButton_, &QAction::triggered, this, [this](bool shown) { SetInfoShown(shown); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
}

void TaskListPage::BuildToolbar(std::initializer_list<QAction*> actions) {
    // Entered uses toolbar_, so this must run before the page is first entered; a null entry in
    // actions becomes a separator.
    toolbar_ = host_.Frame().addToolBar(QString::fromLatin1(toolbarName_));
    toolbar_->setObjectName(toolbarName_);
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    for (QAction* a : actions) {
        if (a)
            toolbar_->addAction(a);
        else
            toolbar_->addSeparator();
    }
}

bool TaskListPage::Applies(SharedCommand command) const {
    // Properties needs exactly one selected row; every other command always applies.
    return command != SharedCommand::Properties || view_->SelectedRows().size() == 1;
}

void TaskListPage::Run(SharedCommand command) {
    switch (command) {
    case SharedCommand::New:
    case SharedCommand::Paste:
        host_.NewDownload();
        return;
    case SharedCommand::Delete:
        DeleteSelectedTasks();
        return;
    case SharedCommand::Properties:
        EditProperties();
        return;
    case SharedCommand::CopyUrl:
        if (const auto rows = view_->SelectedRows(); !rows.empty())
            host_.CopyTaskUrl(*view_->TaskAt(rows.front()));
        return;
    // Adding to the running list does nothing on this page.
    case SharedCommand::AddToRunning:
        return;
    }
}

void TaskListPage::Entered(bool entered) {
    toolbar_->setVisible(entered);
    // Leaving the page turns off its own commands.
    if (!entered)
        EnableOwnCommands(false, nullptr);
}

// The shared commands follow the first selected row; a transfer's address
// shows in the status bar.
void TaskListPage::EnableCommands() {
    const auto rows = view_->SelectedRows();
    const TOptions* task = rows.empty() ? nullptr : view_->TaskAt(rows.front());
    const SharedActions& shared = host_.Shared();
    shared.generalDelete->setEnabled(task != nullptr);
    shared.editProperties->setEnabled(rows.size() == 1);
    // Only downloads and uploads count as transfers for copying the address and showing it in the
    // status bar.
    const bool transfer = task && (task->TaskType() == TTaskType::tskDownload ||
                                   task->TaskType() == TTaskType::tskUpload);
    shared.editCopy->setEnabled(transfer);
    host_.ShowStatus(transfer ? QString::fromStdString(ShownAddress(*task)) : QString());
    EnableOwnCommands(true, task);
}

bool TaskListPage::InfoShown() const {
    return infoButton_->isChecked();
}

void TaskListPage::SetInfoShown(bool shown) {
    infoButton_->setChecked(shown);
    infoShown_ = shown;
    // Widget 1 is the panel, added second in the constructor.
    split_->widget(1)->setVisible(shown);
    if (shown) {
        // The max keeps the sizes positive when the splitter is not laid out yet and its width is
        // 0.
        const int half = std::max(split_->width() / 2, 1);
        split_->setSizes({half, half});
        ShowTaskInfo();
    }
    host_.PanelChanged();
}

void TaskListPage::ShowTaskInfo() {
    // Nothing is filled while the panel is hidden; SetInfoShown calls this again once it is shown.
    if (!InfoShown())
        return;
    const auto rows = view_->SelectedRows();
    TOptions* task = rows.empty() ? nullptr : view_->TaskAt(rows.front());
    // With nothing selected, the state image passed is -1.
    panel_->ShowTask(task, rows.empty() ? -1 : view_->StateImageAt(rows.front()), host_.AutoRunOn(),
                     host_.Now());
    panel_->ShowStatusLog(task ? host_.Lists().Log().Of(task->Id()) : std::deque<StatusLine>{});
    // When another task is shown, the alternate page's selection is copied to its edit.
    if (panel_->ShowAlternates(task))
        panel_->Alternates().CopySelectionToEdit();
    host_.PanelChanged();
}

bool TaskListPage::ShowsInInfo(const TOptions& task) const {
    if (!InfoShown())
        return false;
    const auto rows = view_->SelectedRows();
    return !rows.empty() && view_->TaskAt(rows.front()) == &task;
}

void TaskListPage::SelectionChanged() {
    // Only the current page reacts to selection changes.
    if (&host_.CurrentPage() != this)
        return;
    ShowTaskInfo();
    host_.EnableCommands();
}

void TaskListPage::DrawRow(int row) {
    TOptions& task = *view_->TaskAt(row);
    // The record is adjusted by these two calls before its row is drawn.
    ResetMissingDownload(task);
    StoreFullAddress(task);
    view_->DrawRow(row, host_.Now());
}

void TaskListPage::Redraw(const TOptions* task) {
    // A task not in this list gives row -1 and nothing is drawn.
    if (const int row = view_->RowOf(task); row >= 0)
        DrawRow(row);
}

TOptions* TaskListPage::SelectedTask() const {
    const auto rows = view_->SelectedRows();
    return rows.empty() ? nullptr : view_->TaskAt(rows.front());
}

std::vector<TaskRef> TaskListPage::SelectedTasks() const {
    std::vector<TaskRef> tasks;
    for (int row : view_->SelectedRows())
        tasks.push_back(TaskRef::Of(*view_->TaskAt(row)));
    return tasks;
}

void TaskListPage::DeleteSelectedTasks() {
    const std::vector<TaskRef> tasks = SelectedTasks();
    // With nothing selected, no question is asked.
    if (tasks.empty())
        return;
    TDlgDeleteTask& question = host_.DeleteDialog();
    question.StartQuestion(QString::fromLatin1(TDlgDeleteTask::kDeleteTasks));
    if (!host_.Context().runDeleteDialog(question))
        return;
    // The tasks chosen before the question; those that left the list while
    // it was open (finished, deleted) are not touched.
    host_.Lists().Change([this, tasks](TaskLists::Edit& edit) {
        const TaskListKind kind = view_->Kind();
        edit.Write(kind);
        int firstRow = -1; // the row at the top of the deleted ones gets the selection
        for (const TaskRef& ref : tasks) {
            const int row = view_->RowOf(ref);
            if (row < 0)
                continue;
            BeforeDelete(*ref.task);
            host_.DeleteTaskFiles(*ref.task);
            edit.Remove(kind, ref);
            // The lowest deleted row is kept: deleting rows 4 and 2 of 6 selects row 2 of the 4
            // left; deleting rows 4 and 5 of 6 selects min(4, 3) = 3.
            firstRow = firstRow < 0 ? row : std::min(firstRow, row);
        }
        if (firstRow >= 0 && view_->RowCount() > 0)
            view_->SelectRow(std::min(firstRow, view_->RowCount() - 1));
        ShowTaskInfo();
        host_.EnableCommands();
    });
}

void TaskListPage::ShowTaskProperties(
    std::function<bool(const TOptions&)> readOnly,
    std::function<void(TOptions&, const std::string&)> afterEdit) {
    const std::vector<TaskRef> selected = SelectedTasks();
    // Properties work on exactly one selected task; any other count does nothing.
    if (selected.size() != 1)
        return;
    const TaskRef ref = selected.front();
    TDlgRunProperties dialog(host_.Settings(), host_.Prompts(), &host_.Frame());
    host_.OfferOtherOptions(dialog);
    dialog.LoadOptions(*ref.task);
    // A read-only dialog is still shown, but its result is never applied.
    const bool shownOnly = readOnly(*ref.task);
    if (shownOnly)
        dialog.SetReadOnly();
    if (!host_.Context().runTaskDialog(dialog) || shownOnly)
        return;
    // The dialog's options are copied and given the mirrors before the list is changed.
    auto edited = std::make_shared<TOptions>();
    edited->CopyFrom(&dialog.OwnOptions());
    ApplyMirrors(*edited, host_.Mirrors(), host_.Now());
    host_.Lists().Change(
        [this, ref, edited, afterEdit = std::move(afterEdit)](TaskLists::Edit& edit) {
            if (view_->RowOf(ref) < 0)
                return; // the task left the list while the dialog was open
            // The save-file name from before the edit is passed to afterEdit, then the lists are
            // told the record was edited.
            const std::string previousFile = ref.task->SaveToFile();
            TakeEditedTask(*ref.task, *edited);
            afterEdit(*ref.task, previousFile);
            edit.Edited(view_->Kind(), *ref.task);
        });
}

} // namespace karvelo
